// The residues of a molecule as the tables see them: runs of atoms in serial
// order that share the residue columns (name, chain, number, insertion
// code), their atoms found by name, and how they chain.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "formats/output_format.h"
#include "molecule/molecule.h"

namespace tessaline {

struct Residue {
  AtomIndex first;  // atoms first .. past - 1
  AtomIndex past;
};

// A trimmed atom name ("CA") as one number, so that an atom is matched
// against several names at once: the bytes, then the length above them
// ("C" and "C\0" differ). Longer than an atom name's four columns: a
// number that no atom has.
using AtomName = std::uint64_t;
constexpr AtomName NameOf(std::string_view trimmed) {
  if (trimmed.size() > 4) return ~AtomName{0};
  AtomName name = static_cast<AtomName>(trimmed.size()) << 32;
  for (std::size_t i = 0; i < trimmed.size(); ++i)
    name |= static_cast<AtomName>(static_cast<unsigned char>(trimmed[i])) << (8 * i);
  return name;
}

// The twenty standard amino acids, and which of them a residue is (its
// trimmed name), or -1.
inline constexpr const char* kAminoAcids[20] = {"ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU",
                                                "GLY", "HIS", "ILE", "LEU", "LYS", "MET", "PHE",
                                                "PRO", "SER", "THR", "TRP", "TYR", "VAL"};
int AminoAcidOf(const Molecule& m, const Residue& r);

// The residues and what the tables look up in them, found in one pass over
// the atoms:
//   backbone: the residue has atoms named N, CA and C (whatever their
//     alternate locations), a residue of a protein chain;
//   linkedToNext: the next residue follows it in one chain with a peptide
//     bond: same chain columns, both with a backbone, and this one's C
//     within kPeptideLinkLength of the next one's N (a longer gap is a
//     chain break);
//   atoms: for each name the residue is asked for, the one atom so named;
//     none (-1) when it has no such atom, or more than one, or one with an
//     alternate location: a measure from it could be the wrong one.
inline constexpr double kPeptideLinkLength = 2.0;
struct ResidueLink {
  bool backbone = false;
  bool linkedToNext = false;
};
struct Residues {
  std::vector<Residue> residues;
  std::vector<ResidueLink> links;
  std::size_t names = 0;         // asked for in each residue
  std::vector<AtomIndex> atoms;  // names for each residue
  std::size_t size() const { return residues.size(); }
  const AtomIndex* atoms_of(std::size_t k) const { return atoms.data() + k * names; }
};

// namesOf(const Atom& first) gives the `names` names to find in the
// residue that starts with that atom.
class ResidueNames {
 public:
  virtual ~ResidueNames() = default;
  virtual const AtomName* of(const Atom& first) const = 0;
};
Residues ResiduesOf(const Molecule& m, std::size_t names, const ResidueNames& namesOf);

// The side-chain torsions by residue: the fourth atom of chi1 to chi4
// after N, CA, CB (IUPAC-IUB 1970), each chi going one atom further
// along the chain: chi1 N-CA-CB-X1, chi2 CA-CB-X1-X2, chi3 CB-X1-X2-X3,
// chi4 X1-X2-X3-X4.
struct SideChain {
  const char* residue;
  const char* atoms[4];  // X1 .. X4, nullptr past the last chi
};
const SideChain* SideChainOf(const Molecule& m, const Residue& r);

// What the residue torsions and the deviations tables look up in each
// residue, by place: the main chain's atoms and CB, then its side chain's
// X1 to X4 (a side chain's missing atoms are a name no atom has). Made once
// for both where the outputs of a conversion share (OutputShare).
enum TableSlot { kSlotN, kSlotCA, kSlotC, kSlotO, kSlotCB, kSlotX1, kTableSlots = kSlotX1 + 4 };
std::shared_ptr<const Residues> TableResidues(const OutputContext& c);

}  // namespace tessaline
