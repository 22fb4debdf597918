#include "formats/tables/measure_tables.h"

#include <string>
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

// A row: its atoms' fields, each copied whole, then the measure and the
// line end.
constexpr std::size_t RowRoom(std::size_t atoms) { return atoms * AtomFields::kMaxBytes + kCsvRealRoom + 2; }

Status WriteBonds(const OutputContext& c, textio::ByteSink& sink) {
  const Molecule& m = c.molecule;
  const AtomFields atoms(m);
  CsvWriter out(sink);
  out.header(BondsHeader());
  ForEachBond(m, [&](AtomIndex first, AtomIndex second) {
    char* p = out.begin_row(RowRoom(2));
    p = atoms.copy(p, first);
    p = atoms.copy(p, second);
    out.end_row(CsvReal(p, Distance(m[first], m[second])));
  });
  return out.status();
}

Status WriteAngles(const OutputContext& c, textio::ByteSink& sink) {
  const Molecule& m = c.molecule;
  const AtomFields atoms(m);
  CsvWriter out(sink);
  out.header(AnglesHeader());
  ForEachBondAngle(m, [&](AtomIndex ray1, AtomIndex vertex, AtomIndex ray2) {
    char* p = out.begin_row(RowRoom(3));
    p = atoms.copy(p, ray1);
    p = atoms.copy(p, vertex);
    p = atoms.copy(p, ray2);
    out.end_row(CsvReal(p, AngleDegreesFloat(m[ray1], m[vertex], m[ray2])));
  });
  return out.status();
}

Status WriteTorsions(const OutputContext& c, textio::ByteSink& sink) {
  const Molecule& m = c.molecule;
  const AtomFields atoms(m);
  CsvWriter out(sink);
  out.header(TorsionsHeader());
  ForEachDihedral(m, [&](AtomIndex end1, AtomIndex central1, AtomIndex central2, AtomIndex end2) {
    char* p = out.begin_row(RowRoom(4));
    p = atoms.copy(p, end1);
    p = atoms.copy(p, central1);
    p = atoms.copy(p, central2);
    p = atoms.copy(p, end2);
    out.end_row(CsvReal(p, TorsionDegreesFloat(m[end1], m[central1], m[central2], m[end2])));
  });
  return out.status();
}

// Rows are combinatorial in the bonds, so their bytes are counted from the
// bond lists: every atom's fields exactly, every measure at its longest.
TableRowCounts Rows(const Molecule& m) {
  const AtomFields atoms(m);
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
  const TableRowCounts rows = Rows(c.molecule);
  return Bound(BondsHeader(), rows.bonds, rows.bondChars);
}
std::uint64_t AnglesSize(const OutputContext& c) {
  const TableRowCounts rows = Rows(c.molecule);
  return Bound(AnglesHeader(), rows.angles, rows.angleChars);
}
std::uint64_t TorsionsSize(const OutputContext& c) {
  const TableRowCounts rows = Rows(c.molecule);
  return Bound(TorsionsHeader(), rows.dihedrals, rows.dihedralChars);
}

}  // namespace

const OutputFormat kBondsTableFormat{"bonds", "bonds.csv", "the bonds table", false, false, true, BondsSize, WriteBonds};
const OutputFormat kAnglesTableFormat{"angles", "angles.csv", "the angles table", false, false, true, AnglesSize,
                                      WriteAngles};
const OutputFormat kTorsionsTableFormat{"torsions", "torsions.csv", "the torsions table", false, false, true,
                                        TorsionsSize, WriteTorsions};

}  // namespace tessaline
