#include "cli/shown_text.h"

namespace cli {

namespace {

// The length of the printable UTF-8 character at text[at], or 0 when the
// bytes there are a control character or no UTF-8 (C1 controls included).
std::size_t PrintableAt(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(at + k) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second >= 0x90) || (lead == 0xC2 && second < 0xA0))
    return 0;
  return length;
}

}  // namespace

std::string Shown(const std::string& text) {
  bool plain = true;
  for (std::size_t at = 0; at < text.size() && plain;) {
    const std::size_t length = PrintableAt(text, at);
    plain = length > 0;
    at += length;
  }
  if (plain) return text;

  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown = "$'";
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PrintableAt(text, at);
    if (length > 0) {
      const char c = text[at];
      if (c == '\\' || c == '\'') shown += '\\';
      shown.append(text, at, length);
      at += length;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[at++]);
    if (byte == '\n') shown += "\\n";
    else if (byte == '\t') shown += "\\t";
    else if (byte == '\r') shown += "\\r";
    else if (byte == 0x1b) shown += "\\e";
    else shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
  }
  return shown + "'";
}

}  // namespace cli
