#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "molecule/distance_bonds.h"
#include "support/fixtures.h"

using namespace testing_support;

namespace {

// Runs the grid and the all-pairs reference on the same store and compares
// the whole bond matrix.
void ExpectSameBonds(CMolecule& m, const std::string& what) {
  auto reference = NewMolecule();
  std::memcpy(reference->serials, m.serials, sizeof m.serials);
  std::memcpy(reference->x, m.x, sizeof m.x);
  std::memcpy(reference->y, m.y, sizeof m.y);
  std::memcpy(reference->z, m.z, sizeof m.z);
  reference->atomCount = m.atomCount;
  reference->maxBondLength = m.maxBondLength;
  std::memset(m.bonded, 0, sizeof m.bonded);
  AddDistanceBonds(m);
  AddDistanceBondsAllPairs(*reference);
  ASSERT_EQ(std::memcmp(m.bonded, reference->bonded, sizeof m.bonded), 0) << what;
}

int CountBonds(const CMolecule& m) {
  int count = 0;
  for (int a = 0; a < kMaxAtoms; ++a)
    for (int b = 0; b < kMaxAtoms; ++b) count += m.bonded[a][b];
  return count;
}

TEST(DistanceBonds, GridMatchesAllPairsOnTheSamples) {
  auto m = NewMolecule();
  for (const char* name : {"pept.pdb", "il2.pdb", "big4999.pdb", "small02.pdb"}) {
    m->pdbPath = SamplePath(name);
    ASSERT_EQ(m->ReadPdb(), 1);
    for (float limit : {0.5f, 1.2f, 1.7f, 1.9f, 3.5f, 12.0f, 1000.0f})
      ASSERT_NO_FATAL_FAILURE(ExpectSameBonds(*m, std::string(name) + " " + std::to_string(limit)));
  }
}

TEST(DistanceBonds, GridMatchesAllPairsOnRandomMolecules) {
  auto m = NewMolecule();
  std::mt19937 random(2026);
  for (int round = 0; round < 30; ++round) {
    const int atoms = 2 + static_cast<int>(random() % 600);
    const float spread = std::ldexp(1.0f, static_cast<int>(random() % 14) - 3);  // 1/8 to 1024
    std::uniform_real_distribution<float> coordinate(-spread, spread);
    m->atomCount = atoms;
    for (int k = 0; k < atoms; ++k) {
      // Repeated serials, and coordinates on a coarse lattice so that exact ties occur.
      const int s = static_cast<int>(random() % (atoms + 50));
      m->serials[k] = s;
      m->x[s] = std::round(coordinate(random) * 4) / 4;
      m->y[s] = std::round(coordinate(random) * 4) / 4;
      m->z[s] = coordinate(random);
    }
    const float limits[] = {1.0f, 1.5f, 0.25f, spread / 3, spread * 5, 1e-30f, 1e30f};
    for (float limit : limits) {
      m->maxBondLength = limit;
      ASSERT_NO_FATAL_FAILURE(ExpectSameBonds(*m, "round " + std::to_string(round)));
    }
  }
}

TEST(DistanceBonds, HandleLimitsThatAreNotOrdinaryNumbers) {
  auto m = NewMolecule();
  m->atomCount = 3;
  const int serials[] = {1, 2, 2};
  const float xs[] = {0, 100, 100};
  for (int k = 0; k < 3; ++k) {
    m->serials[k] = serials[k];
    m->x[serials[k]] = xs[k];
  }
  const struct {
    float limit;
    int bonds;  // ordered matrix entries
  } cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::infinity(), 0},
      {0.0f, 0},
      {-0.0f, 0},
      {std::numeric_limits<float>::denorm_min(), 1},  // the repeated serial meets itself at 0
      {std::numeric_limits<float>::infinity(), 3},    // 1-2 both ways and 2-2
      {std::numeric_limits<float>::max(), 3},
  };
  for (const auto& c : cases) {
    m->maxBondLength = c.limit;
    std::memset(m->bonded, 0, sizeof m->bonded);
    AddDistanceBonds(*m);
    EXPECT_EQ(CountBonds(*m), c.bonds) << c.limit;
  }
}

}  // namespace
