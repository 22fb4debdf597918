#include "conversion/viewer_output.h"

#include <filesystem>

#include "conversion/output_file.h"
#include "conversion/utf8_path.h"
#include "formats/viewer/viewer_page.h"
#include "formats/viewer/viewer_runtime.h"
#include "textio/text_writer.h"

namespace tessaline {

namespace fs = std::filesystem;

std::string ViewerRuntimePath(const std::string& pagePath) {
  const fs::path folder = PathOf(pagePath).parent_path();
  return folder.empty() ? kViewerRuntimeName : TextOf(folder / kViewerRuntimeName);
}

std::string WriteViewerRuntimeBeside(const std::string& pagePath, std::mutex& scriptLock) {
  const std::string runtime = ViewerRuntimePath(pagePath);
  const std::lock_guard<std::mutex> lock(scriptLock);
  if (HoldsViewerRuntime(runtime)) return "";
  const Status written = WriteOutputFile(runtime, [](textio::ByteSink& sink) {
    textio::TextWriter out(sink);
    WriteViewerRuntime(out);
  });
  return written.ok() ? "" : runtime + ": " + written.reason();
}

}  // namespace tessaline
