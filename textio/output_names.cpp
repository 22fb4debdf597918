/*
 * Derives output paths by swapping the last three characters of a name for wrl, htm and txt. Each
 * function fails only when the name is shorter than three characters.
 */
#include "textio/output_names.h"

namespace tessaline {

std::optional<std::string> ReplaceLastThree(std::string_view name, const char (&three)[4]) {
  if (name.size() < 3) return std::nullopt;
  std::string result(name.substr(0, name.size() - 3));
  return result.append(three, 3);
}

std::optional<OutputPaths> PathsBesideInput(std::string_view input) {
  auto vrml = ReplaceLastThree(input, "wrl");
  if (!vrml) return std::nullopt;
  // The htm and txt replacements cannot fail once wrl succeeded, since all three use the same
  // length.
  return OutputPaths{*vrml, *ReplaceLastThree(input, "htm"), *ReplaceLastThree(input, "txt")};
}

std::optional<OutputPaths> PathsBesideWorld(std::string_view vrml) {
  auto html = ReplaceLastThree(vrml, "htm");
  if (!html) return std::nullopt;
  return OutputPaths{std::string(vrml), *html, *ReplaceLastThree(vrml, "txt")};
}

std::string FileNameOf(std::string_view path) {
  // With no separator, the whole path is the file name.
  const std::size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace tessaline
