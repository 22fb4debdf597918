#include "cli/viewer_output.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "cli/output_file.h"
#include "cli/utf8_path.h"
#include "cli/viewer_page.h"
#include "cli/viewer_runtime.h"

namespace cli {

namespace fs = std::filesystem;

std::string ViewerPagePath(const tessaline::OutputPaths& paths) {
  // The world's file name has three characters at least: it was named so.
  return paths.vrml.substr(0, paths.vrml.size() - 3) + "view.html";
}

std::string ViewerRuntimePath(const std::string& pagePath) {
  const fs::path folder = PathOf(pagePath).parent_path();
  return folder.empty() ? kViewerRuntimeName : TextOf(folder / kViewerRuntimeName);
}

std::vector<std::string> WriteViewerFiles(const tessaline::OutputPaths& paths, bool withReport,
                                          const std::function<void(textio::OutFile&)>& world, std::mutex& scriptLock) {
  std::vector<std::string> errors;
  const std::string page = ViewerPagePath(paths);
  // The page holds the world itself, so it never depends on a .wrl that the
  // run may not write.
  std::string bytes;
  tessaline::Status written = RenderBeside(page, world, bytes);
  if (written.ok()) {
    const std::string title = tessaline::FileNameOf(paths.vrml);
    const std::string report = tessaline::FileNameOf(paths.html);
    written = WriteOutputFile(page, [&](textio::OutFile& out) {
      WriteViewerPage(title, bytes, withReport ? std::optional<std::string_view>(report) : std::nullopt, out);
    });
  }
  if (!written.ok()) errors.push_back(page + ": " + written.reason());

  const std::string runtime = ViewerRuntimePath(page);
  const std::lock_guard<std::mutex> lock(scriptLock);
  if (!HoldsViewerRuntime(runtime)) {
    written = WriteOutputFile(runtime, WriteViewerRuntime);
    if (!written.ok()) errors.push_back(runtime + ": " + written.reason());
  }
  return errors;
}

}  // namespace cli
