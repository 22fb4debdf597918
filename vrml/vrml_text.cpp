/*
 * Escapes text placed inside VRML strings: the atom symbol characters of descriptions, and file
 * names in urls.
 */
#include "vrml/vrml_text.h"

#include "textio/out_file.h"

namespace tessaline {

void WriteDescriptionChar(textio::OutFile& out, char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  if (c == '"' || c == '\\') {
    out << '\\' << c;
  } else if (byte < 32 || byte >= 127) {
    out << ' ';
  } else {
    out << c;
  }
}

std::string UrlText(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url;
  url.reserve(name.size());
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // Comparing the unsigned byte makes bytes of 128 and up encode too; a tab, byte 9, becomes
    // %09.
    if (byte == '#' || byte == '%' || byte < 32 || byte >= 127) {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 15];
    } else {
      if (c == '"' || c == '\\') url += '\\';
      url += c;
    }
  }
  return url;
}

void WriteUrlText(textio::OutFile& out, std::string_view name) { out << UrlText(name); }

}  // namespace tessaline
