#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace textio {
class TextWriter;
}

namespace tessaline {

// The text of the viewer pages' shared script in pieces, with bare line
// ends. Generated at build time from the pinned npm packages
// (tools/viewer/make_runtime.js), so every build writes the same bytes.
std::vector<std::string_view> ViewerRuntimeParts();

// Writes the script as every output file is written (line ends as CR LF).
void WriteViewerRuntime(textio::TextWriter& out);

// True when path holds exactly the bytes that WriteViewerRuntime writes.
bool HoldsViewerRuntime(const std::string& path);

}  // namespace tessaline
