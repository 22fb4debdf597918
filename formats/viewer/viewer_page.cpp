#include "formats/viewer/viewer_page.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "textio/number_format.h"
#include "textio/text_writer.h"

namespace tessaline {

namespace {

const char kHex[] = "0123456789ABCDEF";

std::string Hex(unsigned char byte) { return {kHex[byte >> 4], kHex[byte & 15]}; }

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

// Little-endian bytes, whatever the machine.
class Bytes {
 public:
  void u8(unsigned v) { bytes_.push_back(static_cast<unsigned char>(v)); }
  void u16(unsigned v) {
    u8(v & 0xff);
    u8((v >> 8) & 0xff);
  }
  void u32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) u8((v >> shift) & 0xff);
  }
  void f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  const std::vector<unsigned char>& data() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
};

// A quoted base64 string, written a piece at a time.
void WriteBase64(const Bytes& bytes, textio::TextWriter& out) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::vector<unsigned char>& b = bytes.data();
  std::string text = "\"";
  constexpr std::size_t kPiece = 1 << 16;
  text.reserve(kPiece + 8);
  std::size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t{b[i]} << 16) | (std::uint32_t{b[i + 1]} << 8) | b[i + 2];
    text += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63], kDigits[n & 63]};
    if (text.size() >= kPiece) {
      out << text;
      text.clear();
    }
  }
  if (i < b.size()) {
    const bool two = i + 1 < b.size();
    const std::uint32_t n = (std::uint32_t{b[i]} << 16) | (two ? std::uint32_t{b[i + 1]} << 8 : 0);
    text += {kDigits[n >> 18], kDigits[(n >> 12) & 63], two ? kDigits[(n >> 6) & 63] : '=', '='};
  }
  out << text << "\"";
}

void Position(Bytes& b, const Atom& atom) {
  b.f32(AsWorldShowsIt(atom.x));
  b.f32(AsWorldShowsIt(atom.y));
  b.f32(AsWorldShowsIt(atom.z));
}

// Which atoms the report names: a vertex of an angle (two bonds or more).
// A bond's dihedral rows exist when both of its atoms are such vertices.
bool HasRows(const Molecule& m, AtomIndex i) { return m.neighbours(i).size() >= 2; }

// One character of a symbol inside a JavaScript string: letters, digits and
// the blank as they are, any other printable byte escaped, the rest a blank
// (as the world's descriptions show them).
std::string ScriptChar(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ') return {c};
  if (byte < 0x20 || byte >= 0x7f) return " ";
  return "\\x" + Hex(byte);
}

// The element colours the page's legend lists: each symbol once, in the
// colour the view gives it.
void WriteLegend(const Scene& scene, textio::TextWriter& out) {
  std::vector<std::string> seen;
  out << "  legend: [";
  auto add = [&](const Atom& atom, const Color& color) {
    std::string symbol;
    for (const char c : atom.symbol)
      if (c != ' ') symbol += ScriptChar(c);
    for (const std::string& s : seen)
      if (s == symbol) return;
    if (seen.size() >= 40) return;  // a legend, not a catalogue
    out << (seen.empty() ? "" : ", ") << "[\"" << symbol << "\", " << color.red << ", " << color.green << ", "
        << color.blue << "]";
    seen.push_back(symbol);
  };
  for (const Ball& ball : scene.balls) add(scene.atom(ball.atom), scene.shapes[static_cast<std::size_t>(ball.shape)].color);
  if (scene.balls.empty())
    for (const Stick& stick : scene.sticks) {
      add(scene.atom(stick.first), scene.atom(stick.first).color);
      add(scene.atom(stick.second), scene.atom(stick.second).color);
    }
  out << "],\n";
}

void WriteScene(const Scene& scene, bool paneShown, textio::TextWriter& out) {
  const Molecule& m = *scene.molecule;
  const bool ownRadius = scene.style == DisplayStyle::kSpaceFilling;
  const char* styles[] = {"ball-and-stick", "stick", "space-filling", "ribbons"};
  out << "  style: \"" << styles[static_cast<int>(scene.style)] << "\",\n";
  out << "  atoms: " << static_cast<long long>(m.size()) << ", bonds: " << static_cast<long long>(m.bond_count())
      << ",\n";
  out << "  anchorAtoms: " << (scene.anchorAtoms ? "true" : "false")
      << ", anchorBonds: " << (scene.anchorBonds ? "true" : "false")
      << ", links: " << (scene.reportAddress && paneShown ? "true" : "false") << ",\n";
  WriteLegend(scene, out);

  Bytes shapes;
  for (const ShapeClass& shape : scene.shapes) {
    shapes.f32(ownRadius ? AsWorldShowsIt(shape.radius) : AsWorldShowsIt(kBallRadius));
    shapes.f32(AsWorldShowsIt(shape.color.red));
    shapes.f32(AsWorldShowsIt(shape.color.green));
    shapes.f32(AsWorldShowsIt(shape.color.blue));
  }
  out << "  shapes: ";
  WriteBase64(shapes, out);
  out << ",\n";

  Bytes centre, shape, serial, symbol, rows;
  for (const Ball& ball : scene.balls) {
    const Atom& atom = scene.atom(ball.atom);
    Position(centre, atom);
    shape.u16(static_cast<unsigned>(ball.shape));
    serial.u32(static_cast<std::uint32_t>(atom.serial));
    symbol.u8(static_cast<unsigned char>(atom.symbol[0]));
    symbol.u8(static_cast<unsigned char>(atom.symbol[1]));
    rows.u8(HasRows(m, ball.atom) ? 1 : 0);
  }
  out << "  balls: {count: " << static_cast<long long>(scene.balls.size()) << ", centre: ";
  WriteBase64(centre, out);
  out << ",\n    shape: ";
  WriteBase64(shape, out);
  out << ",\n    serial: ";
  WriteBase64(serial, out);
  out << ",\n    symbol: ";
  WriteBase64(symbol, out);
  out << ",\n    rows: ";
  WriteBase64(rows, out);
  out << "},\n";

  Bytes ends, colour, length, serials, stickRows;
  for (const Stick& stick : scene.sticks) {
    const Atom& first = scene.atom(stick.first);
    const Atom& second = scene.atom(stick.second);
    // The world's cylinder: from the first atom along its rotation of the y
    // axis, offset and height as written; so the far end is the first
    // atom's place plus the length between the atoms as read, which the
    // second atom's six digits may not give.
    const float dx = first.x - second.x, dy = first.y - second.y, dz = first.z - second.z;
    const double dx2 = dx, dy2 = dy, dz2 = dz;
    const double exact = std::sqrt(dx2 * dx2 + dy2 * dy2 + dz2 * dz2);
    const float lengthF = static_cast<float>(exact);
    const float angle = exact == 0 ? 0.0f : static_cast<float>(std::acos(dy2 / exact));
    double ax = AsWorldShowsIt(dz), az = AsWorldShowsIt(-dx);
    const double turn = AsWorldShowsIt(angle);
    const double norm = std::sqrt(ax * ax + az * az);
    double along[3] = {0, 1, 0};  // a rotation about no axis turns nothing
    if (norm > 0) {
      ax /= norm;
      az /= norm;
      along[0] = -az * std::sin(turn);
      along[1] = std::cos(turn);
      along[2] = ax * std::sin(turn);
    }
    const double offset = AsWorldShowsIt(-(static_cast<double>(lengthF) * 0.5));
    const double height = AsWorldShowsIt(lengthF);
    const double start[3] = {AsWorldShowsIt(first.x), AsWorldShowsIt(first.y), AsWorldShowsIt(first.z)};
    for (const double y : {offset + height / 2, offset - height / 2})
      for (int k = 0; k < 3; ++k) ends.f32(static_cast<float>(start[k] + y * along[k]));
    const MeanColor mean = StickColor(scene, stick);
    colour.f32(AsWorldShowsIt(mean.red));
    colour.f32(AsWorldShowsIt(mean.green));
    colour.f32(AsWorldShowsIt(mean.blue));
    // The length that the bond's description quotes.
    length.f32(lengthF);
    serials.u32(static_cast<std::uint32_t>(first.serial));
    serials.u32(static_cast<std::uint32_t>(second.serial));
    stickRows.u8(HasRows(m, stick.first) && HasRows(m, stick.second) ? 1 : 0);
  }
  out << "  sticks: {count: " << static_cast<long long>(scene.sticks.size()) << ", ends: ";
  WriteBase64(ends, out);
  out << ",\n    colour: ";
  WriteBase64(colour, out);
  out << ",\n    length: ";
  WriteBase64(length, out);
  out << ",\n    serials: ";
  WriteBase64(serials, out);
  out << ",\n    rows: ";
  WriteBase64(stickRows, out);
  out << "},\n";

  Bytes sizes, windings, points;
  for (const RibbonStrip& strip : scene.strips) {
    sizes.u32(static_cast<std::uint32_t>(strip.points.size()));
    windings.u8(strip.firstWinding ? 1 : 0);
    for (AtomIndex point : strip.points) Position(points, scene.atom(point));
  }
  out << "  strips: {count: " << static_cast<long long>(scene.strips.size()) << ", sizes: ";
  WriteBase64(sizes, out);
  out << ",\n    windings: ";
  WriteBase64(windings, out);
  out << ",\n    points: ";
  WriteBase64(points, out);
  out << "}\n";
}

const char kStyle[] =
    "<style>\n"
    "html, body { height: 100%; margin: 0; }\n"
    "body { display: flex; font: 13px sans-serif; }\n"
    "#view { flex: 3; min-width: 0; height: 100%; position: relative; background: #000; overflow: hidden; }\n"
    "#view canvas { display: block; width: 100%; height: 100%; outline: none; }\n"
    "iframe { flex: 2; min-width: 0; height: 100%; border: 0; border-left: 1px solid #888; }\n"
    "#info, #legend, #note, #status, #tip { position: absolute; margin: 0; color: #ddd; pointer-events: none;\n"
    "  text-shadow: 0 0 3px #000, 0 0 2px #000; }\n"
    "#info { left: 0.8em; top: 0.6em; }\n"
    "#legend { left: 0.8em; bottom: 0.6em; }\n"
    "#legend span { display: inline-block; width: 0.9em; height: 0.9em; margin: 0 0.3em 0 0.8em; "
    "vertical-align: -0.1em; }\n"
    "#note { right: 0.8em; bottom: 0.6em; }\n"
    "#status { left: 1em; top: 40%; right: 1em; color: #f88; font-size: 16px; }\n"
    "#tip { background: rgba(40, 40, 40, 0.85); padding: 0.2em 0.4em; white-space: pre; display: none; }\n"
    "#reset { position: absolute; right: 0.8em; top: 0.6em; }\n"
    "</style>\n";

}  // namespace

float AsWorldShowsIt(double value) {
  char text[textio::kMaxNumberChars];
  char* end = textio::FormatReal(text, value);
  float shown = static_cast<float>(value);
  if (std::isfinite(value)) std::from_chars(text, end, shown);
  return shown;
}

void WriteViewerPage(const Scene& scene, std::string_view title, std::optional<std::string_view> reportName,
                     textio::TextWriter& out) {
  const std::string report = reportName ? AddressOf(*reportName) : "";
  out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" << HtmlText(title) << "</title>\n"
      << kStyle << "<script src=\"" << kViewerRuntimeName << "\"></script>\n</head>\n<body>\n"
      << "<div id=\"view\"><canvas tabindex=\"0\"></canvas><p id=\"info\"></p><p id=\"legend\"></p>"
      << "<p id=\"note\"></p><p id=\"tip\"></p><p id=\"status\"></p>"
      << "<button id=\"reset\" type=\"button\" title=\"Reset the view (R)\">Reset view</button></div>\n";
  // The report loads once the molecule is drawn: a large one takes as long
  // to lay out as the view takes to draw, on the same thread.
  if (reportName) out << "<iframe id=\"report\" title=\"Report\"></iframe>\n";
  out << "<script>\nif (!window.TessalineViewer) {\n"
      << "  document.getElementById(\"status\").textContent = \"" << kViewerRuntimeName
      << " is missing beside this page.\";\n  document.body.dataset.state = \"failed\";\n"
      << (reportName ? "  document.getElementById(\"report\").src = \"" + report + "\";\n" : std::string())
      << "} else TessalineViewer.show({\n"
      << "  report: " << (reportName ? "\"" + report + "\"" : std::string("null")) << ",\n";
  WriteScene(scene, reportName.has_value(), out);
  out << "});\n</script>\n</body>\n</html>\n";
}

}  // namespace tessaline
