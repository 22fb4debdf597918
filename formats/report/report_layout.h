// The fixed text of the reports, which the writers write and the size
// counts count: headings, the pieces of each row between its numbers, and
// the text report's field widths. "\n" is a line end, CR LF in the files.
#pragma once
#include <cstddef>
#include <string_view>

#include "textio/text_writer.h"

namespace tessaline::report_layout {

inline constexpr std::string_view kHtmlBondsHead =
    "<HTML><HEAD><HTML><BODY><H2>Bond Distances</H2>\n<TABLE BORDER=1>\n"
    "<TR><TD>Atom</TD><TD>Atom</TD><TD>Distance</TD></TR>\n";
// first, second, distance
inline constexpr std::string_view kHtmlBondRow[] = {"<TR><TD>", "</TD><TD>", "</TD><TD>", "</TD></TR>\n"};
inline constexpr std::string_view kHtmlAnglesHead =
    "</TABLE>\n\n\n\n<H2>Angles</H2>\n<TABLE BORDER=1><TR><TD>Ray Atom</TD><TD>Vertex Atom</TD><TD>RayAtom</TD>"
    "<TD>Angle(Degrees)</TD></TR>\n";
// vertex (the anchor), ray1, vertex, ray2, angle
inline constexpr std::string_view kHtmlAngleRow[] = {"<TR><TD><A NAME=\"A", "\">",      "</TD><TD>",
                                                     "</TD><TD>",           "</TD><TD>", "</TD></TR>\n"};
// No line end: the first row, or the closing tags, follow on this line.
inline constexpr std::string_view kHtmlDihedralsHead =
    "</TABLE>\n\n\n\n<H2>Dihedral Angles</H2>\n<TABLE BORDER=1><TR><TD>End Atom</TD><TD>Central Atom</TD>"
    "<TD>Central Atom</TD><TD>End Atom</TD><TD>Angle(Degrees)</TD></TR>";
// central1 and central2 (the anchor), end1, central1, central2, end2, angle
inline constexpr std::string_view kHtmlDihedralRow[] = {"<TR><TD><A NAME=\"A", "+",         "\"></A>",
                                                        "</TD><TD>",           "</TD><TD>", "</TD><TD>",
                                                        "</TD><TD>",           "</TD></TR>\n"};
inline constexpr std::string_view kHtmlTail = "</TABLE></BODY></HTML>";

// Each caption is as long as the field of the column below it; the angle
// captions sit in a field of 20 that counts their line end, so they end one
// column left of the numbers.
inline constexpr std::string_view kTextBondsHead = "Bond Distances\nBond Between\nAtom#  -  Atom#       Distance\n";
inline constexpr int kTextBondFields[] = {5, 10, 15};  // first, second, distance
inline constexpr std::string_view kTextAnglesHead =
    "\n\n\n\nAngles\nRay Atom# - Vertex Atom# - RayAtom#     Angle(Degrees)\n";
inline constexpr int kTextAngleFields[] = {9, 15, 11, 20};  // ray1, vertex, ray2, angle
inline constexpr std::string_view kTextDihedralsHead =
    "\n\n\n\nDihedral Angle\nEnd Atom# - Central Atom# - Central Atom# - End Atom#     Angle(Degrees)\n";
inline constexpr int kTextDihedralFields[] = {9, 16, 16, 12, 20};  // end1, central1, central2, end2, angle

// pieces[0] values[0] pieces[1] ... values[N-2] pieces[N-1].
template <std::size_t N, typename... Values>
void WriteRow(textio::TextWriter& out, const std::string_view (&pieces)[N], const Values&... values) {
  static_assert(sizeof...(Values) + 1 == N, "a value between every two pieces");
  std::size_t k = 0;
  ((out << pieces[k++] << values), ...);
  out << pieces[N - 1];
}

// Each value in its field, then the line end.
template <std::size_t N, typename... Values>
void WriteFields(textio::TextWriter& out, const int (&widths)[N], const Values&... values) {
  static_assert(sizeof...(Values) == N, "a value for every field");
  std::size_t k = 0;
  ((out.width(widths[k++]) << values), ...);
  out << "\n";
}

}  // namespace tessaline::report_layout
