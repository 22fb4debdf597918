// Bonds from distances alone: every two atoms closer than a maximum length.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "molecule/molecule.h"

namespace tessaline {

using AtomPair = std::pair<AtomIndex, AtomIndex>;

// Appends (i, j) with i < j for every two atoms whose distance (in double
// precision from the float coordinates) is strictly less than maxBondLength
// widened to double. NaN, zero and negative lengths bond nothing. Cost grows
// with the atoms and the pairs found, through a grid of cells. Returns false,
// having stopped, once pairs would hold more than maxPairs.
bool AddDistanceBonds(const std::vector<Atom>& atoms, float maxBondLength, std::vector<AtomPair>& pairs,
                      std::size_t maxPairs = static_cast<std::size_t>(-1));

// The reference: compares every pair.
void AddDistanceBondsAllPairs(const std::vector<Atom>& atoms, float maxBondLength,
                              std::vector<AtomPair>& pairs);

}  // namespace tessaline
