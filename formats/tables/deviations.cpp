#include "formats/tables/deviations.h"

#include <cmath>
#include <map>
#include <string>

#include "formats/tables/csv_writer.h"
#include "formats/tables/ideal_geometry.h"
#include "formats/tables/measures.h"
#include "formats/tables/residues.h"

namespace tessaline {

namespace {

struct Deviation {
  const Residue* residue;
  const IdealEntry* entry;
  AtomIndex atoms[3];
  double value;
  double z;
};

// visit(const Deviation&) for every entry of the library whose atoms the
// structure has, residue by residue in serial order.
template <typename Visit>
void ForEachDeviation(const Molecule& m, Visit&& visit) {
  const IdealLibrary& library = IdealGeometry();
  std::map<std::string, std::vector<IdealEntry>, std::less<>> byName;
  const std::vector<Residue> residues = ResiduesOf(m);
  for (std::size_t k = 0; k < residues.size(); ++k) {
    const Residue& r = residues[k];
    if (!StandardAminoAcid(m, r)) continue;
    const std::string name(Trimmed(m[r.first].id.residueName, 3));
    auto at = byName.find(name);
    if (at == byName.end()) at = byName.emplace(name, library.For(name)).first;
    const Residue* previous = k > 0 && PeptideLinked(m, residues[k - 1], r) ? &residues[k - 1] : nullptr;
    const Residue* next = k + 1 < residues.size() && PeptideLinked(m, r, residues[k + 1]) ? &residues[k + 1] : nullptr;
    for (const IdealEntry& entry : at->second) {
      Deviation d{&r, &entry, {-1, -1, -1}, 0, 0};
      bool found = true;
      for (std::size_t a = 0; a < entry.atoms.size() && found; ++a) {
        const IdealAtom& atom = entry.atoms[a];
        const Residue* in = atom.residue < 0 ? previous : atom.residue > 0 ? next : &r;
        d.atoms[a] = in != nullptr ? UniqueAtom(m, *in, atom.name) : -1;
        found = d.atoms[a] >= 0;
      }
      if (!found) continue;
      d.value = entry.angle ? AngleDegrees(m[d.atoms[0]], m[d.atoms[1]], m[d.atoms[2]])
                            : Distance(m[d.atoms[0]], m[d.atoms[1]]);
      if (std::isnan(d.value)) continue;
      d.z = (d.value - *entry.ideal) / entry.sigma;
      visit(d);
    }
  }
}

Status WriteDeviations(const OutputContext& c, textio::ByteSink& sink) {
  if (Status library = IdealGeometryStatus(); !library.ok()) return library;
  const Molecule& m = c.molecule;
  CsvWriter out(sink);
  out.header(std::string("kind,chain,seq,icode,residue,atoms,serial_1,serial_2,serial_3,value,ideal,sigma,z,outlier"));
  ForEachDeviation(m, [&](const Deviation& d) {
    const AtomIdentity& id = m[d.residue->first].id;
    out.text(d.entry->angle ? "angle" : "bond");
    out.text(Trimmed(id.chain, 2));
    if (const auto seq = ResidueNumber(id)) out.integer(*seq);
    else out.empty();
    out.text(Trimmed(&id.insertionCode, 1));
    out.text(Trimmed(id.residueName, 3));
    out.text(d.entry->label);
    for (AtomIndex a : d.atoms) {
      if (a >= 0) out.integer(m[a].serial);
      else out.empty();
    }
    out.real(d.value);
    out.real(*d.entry->ideal);
    out.real(d.entry->sigma);
    out.real(d.z);
    out.text(std::fabs(d.z) > kOutlierZ ? "true" : "false");
    out.end_row();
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
    Sum& s = sums[d.entry->angle ? 1 : 0];
    ++s.count;
    s.outliers += std::fabs(d.z) > kOutlierZ;
    s.squares += d.z * d.z;
  });
  CsvWriter out(sink);
  out.header(std::string("bonds,bond_rmsz,bond_outliers,angles,angle_rmsz,angle_outliers"));
  for (const Sum& s : sums) {
    out.integer(static_cast<std::int64_t>(s.count));
    if (s.count > 0) out.real(std::sqrt(s.squares / static_cast<double>(s.count)));
    else out.empty();
    out.integer(static_cast<std::int64_t>(s.outliers));
  }
  out.end_row();
  return out.status();
}

}  // namespace

// Linear in the atoms, so the sizes are the writers' own, counted.
const OutputFormat kDeviationsFormat{"deviations", "deviations.csv", "the deviations table", false, false, true,
                                     nullptr, WriteDeviations};
const OutputFormat kRmszFormat{"rmsz", "rmsz.csv", "the RMSZ table", false, false, true, nullptr, WriteRmsz};

}  // namespace tessaline
