#include "conversion/utf8_path.h"

namespace tessaline {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8) {
#ifdef _WIN32
  try {
    return fs::u8path(utf8);
  } catch (const std::exception&) {
    return fs::path(utf8);  // not UTF-8: left to the system to refuse
  }
#else
  return fs::path(utf8);
#endif
}

std::string TextOf(const fs::path& path) {
#ifdef _WIN32
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

}  // namespace tessaline
