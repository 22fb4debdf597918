#include "formats/tables/residues.h"

#include <cstring>

#include "formats/tables/measures.h"

namespace tessaline {

std::vector<Residue> ResiduesOf(const Molecule& m) {
  std::vector<Residue> residues;
  const auto n = static_cast<AtomIndex>(m.size());
  for (AtomIndex i = 0; i < n; ++i) {
    if (residues.empty() || !m[i].id.SameResidue(m[i - 1].id)) residues.push_back({i, i});
    residues.back().past = i + 1;
  }
  return residues;
}

namespace {

// Names are at most four characters; the columns may hold them from the
// first or the second.
bool Named(const Atom& atom, std::string_view name) {
  if (name.empty()) return Trimmed(atom.id.name, 4).empty();
  const char* c = atom.id.name;
  std::size_t from = c[0] == ' ' ? 1 : 0;
  if (c[from] != name[0]) return false;
  return Trimmed(c, 4) == name;
}

bool HasAtom(const Molecule& m, const Residue& r, std::string_view name) {
  for (AtomIndex i = r.first; i < r.past; ++i)
    if (Named(m[i], name)) return true;
  return false;
}

}  // namespace

AtomIndex UniqueAtom(const Molecule& m, const Residue& r, std::string_view name) {
  AtomIndex found = -1;
  for (AtomIndex i = r.first; i < r.past; ++i) {
    if (!Named(m[i], name)) continue;
    if (found >= 0 || m[i].id.altLoc != ' ') return -1;
    found = i;
  }
  return found;
}

bool StandardAminoAcid(const Molecule& m, const Residue& r) {
  static constexpr const char* kNames[] = {"ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "HIS", "ILE",
                                           "LEU", "LYS", "MET", "PHE", "PRO", "SER", "THR", "TRP", "TYR", "VAL"};
  const char* name = m[r.first].id.residueName;
  for (const char* standard : kNames)
    if (std::memcmp(name, standard, 3) == 0) return true;
  return false;
}

bool HasBackbone(const Molecule& m, const Residue& r) {
  return HasAtom(m, r, "N") && HasAtom(m, r, "CA") && HasAtom(m, r, "C");
}

bool PeptideLinked(const Molecule& m, const Residue& a, const Residue& b) {
  if (std::memcmp(m[a.first].id.chain, m[b.first].id.chain, 2) != 0) return false;
  if (!HasBackbone(m, a) || !HasBackbone(m, b)) return false;
  // Any C of a near any N of b: with alternate locations, each may be
  // several. A few of each are tried, so that a residue of thousands of
  // atoms named alike costs no more than a pass over it.
  constexpr int kTried = 8;
  AtomIndex carbons[kTried], nitrogens[kTried];
  int nc = 0, nn = 0;
  for (AtomIndex i = a.first; i < a.past && nc < kTried; ++i)
    if (Named(m[i], "C")) carbons[nc++] = i;
  for (AtomIndex i = b.first; i < b.past && nn < kTried; ++i)
    if (Named(m[i], "N")) nitrogens[nn++] = i;
  for (int c = 0; c < nc; ++c)
    for (int n = 0; n < nn; ++n)
      if (Distance(m[carbons[c]], m[nitrogens[n]]) <= kPeptideLinkLength) return true;
  return false;
}

}  // namespace tessaline
