#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "molecule/distance_bonds.h"
#include "molecule/pdb_reader.h"
#include "support/fixtures.h"
#include "support/test_molecule.h"

using namespace testing_support;
using tessaline::Atom;
using tessaline::AtomPair;

namespace {

std::vector<AtomPair> Sorted(std::vector<AtomPair> pairs) {
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// The grid's pairs and the all-pairs reference's, as sets: the same pairs,
// each once, lower index first.
void ExpectSamePairs(const std::vector<Atom>& atoms, float limit, const std::string& what) {
  std::vector<AtomPair> grid, reference;
  ASSERT_TRUE(tessaline::AddDistanceBonds(atoms, limit, grid)) << what;
  tessaline::AddDistanceBondsAllPairs(atoms, limit, reference);
  grid = Sorted(grid);
  ASSERT_EQ(std::adjacent_find(grid.begin(), grid.end()), grid.end()) << what << ": a pair twice";
  for (const AtomPair& p : grid) ASSERT_LT(p.first, p.second) << what;
  ASSERT_EQ(grid, Sorted(reference)) << what << " " << limit;
}

TEST(DistanceBonds, GridMatchesAllPairsOnTheSamples) {
  for (const char* name : {"pept.pdb", "il2.pdb", "big4999.pdb", "small02.pdb"}) {
    const tessaline::PdbReadResult read = tessaline::ReadPdbFile(SamplePath(name), DialogRead());
    ASSERT_TRUE(read.complete()) << name;
    // A length beyond the extent bonds every pair: 12.5 million for the big
    // sample, which the random molecules' huge lengths cover at less cost.
    const bool big = read.molecule.size() > 3000;
    for (float limit : {0.5f, 1.2f, 1.7f, 1.9f, 3.5f, 12.0f, big ? 40.0f : 1000.0f})
      ASSERT_NO_FATAL_FAILURE(ExpectSamePairs(read.molecule.atoms(), limit, name));
  }
}

TEST(DistanceBonds, GridMatchesAllPairsOnRandomMolecules) {
  std::mt19937 random(2026);
  for (int round = 0; round < 30; ++round) {
    const int count = 2 + static_cast<int>(random() % 600);
    const float spread = std::ldexp(1.0f, static_cast<int>(random() % 14) - 3);  // 1/8 to 1024
    std::uniform_real_distribution<float> coordinate(-spread, spread);
    std::vector<Atom> atoms;
    for (int k = 0; k < count; ++k) {
      // Coordinates on a coarse lattice so that exact ties and atoms at one
      // place occur.
      atoms.push_back(MakeAtom(k, 6, std::round(coordinate(random) * 4) / 4, std::round(coordinate(random) * 4) / 4,
                               coordinate(random)));
    }
    const float limits[] = {1.0f, 1.5f, 0.25f, spread / 3, spread * 5, 1e-30f, 1e30f};
    for (float limit : limits)
      ASSERT_NO_FATAL_FAILURE(ExpectSamePairs(atoms, limit, "round " + std::to_string(round)));
  }
}

// Atoms far apart and close together at once: the grid must not grow with
// the extent, nor lose a pair to rounding in the cell index.
TEST(DistanceBonds, GridMatchesAllPairsAcrossHugeExtents) {
  std::mt19937 random(5);
  std::vector<Atom> atoms;
  for (int k = 0; k < 300; ++k) {
    const float base = (random() % 2 ? 1 : -1) * std::ldexp(1.0f, static_cast<int>(random() % 100));
    atoms.push_back(MakeAtom(k, 6, base + static_cast<float>(random() % 8) * 0.5f, 0.25f * (random() % 4),
                             (random() % 3) * 1e30f));
  }
  for (float limit : {0.6f, 1.0f, 3.0f, 1e20f, 1e36f})
    ASSERT_NO_FATAL_FAILURE(ExpectSamePairs(atoms, limit, "huge"));
}

TEST(DistanceBonds, HandleLimitsAndCoordinatesThatAreNotOrdinaryNumbers) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Atoms 1 and 2 at one place; 0 far off; 3 and 4 with coordinates that
  // are not finite, closer to nothing.
  const std::vector<Atom> atoms = {MakeAtom(1, 6, 0), MakeAtom(2, 6, 100), MakeAtom(3, 6, 100),
                                   MakeAtom(4, 6, nan), MakeAtom(5, 6, inf)};
  const struct {
    float limit;
    std::vector<AtomPair> pairs;
  } cases[] = {
      {nan, {}},
      {-inf, {}},
      {0.0f, {}},
      {-0.0f, {}},
      {-1.0f, {}},
      {std::numeric_limits<float>::denorm_min(), {{1, 2}}},  // the two atoms at one place
      {std::numeric_limits<float>::min(), {{1, 2}}},
      {std::numeric_limits<float>::max(), {{0, 1}, {0, 2}, {1, 2}}},
      {inf, {{0, 1}, {0, 2}, {1, 2}}},
  };
  for (const auto& c : cases) {
    std::vector<AtomPair> grid, reference;
    EXPECT_TRUE(tessaline::AddDistanceBonds(atoms, c.limit, grid));
    tessaline::AddDistanceBondsAllPairs(atoms, c.limit, reference);
    EXPECT_EQ(Sorted(grid), c.pairs) << c.limit;
    EXPECT_EQ(Sorted(reference), c.pairs) << c.limit;
  }
}

// Found in review: with every atom in one cell, or an infinite length, the
// pairs ran on to n^2 / 2 (gigabytes for a heap of atoms at one place)
// before the limit was checked. They stop within one atom's pairs of it.
TEST(DistanceBonds, StopSoonAfterThePairsPassTheLimitGiven) {
  std::vector<Atom> atoms;
  for (int k = 0; k < 200; ++k) atoms.push_back(MakeAtom(k, 6, 0.001f * static_cast<float>(k % 3)));
  for (float limit : {1.0f, std::numeric_limits<float>::infinity()}) {
    std::vector<AtomPair> pairs;
    EXPECT_TRUE(tessaline::AddDistanceBonds(atoms, limit, pairs, 200 * 199 / 2));
    EXPECT_EQ(pairs.size(), 200u * 199 / 2);
    pairs.clear();
    EXPECT_FALSE(tessaline::AddDistanceBonds(atoms, limit, pairs, 100));
    EXPECT_LE(pairs.size(), 100u + 200) << limit;
  }
}

}  // namespace
