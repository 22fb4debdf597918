#pragma once
#include "formats/output_format.h"

namespace tessaline {

// The viewer page, NAME.view.html: the world in a 3D view beside the HTML
// report, for any web browser. Needs the shared script beside it
// (viewer_runtime.h).
extern const OutputFormat kViewerPageFormat;

}  // namespace tessaline
