#include "formats/report/report_size.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "formats/report/report_layout.h"
#include "textio/size_tally.h"

namespace tessaline {

using textio::SatCount;

namespace {

// The characters of each atom's serial, counted once (or any other
// per-atom count of characters given).
class SerialChars {
 public:
  explicit SerialChars(const Molecule& m) : chars_(m.size()) {
    for (std::size_t i = 0; i < chars_.size(); ++i)
      chars_[i] = static_cast<unsigned char>(textio::IntChars(m.atoms()[i].serial));
  }
  explicit SerialChars(std::vector<unsigned char> chars) : chars_(std::move(chars)) {}
  std::uint64_t operator()(AtomIndex i) const { return chars_[static_cast<std::size_t>(i)]; }
  // In a field of the given width.
  std::uint64_t field(AtomIndex i, std::uint64_t width) const { return std::max<std::uint64_t>(width, (*this)(i)); }

 private:
  std::vector<unsigned char> chars_;
};

std::uint64_t Degree(const Molecule& m, AtomIndex i) { return m.neighbours(i).size(); }

// Pairs of ray1 < ray2 among d neighbours.
SatCount Pairs(std::uint64_t d) {
  if (d < 2) return 0;
  return d % 2 == 0 ? SatCount(d / 2) * SatCount(d - 1) : SatCount(d) * SatCount((d - 1) / 2);
}

// For each atom, a sum over its neighbours of the chars of their serials in a
// field of `width` (0: as they are).
std::vector<std::uint64_t> NeighbourFieldSums(const Molecule& m, const SerialChars& serials, std::uint64_t width) {
  std::vector<std::uint64_t> sums(m.size(), 0);
  for (AtomIndex i = 0; i < static_cast<AtomIndex>(m.size()); ++i)
    for (AtomIndex j : m.neighbours(i)) sums[static_cast<std::size_t>(i)] += serials.field(j, width);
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
  std::uint64_t first, second;                   // bond
  std::uint64_t ray1, vertex, ray2;              // angle
  std::uint64_t end1, central1, central2, end2;  // dihedral
  std::uint64_t centralsInRow;                   // HTML names the bond once more
};

std::uint64_t ValueOf(std::uint64_t count) { return count; }
std::uint64_t ValueOf(SatCount count) { return count.value(); }

// One atom's rows: the angles at it as the vertex, the bonds and dihedrals
// about bonds where it is the lower atom. Count is std::uint64_t when no
// product can overflow, SatCount otherwise.
template <typename Count>
void AddRowsAt(const Molecule& m, const SerialChars& serials, const Widths& w, const std::vector<std::uint64_t>& end1Sums,
               const std::vector<std::uint64_t>& end2Sums, AtomIndex v, RowCounts& rows) {
  auto field = [&serials](AtomIndex i, std::uint64_t width) { return Count(serials.field(i, width)); };
  const auto row = m.neighbours(v);
  const std::uint64_t d = row.size();
  if (d == 0) return;
  // Bonds as the lower index, the first atom; as the higher, the second.
  const AtomIndex* const firstHigher = std::upper_bound(row.begin(), row.end(), v);
  const auto higher = static_cast<std::uint64_t>(row.end() - firstHigher);
  rows.bonds += higher;
  rows.bondChars += ValueOf(Count(higher) * field(v, w.first) + Count(d - higher) * field(v, w.second));

  // The neighbour at position p is ray1 of d - 1 - p angles, ray2 of p.
  const SatCount pairs = Pairs(d);
  rows.angles += pairs;
  Count angleChars = 0;
  std::uint64_t p = 0;
  for (AtomIndex ray : row) {
    angleChars += Count(d - 1 - p) * field(ray, w.ray1) + Count(p) * field(ray, w.ray2);
    ++p;
  }
  rows.angleChars += pairs * serials.field(v, w.vertex) + ValueOf(angleChars);

  // Each bond v < c2: every other neighbour of v against every other of c2.
  Count quadsAt = 0, dihedralChars = 0;
  for (const AtomIndex* c2 = firstHigher; c2 != row.end(); ++c2) {
    const std::uint64_t d2 = Degree(m, *c2);
    const Count quads = Count(d - 1) * Count(d2 - 1);
    quadsAt += quads;
    const std::uint64_t centrals = serials.field(v, w.central1) + serials.field(*c2, w.central2) +
                                   w.centralsInRow * (serials(v) + serials(*c2));
    dihedralChars += quads * Count(centrals);
    dihedralChars += Count(d2 - 1) * Count(end1Sums[static_cast<std::size_t>(v)] - serials.field(*c2, w.end1));
    dihedralChars += Count(d - 1) * Count(end2Sums[static_cast<std::size_t>(*c2)] - serials.field(v, w.end2));
  }
  rows.dihedrals += ValueOf(quadsAt);
  rows.dihedralChars += ValueOf(dihedralChars);
}

RowCounts CountRows(const Molecule& m, const SerialChars& serials, const Widths& w) {
  const auto n = static_cast<AtomIndex>(m.size());
  const std::vector<std::uint64_t> end1Sums = NeighbourFieldSums(m, serials, w.end1);
  const std::vector<std::uint64_t> end2Sums = w.end2 == w.end1 ? end1Sums : NeighbourFieldSums(m, serials, w.end2);
  // Below 2^16 bonds an atom, one atom's sums stay below 2^56.
  std::uint64_t maxDegree = 0;
  for (AtomIndex v = 0; v < n; ++v) maxDegree = std::max<std::uint64_t>(maxDegree, Degree(m, v));
  RowCounts rows;
  for (AtomIndex v = 0; v < n; ++v) {
    if (maxDegree < (1u << 16)) {
      AddRowsAt<std::uint64_t>(m, serials, w, end1Sums, end2Sums, v, rows);
    } else {
      AddRowsAt<SatCount>(m, serials, w, end1Sums, end2Sums, v, rows);
    }
  }
  return rows;
}

}  // namespace

TableRowCounts CountTableRows(const Molecule& m, std::vector<unsigned char> charsPerAtom) {
  const RowCounts rows = CountRows(m, SerialChars(std::move(charsPerAtom)), Widths{0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  return {rows.bonds, rows.bondChars, rows.angles, rows.angleChars, rows.dihedrals, rows.dihedralChars};
}

// A row's fixed text, rows times over.
template <std::size_t N>
void CountPieces(textio::SizeTally& size, const std::string_view (&pieces)[N], std::uint64_t rows) {
  for (std::string_view piece : pieces) size.text(piece, rows);
}

std::uint64_t HtmlReportSize(const Molecule& m) {
  using namespace report_layout;
  const SerialChars serials(m);
  const RowCounts rows = CountRows(m, serials, Widths{0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  // Each angle row names its vertex twice.
  SatCount vertexChars = 0;
  for (AtomIndex v = 0; v < static_cast<AtomIndex>(m.size()); ++v)
    vertexChars += Pairs(Degree(m, v)) * serials(v);

  textio::SizeTally size;
  size.text(kHtmlBondsHead);
  CountPieces(size, kHtmlBondRow, rows.bonds.value());
  size.plain((rows.bondChars + rows.bonds * textio::kMaxRealChars).value());
  size.text(kHtmlAnglesHead);
  CountPieces(size, kHtmlAngleRow, rows.angles.value());
  size.plain((rows.angleChars + vertexChars + rows.angles * textio::kMaxRealChars).value());
  size.text(kHtmlDihedralsHead);
  CountPieces(size, kHtmlDihedralRow, rows.dihedrals.value());
  size.plain((rows.dihedralChars + rows.dihedrals * textio::kMaxRealChars).value());
  size.text(kHtmlTail);
  return size.bytes();
}

// Every measure fits its field, so the count is exact.
std::uint64_t TextReportSize(const Molecule& m) {
  using namespace report_layout;
  const auto [bond1, bond2, distance] = kTextBondFields;
  const auto [ray1, vertex, ray2, angle] = kTextAngleFields;
  const auto [end1, central1, central2, end2, dihedral] = kTextDihedralFields;
  const RowCounts rows = CountRows(m, SerialChars(m),
                                   Widths{static_cast<std::uint64_t>(bond1), static_cast<std::uint64_t>(bond2),
                                          static_cast<std::uint64_t>(ray1), static_cast<std::uint64_t>(vertex),
                                          static_cast<std::uint64_t>(ray2), static_cast<std::uint64_t>(end1),
                                          static_cast<std::uint64_t>(central1), static_cast<std::uint64_t>(central2),
                                          static_cast<std::uint64_t>(end2), 0});
  textio::SizeTally size;
  size.text(kTextBondsHead);
  size.text("\n", rows.bonds.value());
  size.plain((rows.bondChars + rows.bonds * distance).value());
  size.text(kTextAnglesHead);
  size.text("\n", rows.angles.value());
  size.plain((rows.angleChars + rows.angles * angle).value());
  size.text(kTextDihedralsHead);
  size.text("\n", rows.dihedrals.value());
  size.plain((rows.dihedralChars + rows.dihedrals * dihedral).value());
  return size.bytes();
}

}  // namespace tessaline
