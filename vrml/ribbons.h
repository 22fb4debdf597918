#pragma once
#include <cstdint>

class CMolecule;
class NeighbourLists;

// Room for units 1 to kMaxPeptideUnits; slot 0 stays unused.
constexpr int kMaxPeptideUnits = 999;

// One accepted peptide link, its five backbone atoms in chain order.
struct PeptideUnit {
  std::int32_t prevN;
  std::int32_t prevAlphaC;
  std::int32_t carbonylC;
  std::int32_t amideN;
  std::int32_t alphaC;
};

// Whether the two halves of the link lie in one plane with the alpha carbons
// on opposite sides of the C-N bond. A normal of zero length has no
// direction, so such a link is never accepted.
bool IsTransPlanar(const CMolecule& molecule, const PeptideUnit& unit);
