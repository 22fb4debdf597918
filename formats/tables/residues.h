// The residues of a molecule as the tables see them: runs of atoms in serial
// order that share the residue columns (name, chain, number, insertion
// code), and their atoms found by name.
#pragma once
#include <string_view>
#include <vector>

#include "molecule/molecule.h"

namespace tessaline {

struct Residue {
  AtomIndex first;  // atoms first .. past - 1
  AtomIndex past;
};

std::vector<Residue> ResiduesOf(const Molecule& molecule);

// The one atom of residue r named name (trimmed, as "CA"). None (-1) when
// the residue has no such atom, or more than one, or it has an alternate
// location: a measure from it could be the wrong one.
AtomIndex UniqueAtom(const Molecule& m, const Residue& r, std::string_view name);

// Its trimmed residue name is one of the twenty standard amino acids.
bool StandardAminoAcid(const Molecule& m, const Residue& r);

// The residue has atoms named N, CA and C (whatever their alternate
// locations): a residue of a protein chain.
bool HasBackbone(const Molecule& m, const Residue& r);

// Whether b follows a in one chain with a peptide bond between them: same
// chain columns, both with a backbone, and a's C within kPeptideLinkLength
// of b's N (a longer gap is a chain break).
inline constexpr double kPeptideLinkLength = 2.0;
bool PeptideLinked(const Molecule& m, const Residue& a, const Residue& b);

}  // namespace tessaline
