// The molecule of one input: its atoms in serial order and the bonds between
// them. Plain data, built once per read by MoleculeBuilder and only read
// after that; the writers take it together with their own options.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "molecule/element.h"

namespace tessaline {

// The columns of an atom record that name the atom, as read (blank-padded,
// nothing trimmed): what the tables print beside a serial, and what the
// residue measures find atoms by. One byte each, so an atom grows by 16.
struct AtomIdentity {
  char name[4] = {' ', ' ', ' ', ' '};      // columns 13-16
  char altLoc = ' ';                         // 17
  char residueName[3] = {' ', ' ', ' '};     // 18-20
  char chain[2] = {' ', ' '};                // 21-22 (21 holds the first of a two-character chain)
  char residueNumber[4] = {' ', ' ', ' ', ' '};  // 23-26, decimal or hybrid-36
  char insertionCode = ' ';                  // 27
  bool hetero = false;                       // a HETATM record

  // Atoms of one residue share these columns (18-27).
  bool SameResidue(const AtomIdentity& other) const;
};
static_assert(sizeof(AtomIdentity) == 16);

// The text of a field without its leading and trailing blanks.
std::string_view Trimmed(const char* field, std::size_t width);

// The residue number of columns 23-26: decimal with an optional sign, or
// hybrid-36 past 9999 ("A000" is 10000); nothing when blank or neither.
std::optional<std::int32_t> ResidueNumber(const AtomIdentity& identity);

struct Atom {
  std::int32_t serial = 0;
  // The two element columns as read (the first blanked when it is a digit);
  // atom descriptions quote them.
  char symbol[2] = {' ', ' '};
  Element element = Element::kNone;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  Color color;
  AtomIdentity id;
};

// Positions in atoms(): the writers walk atoms and bonds by index, which is
// serial order.
using AtomIndex = std::int32_t;

class Molecule {
 public:
  // The bonded atoms of one atom, ascending.
  struct Neighbours {
    const AtomIndex* first;
    const AtomIndex* past;
    const AtomIndex* begin() const { return first; }
    const AtomIndex* end() const { return past; }
    std::size_t size() const { return static_cast<std::size_t>(past - first); }
  };

  Molecule() = default;

  // One atom per serial, in ascending serial order.
  const std::vector<Atom>& atoms() const { return atoms_; }
  std::size_t size() const { return atoms_.size(); }
  bool empty() const { return atoms_.empty(); }
  const Atom& operator[](AtomIndex i) const { return atoms_[static_cast<std::size_t>(i)]; }

  Neighbours neighbours(AtomIndex i) const {
    const auto at = static_cast<std::size_t>(i);
    return {bonded_.data() + offsets_[at], bonded_.data() + offsets_[at + 1]};
  }
  // Each bond once.
  std::size_t bond_count() const { return bonded_.size() / 2; }

  // The largest serial; 0 without atoms.
  std::int32_t highest_serial() const { return atoms_.empty() ? 0 : atoms_.back().serial; }

 private:
  friend class MoleculeBuilder;
  std::vector<Atom> atoms_;
  // Neighbours of atom i: bonded_[offsets_[i]] up to bonded_[offsets_[i + 1]].
  std::vector<std::int32_t> offsets_{0};
  std::vector<AtomIndex> bonded_;
};

}  // namespace tessaline
