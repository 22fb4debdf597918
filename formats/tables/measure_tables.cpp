#include "formats/tables/measure_tables.h"

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "formats/report/enumerations.h"
#include "formats/report/report_size.h"
#include "formats/tables/csv_writer.h"
#include "formats/tables/measures.h"

namespace tessaline {

namespace {

std::string Header(int atoms, std::string_view measure) {
  std::string header;
  for (int k = 1; k <= atoms; ++k) header += AtomColumns("_" + std::to_string(k)) + ",";
  return header.append(measure);
}

const std::string& BondsHeader() {
  static const std::string header = Header(2, "length");
  return header;
}
const std::string& AnglesHeader() {
  static const std::string header = Header(3, "angle");
  return header;
}
const std::string& TorsionsHeader() {
  static const std::string header = Header(4, "torsion");
  return header;
}

// Rows of N atoms and their measure, in batches, each step of a batch in a
// loop of its own: the measures' terms from the coordinates (a length, or
// atan2's arguments), their values, the values' text into a slot for each
// row, then the rows put together. Each loop is short, and no step of it
// waits on the step before for the row before: the processor overlaps many
// rows, where rows written one by one would wait for each measure's
// arithmetic and then its text to know where the next row starts. Measure
// gives terms(atoms) and value(terms).
template <std::size_t N, typename Measure>
class MeasureRows {
 public:
  using Atoms = std::array<AtomIndex, N>;
  MeasureRows(CsvWriter& out, const AtomFields& atoms, Measure measure)
      : out_(out), atoms_(atoms), measure_(measure) {}

  void add(const Atoms& atoms) {
    rows_[count_++] = atoms;
    if (count_ == kBatch) drain();
  }
  void finish() { drain(); }

 private:
  static constexpr std::size_t kBatch = 128;
  // A measure's text is at most kMaxRealBytes: moved as 16 bytes.
  static constexpr std::size_t kRowRoom = N * AtomFields::kMaxBytes + 16 + 2;
  static_assert(kMaxRealBytes <= 16, "a measure's text is moved as 16 bytes");
  using Terms = decltype(std::declval<Measure>().terms(std::declval<Atoms>()));

  void drain() {
    for (std::size_t i = 0; i < count_; ++i) terms_[i] = measure_.terms(rows_[i]);
    for (std::size_t i = 0; i < count_; ++i) values_[i] = measure_.value(terms_[i]);
    for (std::size_t i = 0; i < count_; ++i)
      sizes_[i] = static_cast<unsigned char>(CsvReal(texts_[i], values_[i]) - texts_[i]);
    char* p = out_.reserve(count_ * kRowRoom);
    for (std::size_t i = 0; i < count_; ++i) {
      for (AtomIndex atom : rows_[i]) p = atoms_.copy(p, atom);
      std::memcpy(p, texts_[i], 16);
      p = CsvEndRow(p + sizes_[i]);
    }
    out_.commit(p);
    count_ = 0;
  }

  CsvWriter& out_;
  const AtomFields& atoms_;
  Measure measure_;
  std::size_t count_ = 0;
  Atoms rows_[kBatch];
  Terms terms_[kBatch];
  float values_[kBatch];
  char texts_[kBatch][kCsvRealRoom];
  unsigned char sizes_[kBatch];
};

template <std::size_t N, typename Measure>
MeasureRows<N, Measure> MakeRows(CsvWriter& out, const AtomFields& atoms, Measure measure) {
  return MeasureRows<N, Measure>(out, atoms, measure);
}

// The atoms' fields: made once for the tables of one conversion and the
// size counts before them, where they share.
std::shared_ptr<const AtomFields> FieldsOf(const OutputContext& c) {
  const auto make = [&] { return std::make_shared<AtomFields>(c.molecule); };
  if (c.share == nullptr) return make();
  return c.share->get<AtomFields>(make);
}

struct Length {
  const Molecule& m;
  float terms(const std::array<AtomIndex, 2>& a) const { return static_cast<float>(Distance(m[a[0]], m[a[1]])); }
  float value(float length) const { return length; }
};
struct Angle {
  const Molecule& m;
  Turn terms(const std::array<AtomIndex, 3>& a) const { return AngleTurn(m[a[0]], m[a[1]], m[a[2]]); }
  float value(const Turn& t) const { return AngleFloat(t); }
};
struct Torsion {
  const Molecule& m;
  Turn terms(const std::array<AtomIndex, 4>& a) const { return TorsionTurn(m[a[0]], m[a[1]], m[a[2]], m[a[3]]); }
  float value(const Turn& t) const { return TorsionFloat(t); }
};

Status WriteBonds(const OutputContext& c, textio::ByteSink& sink) {
  const Molecule& m = c.molecule;
  const auto fields = FieldsOf(c);
  const AtomFields& atoms = *fields;
  CsvWriter out(sink);
  out.header(BondsHeader());
  auto rows = MakeRows<2>(out, atoms, Length{m});
  ForEachBond(m, [&](AtomIndex first, AtomIndex second) { rows.add({first, second}); });
  rows.finish();
  return out.status();
}

Status WriteAngles(const OutputContext& c, textio::ByteSink& sink) {
  const Molecule& m = c.molecule;
  const auto fields = FieldsOf(c);
  const AtomFields& atoms = *fields;
  CsvWriter out(sink);
  out.header(AnglesHeader());
  auto rows = MakeRows<3>(out, atoms, Angle{m});
  ForEachBondAngle(m, [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2) { rows.add({ray1, vertex, ray2}); });
  rows.finish();
  return out.status();
}

Status WriteTorsions(const OutputContext& c, textio::ByteSink& sink) {
  const Molecule& m = c.molecule;
  const auto fields = FieldsOf(c);
  const AtomFields& atoms = *fields;
  CsvWriter out(sink);
  out.header(TorsionsHeader());
  auto rows = MakeRows<4>(out, atoms, Torsion{m});
  ForEachDihedral(m, [&](AtomIndex end1, AtomIndex central1, AtomIndex central2, AtomIndex end2) {
    rows.add({end1, central1, central2, end2});
  });
  rows.finish();
  return out.status();
}

// Rows are combinatorial in the bonds, so their bytes are counted from the
// bond lists: every atom's fields exactly, every measure at its longest.
TableRowCounts Rows(const OutputContext& c) {
  const Molecule& m = c.molecule;
  const auto fields = FieldsOf(c);
  const AtomFields& atoms = *fields;
  std::vector<unsigned char> chars(m.size());
  for (std::size_t i = 0; i < chars.size(); ++i)
    chars[i] = static_cast<unsigned char>(atoms[static_cast<AtomIndex>(i)].size());
  return CountTableRows(m, std::move(chars));
}

// Header and line end, then for each row its atoms (each with its comma)
// and the measure.
std::uint64_t Bound(const std::string& header, textio::SatCount rows, textio::SatCount atomChars) {
  return (textio::SatCount(header.size() + 2) + rows * (kMaxRealBytes + 2) + atomChars).value();
}

std::uint64_t BondsSize(const OutputContext& c) {
  const TableRowCounts rows = Rows(c);
  return Bound(BondsHeader(), rows.bonds, rows.bondChars);
}
std::uint64_t AnglesSize(const OutputContext& c) {
  const TableRowCounts rows = Rows(c);
  return Bound(AnglesHeader(), rows.angles, rows.angleChars);
}
std::uint64_t TorsionsSize(const OutputContext& c) {
  const TableRowCounts rows = Rows(c);
  return Bound(TorsionsHeader(), rows.dihedrals, rows.dihedralChars);
}

}  // namespace

const OutputFormat kBondsTableFormat{"bonds", "bonds.csv", "the bonds table", false, false, true, BondsSize, WriteBonds};
const OutputFormat kAnglesTableFormat{"angles", "angles.csv", "the angles table", false, false, true, AnglesSize,
                                      WriteAngles};
const OutputFormat kTorsionsTableFormat{"torsions", "torsions.csv", "the torsions table", false, false, true,
                                        TorsionsSize, WriteTorsions};

}  // namespace tessaline
