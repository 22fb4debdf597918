#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cli/output_names.h"

namespace textio {
class OutFile;
}

namespace cli {

// Writes the viewer page of one input at paths.viewer, showing what world
// writes and, when withReport, the report at paths.html beside it; then the
// pages' shared script in the same folder, unless an identical copy is there
// already. Each error is one "FILE: REASON" line.
std::vector<std::string> WriteViewerFiles(const OutputPaths& paths, bool withReport,
                                          const std::function<void(textio::OutFile&)>& world);

// Where the shared script of the page at pagePath goes.
std::string ViewerRuntimePath(const std::string& pagePath);

}  // namespace cli
