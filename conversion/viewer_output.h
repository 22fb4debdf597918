#pragma once
#include <mutex>
#include <string>

namespace tessaline {

// Where the shared script of the page at pagePath goes.
std::string ViewerRuntimePath(const std::string& pagePath);

// Writes the viewer pages' shared script beside the page at pagePath,
// unless an identical copy is there already; "" or one "FILE: REASON" line.
// Pages of several jobs share one script per folder: scriptLock, one for the
// run, lets one job at a time look at it and write it, so no job reads it
// while another renames over it (which Windows refuses).
std::string WriteViewerRuntimeBeside(const std::string& pagePath, std::mutex& scriptLock);

}  // namespace tessaline
