#include "formats/tables/residues.h"

#include <algorithm>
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

// Trimmed(), inline: one call per atom of every residue.
AtomName NameOfAtom(const Atom& atom) {
  const char* name = atom.id.name;
  std::size_t first = 0, past = 4;
  while (first < past && name[first] == ' ') ++first;
  while (past > first && name[past - 1] == ' ') --past;
  return NameOf(std::string_view(name + first, past - first));
}

}  // namespace

void UniqueAtoms(const Molecule& m, const Residue& r, const AtomName* names, std::size_t count, AtomIndex* found) {
  constexpr AtomIndex kSeveral = -2;
  for (std::size_t k = 0; k < count; ++k) found[k] = -1;
  for (AtomIndex i = r.first; i < r.past; ++i) {
    const AtomName name = NameOfAtom(m[i]);
    for (std::size_t k = 0; k < count; ++k)
      if (name == names[k]) found[k] = found[k] == -1 && m[i].id.altLoc == ' ' ? i : kSeveral;
  }
  for (std::size_t k = 0; k < count; ++k)
    if (found[k] == kSeveral) found[k] = -1;
}

int AminoAcidOf(const Molecule& m, const Residue& r) {
  const char* name = m[r.first].id.residueName;
  for (int k = 0; k < 20; ++k)
    if (std::memcmp(name, kAminoAcids[k], 3) == 0) return k;
  return -1;
}

std::vector<ResidueLink> LinksOf(const Molecule& m, const std::vector<Residue>& residues) {
  constexpr AtomName kN = NameOf("N"), kCA = NameOf("CA"), kC = NameOf("C");
  // Any C of a residue near any N of the next: with alternate locations,
  // each may be several. A few of each are tried, so that a residue of
  // thousands of atoms named alike costs no more than a pass over it.
  constexpr int kTried = 8;
  AtomIndex carbons[kTried], nitrogens[kTried], previousCarbons[kTried];
  int previousCount = 0;
  std::vector<ResidueLink> links(residues.size());
  for (std::size_t k = 0; k < residues.size(); ++k) {
    const Residue& r = residues[k];
    bool n = false, ca = false, c = false;
    int nc = 0, nn = 0;
    for (AtomIndex i = r.first; i < r.past; ++i) {
      const AtomName name = NameOfAtom(m[i]);
      if (name == kN) {
        n = true;
        if (nn < kTried) nitrogens[nn++] = i;
      } else if (name == kCA) {
        ca = true;
      } else if (name == kC) {
        c = true;
        if (nc < kTried) carbons[nc++] = i;
      }
    }
    links[k].backbone = n && ca && c;
    if (k > 0 && links[k - 1].backbone && links[k].backbone &&
        std::memcmp(m[residues[k - 1].first].id.chain, m[r.first].id.chain, 2) == 0) {
      bool near = false;
      for (int a = 0; a < previousCount && !near; ++a)
        for (int b = 0; b < nn && !near; ++b)
          near = Distance(m[previousCarbons[a]], m[nitrogens[b]]) <= kPeptideLinkLength;
      links[k - 1].linkedToNext = near;
    }
    std::copy(carbons, carbons + nc, previousCarbons);
    previousCount = nc;
  }
  return links;
}

}  // namespace tessaline
