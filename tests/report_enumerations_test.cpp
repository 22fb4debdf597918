#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "molecule/molecule.h"
#include "molecule/neighbours.h"
#include "report/enumerations.h"
#include "support/fixtures.h"

// The enumerations walk neighbour lists; the plain scans of the bond matrix
// below are what they must reproduce, tuple for tuple and in order.

namespace {

using Tuples = std::vector<std::array<int, 4>>;
using testing_support::NewMolecule;

Tuples ScanBonds(const CMolecule& m) {
  Tuples out;
  for (int first = 0; first <= m.highestSerial; ++first)
    for (int second = first + 1; second <= m.highestSerial; ++second)
      if (m.bonded[first][second]) out.push_back({first, second, 0, 0});
  return out;
}

Tuples ScanBondAngles(const CMolecule& m) {
  Tuples out;
  for (int vertex = 0; vertex <= m.highestSerial; ++vertex)
    for (int ray1 = 0; ray1 <= m.highestSerial; ++ray1)
      for (int ray2 = ray1 + 1; ray2 <= m.highestSerial; ++ray2)
        if (m.bonded[vertex][ray1] && m.bonded[vertex][ray2]) out.push_back({ray1, vertex, ray2, 0});
  return out;
}

Tuples ScanDihedrals(const CMolecule& m) {
  Tuples out;
  const int last = m.highestSerial;
  for (int central1 = 0; central1 <= last; ++central1)
    for (int central2 = central1 + 1; central2 <= last; ++central2) {
      if (!m.bonded[central1][central2]) continue;
      for (int end1 = 0; end1 <= last; ++end1) {
        if (!m.bonded[central1][end1] || end1 == central2) continue;
        for (int end2 = 0; end2 <= last; ++end2)
          if (m.bonded[central2][end2] && end2 != central1)
            out.push_back({end1, central1, central2, end2});
      }
    }
  return out;
}

Tuples Bonds(const NeighbourLists& lists) {
  Tuples out;
  ForEachBond(lists, [&](int a, int b) { out.push_back({a, b, 0, 0}); });
  return out;
}

Tuples BondAngles(const NeighbourLists& lists) {
  Tuples out;
  ForEachBondAngle(lists, [&](int a, int b, int c) { out.push_back({a, b, c, 0}); });
  return out;
}

Tuples Dihedrals(const NeighbourLists& lists) {
  Tuples out;
  ForEachDihedral(lists, [&](int a, int b, int c, int d) { out.push_back({a, b, c, d}); });
  return out;
}

void ExpectSameAsScans(const CMolecule& m, bool withAngles = true) {
  const NeighbourLists lists(m);
  EXPECT_EQ(Bonds(lists), ScanBonds(m));
  if (withAngles) {
    EXPECT_EQ(BondAngles(lists), ScanBondAngles(m));
  }
  EXPECT_EQ(Dihedrals(lists), ScanDihedrals(m));
}

void Bond(CMolecule& m, int a, int b) { m.bonded[a][b] = m.bonded[b][a] = 1; }

TEST(ReportEnumerations, VisitRingsSelfBondsAndEmptySlotsButNothingAboveTheHighestSerial) {
  auto m = NewMolecule();
  m->highestSerial = 9;
  m->element[1] = m->element[2] = m->element[3] = 6;  // 4 and 9 are empty slots
  Bond(*m, 1, 2);
  Bond(*m, 2, 3);
  Bond(*m, 3, 1);     // three-membered ring
  Bond(*m, 3, 4);     // to an empty slot
  m->bonded[9][9] = 1;  // alone with itself
  Bond(*m, 9, 2);
  Bond(*m, 2, 10);    // above the highest serial
  Bond(*m, 4, 4999);

  const NeighbourLists lists(*m);
  EXPECT_EQ(Bonds(lists), (Tuples{{1, 2, 0, 0}, {1, 3, 0, 0}, {2, 3, 0, 0}, {2, 9, 0, 0}, {3, 4, 0, 0}}));
  EXPECT_EQ(BondAngles(lists), (Tuples{{2, 1, 3, 0},
                                       {1, 2, 3, 0}, {1, 2, 9, 0}, {3, 2, 9, 0},
                                       {1, 3, 2, 0}, {1, 3, 4, 0}, {2, 3, 4, 0},
                                       {2, 9, 9, 0}}));  // 9 is a ray of its own angle
  EXPECT_EQ(Dihedrals(lists), (Tuples{{3, 1, 2, 3}, {3, 1, 2, 9},   // end1 == end2 in the ring
                                      {2, 1, 3, 2}, {2, 1, 3, 4},
                                      {1, 2, 3, 1}, {1, 2, 3, 4}, {9, 2, 3, 1}, {9, 2, 3, 4},
                                      {1, 2, 9, 9}, {3, 2, 9, 9}}));
  ExpectSameAsScans(*m);
}

TEST(ReportEnumerations, VisitNothingWithoutBondsOrWithANegativeHighestSerial) {
  auto m = NewMolecule();
  m->highestSerial = 4999;
  EXPECT_EQ(Bonds(NeighbourLists(*m)).size(), 0u);
  Bond(*m, 0, 1);
  Bond(*m, 1, 2);
  Bond(*m, 2, 3);
  m->highestSerial = -1;
  const NeighbourLists lists(*m);
  EXPECT_TRUE(Bonds(lists).empty());
  EXPECT_TRUE(BondAngles(lists).empty());
  EXPECT_TRUE(Dihedrals(lists).empty());
}

TEST(ReportEnumerations, MatchTheScansOnRandomMatrices) {
  std::mt19937 random(2024);
  auto m = NewMolecule();
  for (int trial = 0; trial < 300; ++trial) {
    const int highest = static_cast<int>(random() % 40);
    const int span = highest + 3;  // some bonds reach above the highest serial
    const int bonds = static_cast<int>(random() % (3 * span));
    for (int i = 0; i < bonds; ++i) {
      const int a = static_cast<int>(random() % span), b = static_cast<int>(random() % span);
      // Mostly symmetric, as the reader keeps it; now and then one-sided.
      m->bonded[a][b] = 1;
      if (random() % 8 != 0) m->bonded[b][a] = 1;
    }
    m->highestSerial = highest;
    ExpectSameAsScans(*m);
    if (testing::Test::HasFailure()) FAIL() << "trial " << trial;
    for (int a = 0; a < span; ++a)
      for (int b = 0; b < span; ++b) m->bonded[a][b] = 0;
  }
}

TEST(ReportEnumerations, MatchTheScansOnTheWholeStore) {
  std::mt19937 random(99);
  auto m = NewMolecule();
  m->highestSerial = 4999;
  for (int i = 0; i < 6000; ++i)
    Bond(*m, static_cast<int>(random() % 5000), static_cast<int>(random() % 5000));
  Bond(*m, 4998, 4999);
  Bond(*m, 4999, 4999);
  // The angle scan is cubic in the highest serial; the random matrices above
  // cover it.
  ExpectSameAsScans(*m, false);
}

TEST(ReportEnumerations, TakeTheMoleculeDirectly) {
  auto m = NewMolecule();
  m->highestSerial = 3;
  Bond(*m, 0, 1);
  Bond(*m, 1, 2);
  Bond(*m, 2, 3);
  int bonds = 0, angles = 0, dihedrals = 0;
  ForEachBond(*m, [&](int, int) { ++bonds; });
  ForEachBondAngle(*m, [&](int, int, int) { ++angles; });
  ForEachDihedral(*m, [&](int, int, int, int) { ++dihedrals; });
  EXPECT_EQ(bonds, 3);
  EXPECT_EQ(angles, 2);
  EXPECT_EQ(dihedrals, 1);
}

}  // namespace
