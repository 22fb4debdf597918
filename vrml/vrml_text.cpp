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

void WriteUrlText(textio::OutFile& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    const bool encoded = byte == '#' || byte == '%' || byte < 32 || byte >= 127;
    if (!encoded && byte != '"' && byte != '\\') continue;
    out << text.substr(start, i - start);
    if (encoded) out << '%' << kHex[byte >> 4] << kHex[byte & 15];
    else out << '\\' << text[i];
    start = i + 1;
  }
  out << text.substr(start);
}

}  // namespace tessaline
