// Turns what a reader finds in a file (atom records and bonds between
// serials, in file order) into a Molecule. Every read starts a new builder,
// so nothing of one file reaches the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "molecule/molecule.h"
#include "textio/status.h"

namespace tessaline {

class MoleculeBuilder {
 public:
  // A later atom with the same serial replaces the earlier one.
  void AddAtom(const Atom& atom);
  // In either order, any number of times. A bond is kept only between two
  // different serials that both name atoms of this molecule.
  void AddBond(std::int32_t serial1, std::int32_t serial2);

  // Every AddAtom so far, repeats included.
  std::size_t atom_records() const { return atomRecords_; }

  // More bonds than this is no molecule but a heap of atoms at one place.
  static constexpr std::size_t kMaxBonds = 100'000'000;

  // With maxBondLength, also bonds every two atoms closer than it (see
  // distance_bonds.h). Fails only when the distance rule finds more than
  // kMaxBonds bonds; molecule is then left as it was. The builder is left
  // empty either way.
  Status Build(Molecule& molecule, std::optional<float> maxBondLength = std::nullopt);

 private:
  // What is held waits for Build, repeats included; once it has doubled
  // since it was last compacted, the repeats go, so that a file of the same
  // few records over and over holds no more than its molecule.
  void CompactAtoms();
  void CompactBonds();

  std::vector<Atom> atoms_;
  std::size_t atomRecords_ = 0;
  std::size_t atomsCompacted_ = 0;  // atoms_.size() after the last compaction
  bool ascending_ = true;           // atoms_ strictly ascending by serial
  // Each bond once as (lower serial << 32 | higher serial), repeats until compacted.
  std::vector<std::uint64_t> bonds_;
  std::size_t bondsCompacted_ = 0;
};

}  // namespace tessaline
