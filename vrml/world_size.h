// The size of a world counted from the model and the bond lists without
// writing it: every number at its longest, every shape as if defined anew
// once per reuse key it may have, and every ribbon kept. Saturates at
// textio::kSizeMax.
#pragma once
#include <cstdint>

#include "molecule/molecule.h"
#include "textio/size_tally.h"
#include "vrml/scene_options.h"

namespace tessaline {

// By kind of character, for pages that hold the world escaped.
textio::SizeTally VrmlSizeTally(const Molecule& molecule, const SceneOptions& options);

// The six-atom links that the ribbons style tests, one "#test" line each.
std::uint64_t RibbonCandidates(const Molecule& molecule);

inline std::uint64_t VrmlSize(const Molecule& molecule, const SceneOptions& options) {
  return VrmlSizeTally(molecule, options).bytes();
}

}  // namespace tessaline
