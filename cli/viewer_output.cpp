#include "cli/viewer_output.h"

#include <filesystem>
#include <optional>

#include "cli/output_file.h"
#include "cli/viewer_page.h"
#include "cli/viewer_runtime.h"

namespace cli {

namespace fs = std::filesystem;

std::string ViewerRuntimePath(const std::string& pagePath) {
  const fs::path folder = fs::path(pagePath).parent_path();
  return folder.empty() ? kViewerRuntimeName : (folder / kViewerRuntimeName).string();
}

std::vector<std::string> WriteViewerFiles(const OutputPaths& paths, bool withReport,
                                          const std::function<void(textio::OutFile&)>& world) {
  std::vector<std::string> errors;
  // The page holds the world itself, so it never depends on a .wrl that the
  // run may not write.
  std::string bytes;
  std::string error = RenderBeside(paths.viewer, world, bytes);
  if (error.empty()) {
    const std::string title = fs::path(paths.vrml).filename().string();
    const std::string report = fs::path(paths.html).filename().string();
    error = WriteOutputFile(paths.viewer, [&](textio::OutFile& out) {
      WriteViewerPage(title, bytes, withReport ? std::optional<std::string_view>(report) : std::nullopt, out);
    });
  }
  if (!error.empty()) errors.push_back(paths.viewer + ": " + error);

  const std::string runtime = ViewerRuntimePath(paths.viewer);
  if (!HoldsViewerRuntime(runtime)) {
    error = WriteOutputFile(runtime, WriteViewerRuntime);
    if (!error.empty()) errors.push_back(runtime + ": " + error);
  }
  return errors;
}

}  // namespace cli
