#pragma once
#include "formats/output_format.h"

namespace tessaline {

// The glTF 2.0 binary file, NAME.glb: written only when --only names it.
extern const OutputFormat kGlbFormat;

}  // namespace tessaline
