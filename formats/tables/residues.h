// The residues of a molecule as the tables see them: runs of atoms in serial
// order that share the residue columns (name, chain, number, insertion
// code), their atoms found by name, and how they chain.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "molecule/molecule.h"

namespace tessaline {

struct Residue {
  AtomIndex first;  // atoms first .. past - 1
  AtomIndex past;
};

std::vector<Residue> ResiduesOf(const Molecule& molecule);

// A trimmed atom name ("CA") as one number, so that a residue's atoms are
// matched against several names in one pass. Longer than an atom name's
// four columns: a number that no atom has.
// The bytes, then the length above them: "C" and "C\0" differ.
using AtomName = std::uint64_t;
constexpr AtomName NameOf(std::string_view trimmed) {
  if (trimmed.size() > 4) return ~AtomName{0};
  AtomName name = static_cast<AtomName>(trimmed.size()) << 32;
  for (std::size_t i = 0; i < trimmed.size(); ++i)
    name |= static_cast<AtomName>(static_cast<unsigned char>(trimmed[i])) << (8 * i);
  return name;
}

// For each of names[0 .. count - 1] the one atom of residue r so named, in
// found[]. None (-1) when the residue has no such atom, or more than one,
// or it has an alternate location: a measure from it could be the wrong one.
void UniqueAtoms(const Molecule& m, const Residue& r, const AtomName* names, std::size_t count, AtomIndex* found);

// The twenty standard amino acids, and which of them a residue is (its
// trimmed name), or -1.
inline constexpr const char* kAminoAcids[20] = {"ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU",
                                                "GLY", "HIS", "ILE", "LEU", "LYS", "MET", "PHE",
                                                "PRO", "SER", "THR", "TRP", "TYR", "VAL"};
int AminoAcidOf(const Molecule& m, const Residue& r);

// How the residues chain, found in one pass over the atoms. backbone: the
// residue has atoms named N, CA and C (whatever their alternate locations),
// a residue of a protein chain. linkedToNext: the next residue follows it
// in one chain with a peptide bond: same chain columns, both with a
// backbone, and this one's C within kPeptideLinkLength of the next one's N
// (a longer gap is a chain break).
inline constexpr double kPeptideLinkLength = 2.0;
struct ResidueLink {
  bool backbone = false;
  bool linkedToNext = false;
};
std::vector<ResidueLink> LinksOf(const Molecule& m, const std::vector<Residue>& residues);

}  // namespace tessaline
