#include "formats/viewer/viewer_runtime.h"

#include <filesystem>
#include <fstream>

#include "textio/text_writer.h"

namespace tessaline {

void WriteViewerRuntime(textio::TextWriter& out) {
  for (std::string_view part : ViewerRuntimeParts()) out << part;
}

bool HoldsViewerRuntime(const std::string& path) {
  // Only a file of its own: a link is replaced, and a pipe is never opened.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored))) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string expected;
  std::string found;
  for (std::string_view part : ViewerRuntimeParts()) {
    expected.clear();
    for (char c : part) {
      if (c == '\n') expected += '\r';
      expected += c;
    }
    found.resize(expected.size());
    if (!in.read(found.data(), static_cast<std::streamsize>(found.size())) || found != expected) return false;
  }
  return in.peek() == std::ifstream::traits_type::eof();
}

}  // namespace tessaline
