#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "textio/output_names.h"

namespace textio {
class OutFile;
}

namespace cli {

// The viewer page beside the world, its name's last three characters
// replaced by "view.html" (1abc.wrl gives 1abc.view.html), as the world's
// name is the input's with "wrl" in their place.
std::string ViewerPagePath(const tessaline::OutputPaths& paths);

// Where the shared script of the page at pagePath goes.
std::string ViewerRuntimePath(const std::string& pagePath);

// Writes the viewer page of one input, showing what world writes and, when
// withReport, the report at paths.html beside it; then the pages' shared
// script in the same folder, unless an identical copy is there already.
// Pages of several jobs share one script per folder: scriptLock, one for the
// run, lets one job at a time look at it and write it, so no job reads it
// while another renames over it (which Windows refuses). Each error is one
// "FILE: REASON" line.
std::vector<std::string> WriteViewerFiles(const tessaline::OutputPaths& paths, bool withReport,
                                          const std::function<void(textio::OutFile&)>& world, std::mutex& scriptLock);

}  // namespace cli
