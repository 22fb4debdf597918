// The ribbon style's rules: peptide links found by their bond pattern, kept
// when planar and trans, and chained into strips.
#pragma once
#include <cstdint>
#include <vector>

#include "molecule/molecule.h"
#include "scene/scene.h"

namespace tessaline {

// Units kept at most; matches beyond are tested but not kept.
constexpr int kMaxPeptideUnits = 999;

// One peptide link, its five backbone atoms in chain order.
struct PeptideUnit {
  AtomIndex prevN;
  AtomIndex prevAlphaC;
  AtomIndex carbonylC;
  AtomIndex amideN;
  AtomIndex alphaC;
};

// Whether the two halves of the link lie in one plane with the alpha carbons
// on opposite sides of the C-N bond. A normal of zero length has no
// direction, so such a link is never accepted.
bool IsTransPlanar(const Molecule& molecule, const PeptideUnit& unit);

// The six-atom matches of the link's bond pattern, each of which is tested,
// counted in time linear in atoms and bonds.
std::uint64_t RibbonCandidates(const Molecule& molecule);

// The strips of both passes: every unit without a predecessor starts one,
// which takes on its successors.
std::vector<RibbonStrip> FindRibbonStrips(const Molecule& molecule);

}  // namespace tessaline
