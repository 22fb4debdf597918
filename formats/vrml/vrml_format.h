#pragma once
#include "formats/output_format.h"

namespace tessaline {

// The VRML97 world, NAME.wrl.
extern const OutputFormat kVrmlFormat;

}  // namespace tessaline
