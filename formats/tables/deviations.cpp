#include "formats/tables/deviations.h"

#include <array>
#include <cmath>
#include <string>

#include "formats/tables/csv_writer.h"
#include "formats/tables/ideal_geometry.h"
#include "formats/tables/measures.h"
#include "formats/tables/residues.h"

namespace tessaline {

namespace {

// An entry of the library as it applies to one amino acid, its atoms given
// as a residue (-1, 0, +1) and a place in Plan::names, and the fields of
// its rows that do not change.
struct Scored {
  bool angle;
  double ideal, sigma;
  int count;
  int residue[3];
  int name[3];
  std::string kind;    // "bond," or "angle,"
  std::string label;   // "N-CA,"
  std::string values;  // ideal and sigma: "1.456,0.015,"
};

// The library resolved once: the atom names it measures from, and for each
// of the twenty amino acids its entries in order.
struct Plan {
  std::vector<AtomName> names;
  std::array<std::vector<Scored>, 20> scored;
};

const Plan& ThePlan() {
  static const Plan plan = [] {
    Plan p;
    const IdealLibrary& library = IdealGeometry();
    for (std::size_t a = 0; a < 20; ++a) {
      for (const IdealEntry& entry : library.For(kAminoAcids[a])) {
        Scored s{entry.angle, *entry.ideal, entry.sigma, static_cast<int>(entry.atoms.size()), {0, 0, 0}, {0, 0, 0},
                 {}, {}, {}};
        for (int k = 0; k < s.count; ++k) {
          const IdealAtom& atom = entry.atoms[static_cast<std::size_t>(k)];
          const AtomName name = NameOf(atom.name);
          std::size_t at = 0;
          while (at < p.names.size() && p.names[at] != name) ++at;
          if (at == p.names.size()) p.names.push_back(name);
          s.residue[k] = atom.residue;
          s.name[k] = static_cast<int>(at);
        }
        s.kind = entry.angle ? "angle," : "bond,";
        AppendField(s.label, entry.label);
        AppendReal(s.values, *entry.ideal);
        AppendReal(s.values, entry.sigma);
        p.scored[a].push_back(std::move(s));
      }
    }
    return p;
  }();
  return plan;
}

struct Deviation {
  const Residue* residue;
  const Scored* scored;
  AtomIndex atoms[3];
  double value;
  double z;
};

// visit(const Deviation&) for every entry of the library whose atoms the
// structure has, residue by residue in serial order. Each residue's atoms
// are found once, by the names the library measures from.
template <typename Visit>
void ForEachDeviation(const Molecule& m, Visit&& visit) {
  const Plan& plan = ThePlan();
  const std::size_t names = plan.names.size();
  const std::vector<Residue> residues = ResiduesOf(m);
  const std::vector<ResidueLink> links = LinksOf(m, residues);
  std::vector<AtomIndex> atoms(residues.size() * names);
  for (std::size_t k = 0; k < residues.size(); ++k)
    UniqueAtoms(m, residues[k], plan.names.data(), names, atoms.data() + k * names);
  for (std::size_t k = 0; k < residues.size(); ++k) {
    const int acid = AminoAcidOf(m, residues[k]);
    if (acid < 0) continue;
    // The residues before and after, where linked; else none.
    const AtomIndex* around[3] = {k > 0 && links[k - 1].linkedToNext ? atoms.data() + (k - 1) * names : nullptr,
                                  atoms.data() + k * names,
                                  links[k].linkedToNext ? atoms.data() + (k + 1) * names : nullptr};
    for (const Scored& s : plan.scored[static_cast<std::size_t>(acid)]) {
      Deviation d{&residues[k], &s, {-1, -1, -1}, 0, 0};
      bool found = true;
      for (int a = 0; a < s.count && found; ++a) {
        const AtomIndex* in = around[s.residue[a] + 1];
        d.atoms[a] = in != nullptr ? in[s.name[a]] : -1;
        found = d.atoms[a] >= 0;
      }
      if (!found) continue;
      d.value = s.angle ? AngleDegrees(m[d.atoms[0]], m[d.atoms[1]], m[d.atoms[2]])
                        : Distance(m[d.atoms[0]], m[d.atoms[1]]);
      if (std::isnan(d.value)) continue;
      d.z = (d.value - s.ideal) / s.sigma;
      visit(d);
    }
  }
}

Status WriteDeviations(const OutputContext& c, textio::ByteSink& sink) {
  if (Status library = IdealGeometryStatus(); !library.ok()) return library;
  const Molecule& m = c.molecule;
  CsvWriter out(sink);
  out.header("kind,chain,seq,icode,residue,atoms,serial_1,serial_2,serial_3,value,ideal,sigma,z,outlier");
  // The residue's fields, formatted at its first row.
  std::string residue;
  const Residue* formatted = nullptr;
  ForEachDeviation(m, [&](const Deviation& d) {
    if (d.residue != formatted) {
      const AtomIdentity& id = m[d.residue->first].id;
      residue.clear();
      AppendField(residue, Trimmed(id.chain, 2));
      if (const auto seq = ResidueNumber(id)) residue += std::to_string(*seq);
      residue += ',';
      AppendField(residue, Trimmed(&id.insertionCode, 1));
      AppendField(residue, Trimmed(id.residueName, 3));
      formatted = d.residue;
    }
    const Scored& s = *d.scored;
    char* p = out.begin_row(s.kind.size() + residue.size() + s.label.size() + s.values.size() +
                            6 * textio::kMaxNumberChars + 16);
    p = CsvCopy(p, s.kind);
    p = CsvCopy(p, residue);
    p = CsvCopy(p, s.label);
    for (AtomIndex a : d.atoms) {
      if (a >= 0) p = CsvInteger(p, m[a].serial);
      *p++ = ',';
    }
    p = CsvReal(p, d.value);
    *p++ = ',';
    p = CsvCopy(p, s.values);
    p = CsvReal(p, d.z);
    out.end_row(CsvCopy(p, std::fabs(d.z) > kOutlierZ ? ",true" : ",false"));
  });
  return out.status();
}

Status WriteRmsz(const OutputContext& c, textio::ByteSink& sink) {
  if (Status library = IdealGeometryStatus(); !library.ok()) return library;
  struct Sum {
    std::uint64_t count = 0, outliers = 0;
    double squares = 0;
  } sums[2];
  ForEachDeviation(c.molecule, [&](const Deviation& d) {
    Sum& s = sums[d.scored->angle ? 1 : 0];
    ++s.count;
    s.outliers += std::fabs(d.z) > kOutlierZ;
    s.squares += d.z * d.z;
  });
  CsvWriter out(sink);
  out.header("bonds,bond_rmsz,bond_outliers,angles,angle_rmsz,angle_outliers");
  char* p = out.begin_row(6 * textio::kMaxNumberChars + 8);
  for (const Sum& s : sums) {
    p = CsvInteger(p, static_cast<std::int64_t>(s.count));
    *p++ = ',';
    if (s.count > 0) p = CsvReal(p, std::sqrt(s.squares / static_cast<double>(s.count)));
    *p++ = ',';
    p = CsvInteger(p, static_cast<std::int64_t>(s.outliers));
    if (&s == &sums[0]) *p++ = ',';
  }
  out.end_row(p);
  return out.status();
}

}  // namespace

// Linear in the atoms, so the sizes are the writers' own, counted.
const OutputFormat kDeviationsFormat{"deviations", "deviations.csv", "the deviations table", false, false, true,
                                     nullptr, WriteDeviations};
const OutputFormat kRmszFormat{"rmsz", "rmsz.csv", "the RMSZ table", false, false, true, nullptr, WriteRmsz};

}  // namespace tessaline
