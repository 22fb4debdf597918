#include "formats/tables/residue_torsions.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "formats/tables/csv_writer.h"
#include "formats/tables/measures.h"
#include "formats/tables/residues.h"

namespace tessaline {

namespace {

// The side-chain torsions by residue: the fourth atom of chi1 to chi4
// after N, CA, CB (IUPAC-IUB 1970), each chi going one atom further
// along the chain: chi1 N-CA-CB-X1, chi2 CA-CB-X1-X2, chi3 CB-X1-X2-X3,
// chi4 X1-X2-X3-X4.
struct SideChain {
  const char* residue;
  const char* atoms[4];  // X1 .. X4, nullptr past the last chi
};

constexpr SideChain kSideChains[] = {
    {"ARG", {"CG", "CD", "NE", "CZ"}},      {"ASN", {"CG", "OD1", nullptr, nullptr}},
    {"ASP", {"CG", "OD1", nullptr, nullptr}}, {"CYS", {"SG", nullptr, nullptr, nullptr}},
    {"GLN", {"CG", "CD", "OE1", nullptr}},  {"GLU", {"CG", "CD", "OE1", nullptr}},
    {"HIS", {"CG", "ND1", nullptr, nullptr}}, {"ILE", {"CG1", "CD1", nullptr, nullptr}},
    {"LEU", {"CG", "CD1", nullptr, nullptr}}, {"LYS", {"CG", "CD", "CE", "NZ"}},
    {"MET", {"CG", "SD", "CE", nullptr}},   {"PHE", {"CG", "CD1", nullptr, nullptr}},
    {"PRO", {"CG", "CD", nullptr, nullptr}}, {"SER", {"OG", nullptr, nullptr, nullptr}},
    {"THR", {"OG1", nullptr, nullptr, nullptr}}, {"TRP", {"CG", "CD1", nullptr, nullptr}},
    {"TYR", {"CG", "CD1", nullptr, nullptr}}, {"VAL", {"CG1", nullptr, nullptr, nullptr}},
};

const SideChain* SideChainOf(const Molecule& m, const Residue& r) {
  for (const SideChain& s : kSideChains)
    if (std::memcmp(m[r.first].id.residueName, s.residue, 3) == 0) return &s;
  return nullptr;
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

double Torsion(const Molecule& m, AtomIndex a, AtomIndex b, AtomIndex c, AtomIndex d) {
  if (a < 0 || b < 0 || c < 0 || d < 0) return kNone;
  return TorsionDegrees(m[a], m[b], m[c], m[d]);
}

constexpr const char* kHeader = "chain,seq,icode,residue,phi,psi,omega,peptide,chi1,chi2,chi3,chi4";

Status Write(const OutputContext& c, textio::ByteSink& sink) {
  const Molecule& m = c.molecule;
  const std::vector<Residue> residues = ResiduesOf(m);
  CsvWriter out(sink);
  out.header(std::string(kHeader));
  for (std::size_t k = 0; k < residues.size(); ++k) {
    const Residue& r = residues[k];
    if (!HasBackbone(m, r)) continue;
    const Residue* previous = k > 0 && PeptideLinked(m, residues[k - 1], r) ? &residues[k - 1] : nullptr;
    const Residue* next = k + 1 < residues.size() && PeptideLinked(m, r, residues[k + 1]) ? &residues[k + 1] : nullptr;
    const AtomIndex n = UniqueAtom(m, r, "N"), ca = UniqueAtom(m, r, "CA"), cc = UniqueAtom(m, r, "C");
    const double phi = previous ? Torsion(m, UniqueAtom(m, *previous, "C"), n, ca, cc) : kNone;
    double psi = kNone, omega = kNone;
    if (next) {
      const AtomIndex nextN = UniqueAtom(m, *next, "N");
      psi = Torsion(m, n, ca, cc, nextN);
      omega = Torsion(m, ca, cc, nextN, UniqueAtom(m, *next, "CA"));
    }
    const AtomIdentity& id = m[r.first].id;
    out.text(Trimmed(id.chain, 2));
    if (const auto seq = ResidueNumber(id)) out.integer(*seq);
    else out.empty();
    out.text(Trimmed(&id.insertionCode, 1));
    out.text(Trimmed(id.residueName, 3));
    out.real(phi);
    out.real(psi);
    out.real(omega);
    if (std::isnan(omega)) out.empty();
    else out.text(std::fabs(omega) < 90.0 ? "cis" : "trans");
    const SideChain* side = SideChainOf(m, r);
    AtomIndex chain[6] = {n, ca, UniqueAtom(m, r, "CB"), -1, -1, -1};
    for (int chi = 0; chi < 4; ++chi) {
      const char* atom = side ? side->atoms[chi] : nullptr;
      if (atom == nullptr) {
        out.empty();
        continue;
      }
      if (chi < 3) chain[chi + 3] = UniqueAtom(m, r, atom);
      const AtomIndex last = chi < 3 ? chain[chi + 3] : UniqueAtom(m, r, atom);
      out.real(Torsion(m, chain[chi], chain[chi + 1], chain[chi + 2], last));
    }
    out.end_row();
  }
  return out.status();
}

}  // namespace

// Linear in the atoms, so the size is the writer's own, counted.
const OutputFormat kResidueTorsionsFormat{"residues", "residues.csv", "the residue torsions table", false, false,
                                          true, nullptr, Write};

}  // namespace tessaline
