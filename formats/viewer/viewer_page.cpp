#include "formats/viewer/viewer_page.h"

#include <string>

#include "textio/text_writer.h"

namespace tessaline {

namespace {

const char kHex[] = "0123456789ABCDEF";

std::string Hex(unsigned char byte) { return {kHex[byte >> 4], kHex[byte & 15]}; }

// The world as the body of a JavaScript string, one character per byte and
// all of it ASCII: no '<' (so no "</script>" can end the script early), no
// byte above 127 (so the page's encoding never changes a byte), and a line
// continuation after each line of the world so that the page stays readable.
void WriteWorldLiteral(std::string_view world, textio::TextWriter& out) {
  std::string text;
  constexpr std::size_t kPiece = 1 << 16;
  text.reserve(kPiece + 8);
  for (const char c : world) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') text += "\\n\\\n";
    else if (c == '\r') text += "\\r";
    else if (c == '"' || c == '\\') text += {'\\', c};
    else if (c == '\t' || (byte >= 0x20 && byte < 0x7f && c != '<')) text += c;
    else text += "\\x" + Hex(byte);
    if (text.size() >= kPiece) {
      out << text;
      text.clear();
    }
  }
  out << text;
}

// A file name as a relative address: every byte but the unreserved ones is
// percent-encoded, which also makes it safe in an attribute and a script.
std::string AddressOf(std::string_view name) {
  std::string address;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    address += unreserved ? std::string(1, c) : "%" + Hex(byte);
  }
  return address;
}

// Printable ASCII with the markup characters escaped; any other byte is a
// blank, as in the world's descriptions.
std::string HtmlText(std::string_view text) {
  std::string html;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') html += "&amp;";
    else if (c == '<') html += "&lt;";
    else if (c == '>') html += "&gt;";
    else html += byte >= 0x20 && byte < 0x7f ? c : ' ';
  }
  return html;
}

const char kStyle[] =
    "<style>\n"
    "html, body { height: 100%; margin: 0; }\n"
    "body { display: flex; font-family: sans-serif; }\n"
    "x3d-canvas { flex: 3; min-width: 0; height: 100%; }\n"
    "iframe { flex: 2; min-width: 0; height: 100%; border: 0; border-left: 1px solid #888; }\n"
    "#status { position: absolute; left: 1em; bottom: 1em; margin: 0; color: #f88; }\n"
    "</style>\n";

// The page up to the world's literal, and after it.
std::string PageHead(std::string_view title, std::optional<std::string_view> reportName) {
  const std::string report = reportName ? AddressOf(*reportName) : "";
  std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  head += HtmlText(title);
  head += "</title>\n";
  head += kStyle;
  head += std::string("<script src=\"") + kViewerRuntimeName + "\"></script>\n</head>\n<body>\n";
  head += "<x3d-canvas></x3d-canvas>\n";
  if (reportName) head += "<iframe id=\"report\" title=\"Report\" src=\"" + report + "\"></iframe>\n";
  head += "<p id=\"status\"></p>\n<script>\n";
  head += "if (!window.TessalineViewer) {\n";
  head += std::string("  document.getElementById(\"status\").textContent = \"") + kViewerRuntimeName +
          " is missing beside this page.\";\n";
  head += "} else {\n";
  head += "  TessalineViewer.show({\n";
  head += "    report: " + (reportName ? "\"" + report + "\"" : std::string("null")) + ",\n";
  head += "    world: \"\\\n";
  return head;
}

const char kPageTail[] = "\"\n  });\n}\n</script>\n</body>\n</html>\n";

}  // namespace

void WriteViewerPage(std::string_view title, std::string_view world, std::optional<std::string_view> reportName,
                     textio::TextWriter& out) {
  out << PageHead(title, reportName);
  WriteWorldLiteral(world, out);
  out << kPageTail;
}

}  // namespace tessaline
