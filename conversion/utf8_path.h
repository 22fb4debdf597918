#pragma once
#include <filesystem>
#include <string>

namespace tessaline {

// tessaline-batch holds every name as UTF-8 text: on Windows the program runs
// in the UTF-8 code page (its manifest asks for it), so the command line and
// the C runtime's file calls speak UTF-8, while std::filesystem must be told,
// as it reads narrow names byte by byte there. Elsewhere both are the bytes
// as they are.
std::filesystem::path PathOf(const std::string& utf8);
std::string TextOf(const std::filesystem::path& path);

}  // namespace tessaline
