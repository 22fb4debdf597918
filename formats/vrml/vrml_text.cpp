#include "formats/vrml/vrml_text.h"

#include "textio/text_writer.h"

namespace tessaline {

namespace {

std::string VrmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

void WriteDescriptionChar(textio::TextWriter& out, char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  if (c == '"' || c == '\\') {
    out << '\\' << c;
  } else if (byte < 32 || byte >= 127) {
    out << ' ';
  } else {
    out << c;
  }
}

VrmlLinks::VrmlLinks(const Scene& scene) : atoms(scene.anchorAtoms), bonds(scene.anchorBonds) {
  if (scene.reportAddress) report = VrmlEscaped(*scene.reportAddress);
}

void WriteAnchorUrl(const VrmlLinks& links, textio::TextWriter& out, long long first, const long long* second) {
  if (!links.report) {
    out << "\turl [\"#\"]\n";
    return;
  }
  out << "\turl \"" << *links.report << "#A" << first;
  if (second != nullptr) out << '+' << *second;
  out << "\"\n";
}

}  // namespace tessaline
