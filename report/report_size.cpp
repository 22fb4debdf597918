#include "report/report_size.h"

#include <algorithm>

#include "textio/size_tally.h"

namespace tessaline {

using textio::SatCount;

namespace {

std::uint64_t SerialChars(const Molecule& m, AtomIndex i) { return static_cast<std::uint64_t>(textio::IntChars(m[i].serial)); }

// A serial in a field of the given width.
std::uint64_t FieldChars(const Molecule& m, AtomIndex i, std::uint64_t width) {
  return std::max(width, SerialChars(m, i));
}

std::uint64_t Degree(const Molecule& m, AtomIndex i) { return m.neighbours(i).size(); }

// Pairs of ray1 < ray2 among d neighbours.
SatCount Pairs(std::uint64_t d) { return d < 2 ? SatCount(0) : SatCount(d % 2 == 0 ? d / 2 : d) * SatCount(d % 2 == 0 ? d - 1 : (d - 1) / 2); }

// For each atom, a sum over its neighbours of the chars of their serials in a
// field of `width` (0: as they are).
std::vector<std::uint64_t> NeighbourFieldSums(const Molecule& m, std::uint64_t width) {
  std::vector<std::uint64_t> sums(m.size(), 0);
  for (AtomIndex i = 0; i < static_cast<AtomIndex>(m.size()); ++i)
    for (AtomIndex j : m.neighbours(i)) sums[static_cast<std::size_t>(i)] += FieldChars(m, j, width);
  return sums;
}

// Rows and the chars of the serials in them, for each kind of row. The
// fields are the text report's; width 0 counts serials as the HTML report
// writes them, without padding.
struct RowCounts {
  SatCount bonds, bondChars;
  SatCount angles, angleChars;
  SatCount dihedrals, dihedralChars;
};

struct Widths {
  std::uint64_t first, second;                          // bond
  std::uint64_t ray1, vertex, ray2;                     // angle
  std::uint64_t end1, central1, central2, end2;         // dihedral
  std::uint64_t centralsInRow;                          // HTML names the bond once more
};

RowCounts CountRows(const Molecule& m, const Widths& w) {
  RowCounts rows;
  const auto n = static_cast<AtomIndex>(m.size());
  const std::vector<std::uint64_t> end1Sums = NeighbourFieldSums(m, w.end1);
  const std::vector<std::uint64_t> end2Sums = NeighbourFieldSums(m, w.end2);
  for (AtomIndex v = 0; v < n; ++v) {
    const auto row = m.neighbours(v);
    const std::uint64_t d = row.size();
    if (d == 0) continue;
    // Bonds as the lower index, the first atom; as the higher, the second.
    const auto higher = static_cast<std::uint64_t>(row.end() - std::upper_bound(row.begin(), row.end(), v));
    rows.bonds += higher;
    rows.bondChars += SatCount(higher) * FieldChars(m, v, w.first) + SatCount(d - higher) * FieldChars(m, v, w.second);

    // The neighbour at position p is ray1 of d - 1 - p angles, ray2 of p.
    const SatCount pairs = Pairs(d);
    rows.angles += pairs;
    rows.angleChars += pairs * FieldChars(m, v, w.vertex);
    std::uint64_t p = 0;
    for (AtomIndex ray : row) {
      rows.angleChars += SatCount(d - 1 - p) * FieldChars(m, ray, w.ray1) + SatCount(p) * FieldChars(m, ray, w.ray2);
      ++p;
    }

    // Each bond v < c2: every other neighbour of v against every other of c2.
    for (const AtomIndex* c2 = std::upper_bound(row.begin(), row.end(), v); c2 != row.end(); ++c2) {
      const std::uint64_t d2 = Degree(m, *c2);
      const SatCount quads = SatCount(d - 1) * SatCount(d2 - 1);
      rows.dihedrals += quads;
      rows.dihedralChars += quads * (FieldChars(m, v, w.central1) + FieldChars(m, *c2, w.central2));
      rows.dihedralChars += quads * SatCount(w.centralsInRow) * (SerialChars(m, v) + SerialChars(m, *c2));
      rows.dihedralChars += SatCount(d2 - 1) * (end1Sums[static_cast<std::size_t>(v)] - FieldChars(m, *c2, w.end1));
      rows.dihedralChars += SatCount(d - 1) * (end2Sums[static_cast<std::size_t>(*c2)] - FieldChars(m, v, w.end2));
    }
  }
  return rows;
}

}  // namespace

std::uint64_t HtmlReportSize(const Molecule& m) {
  const RowCounts rows = CountRows(m, Widths{0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  // Each angle row names its vertex twice.
  SatCount vertexChars = 0;
  for (AtomIndex v = 0; v < static_cast<AtomIndex>(m.size()); ++v)
    vertexChars += Pairs(Degree(m, v)) * SerialChars(m, v);

  textio::SizeTally size;
  size.text(
      "<HTML><HEAD><HTML><BODY><H2>Bond Distances</H2>\n<TABLE BORDER=1>\n"
      "<TR><TD>Atom</TD><TD>Atom</TD><TD>Distance</TD></TR>\n");
  size.text("<TR><TD></TD><TD></TD><TD></TD></TR>\n", rows.bonds.value());
  size.plain((rows.bondChars + rows.bonds * textio::kMaxRealChars).value());
  size.text(
      "</TABLE>\n\n\n\n<H2>Angles</H2>\n<TABLE BORDER=1><TR><TD>Ray Atom</TD><TD>Vertex Atom</TD>"
      "<TD>RayAtom</TD><TD>Angle(Degrees)</TD></TR>\n");
  size.text("<TR><TD><A NAME=\"A\"></TD><TD></TD><TD></TD><TD></TD></TR>\n", rows.angles.value());
  size.plain((rows.angleChars + vertexChars + rows.angles * textio::kMaxRealChars).value());
  size.text(
      "</TABLE>\n\n\n\n<H2>Dihedral Angles</H2>\n<TABLE BORDER=1><TR><TD>End Atom</TD><TD>Central Atom</TD>"
      "<TD>Central Atom</TD><TD>End Atom</TD><TD>Angle(Degrees)</TD></TR>");
  size.text("<TR><TD><A NAME=\"A+\"></A></TD><TD></TD><TD></TD><TD></TD><TD></TD></TR>\n", rows.dihedrals.value());
  size.plain((rows.dihedralChars + rows.dihedrals * textio::kMaxRealChars).value());
  size.text("</TABLE></BODY></HTML>");
  return size.bytes();
}

// Every measure fits its field, so the count is exact.
std::uint64_t TextReportSize(const Molecule& m) {
  const RowCounts rows = CountRows(m, Widths{5, 10, 9, 15, 11, 9, 16, 16, 12, 0});
  textio::SizeTally size;
  size.text("Bond Distances\nBond Between\nAtom#  -  Atom#       Distance\n");
  size.text("\n", rows.bonds.value());
  size.plain((rows.bondChars + rows.bonds * 15).value());
  size.text("\n\n\n\nAngles\nRay Atom# - Vertex Atom# - RayAtom#     Angle(Degrees)\n");
  size.text("\n", rows.angles.value());
  size.plain((rows.angleChars + rows.angles * 20).value());
  size.text("\n\n\n\nDihedral Angle\nEnd Atom# - Central Atom# - Central Atom# - End Atom#     Angle(Degrees)\n");
  size.text("\n", rows.dihedrals.value());
  size.plain((rows.dihedralChars + rows.dihedrals * 20).value());
  return size.bytes();
}

}  // namespace tessaline
