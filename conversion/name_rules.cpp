#include "conversion/name_rules.h"

#include "conversion/input_kind.h"
#include "formats/format_list.h"

namespace tessaline {

std::optional<std::string> ReplaceLastThree(std::string_view name, std::string_view suffix) {
  if (name.size() < 3) return std::nullopt;
  std::string result(name.substr(0, name.size() - 3));
  return result.append(suffix);
}

namespace {

// The length of the UTF-8 sequence that starts at text[at], or 0 when none
// does (a stray continuation byte, an overlong or cut-short sequence, a
// surrogate, a value past U+10FFFF).
std::size_t SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(at + k) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second >= 0x90))
    return 0;
  return length;
}

}  // namespace

std::optional<std::string> ReplaceLastThreeCharacters(std::string_view name, std::string_view suffix) {
  std::size_t starts[3] = {0, 0, 0};  // where the last three characters start, oldest first
  std::size_t characters = 0;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = SequenceAt(name, at);
    if (length == 0) return ReplaceLastThree(name, suffix);
    starts[0] = starts[1];
    starts[1] = starts[2];
    starts[2] = at;
    ++characters;
    at += length;
  }
  if (characters < 3) return std::nullopt;
  std::string result(name.substr(0, starts[0]));
  return result.append(suffix);
}

const std::string& OutputPaths::of(std::string_view id) const { return byFormat[FormatIndex(id)]; }

namespace {

// Every output named after name by the character rule.
std::optional<OutputPaths> Beside(std::string_view name) {
  OutputPaths paths;
  for (const OutputFormat* format : OutputFormats()) {
    auto renamed = ReplaceLastThreeCharacters(name, format->suffix);
    if (!renamed) return std::nullopt;
    paths.byFormat.push_back(std::move(*renamed));
  }
  return paths;
}

}  // namespace

std::optional<OutputPaths> PathsBesideInput(std::string_view input) { return Beside(WithoutGzipSuffix(input)); }

std::optional<OutputPaths> PathsBesideWorld(std::string_view vrml) {
  auto paths = Beside(vrml);
  if (paths) {
    paths->byFormat[FormatIndex(kWorldId)] = std::string(vrml);
    paths->worldNamed = true;
  }
  return paths;
}

std::string FileNameOf(std::string_view path, PathStyle style) {
#ifdef _WIN32
  style = PathStyle::kWindows;
#endif
  const std::size_t cut = path.find_last_of(style == PathStyle::kWindows ? "\\/" : "/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace tessaline
