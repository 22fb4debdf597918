#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "molecule/molecule_builder.h"
#include "support/test_molecule.h"

namespace {

using testing_support::MakeAtom;
using testing_support::TestMolecule;

std::vector<int> NeighbourSerials(const tessaline::Molecule& m, tessaline::AtomIndex i) {
  std::vector<int> serials;
  for (tessaline::AtomIndex j : m.neighbours(i)) serials.push_back(m[j].serial);
  return serials;
}

TEST(MoleculeBuilder, OrdersAtomsBySerialAndKeepsTheLastRecordOfEach) {
  TestMolecule spec;
  spec.Add(7, 6, 1);
  spec.Add(3, 8, 2);
  spec.Add(7, 7, 3);  // replaces the first 7
  spec.Add(0, 1, 4);
  spec.Bond(7, 3).Bond(3, 7).Bond(0, 7).Bond(7, 0).Bond(7, 7).Bond(3, 12);
  const tessaline::Molecule m = spec.Build();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].serial, 0);
  EXPECT_EQ(m[1].serial, 3);
  EXPECT_EQ(m[2].serial, 7);
  EXPECT_EQ(m[2].element, tessaline::Element::kNitrogen);
  EXPECT_EQ(m[2].x, 3.0f);
  EXPECT_EQ(m.highest_serial(), 7);
  EXPECT_EQ(NeighbourSerials(m, 0), std::vector<int>{7});
  EXPECT_EQ(NeighbourSerials(m, 1), std::vector<int>{7});
  EXPECT_EQ(NeighbourSerials(m, 2), (std::vector<int>{0, 3}));
  EXPECT_EQ(m.bond_count(), 2u);
}

TEST(MoleculeBuilder, LeavesItselfEmptyForTheNextMolecule) {
  tessaline::MoleculeBuilder builder;
  builder.AddAtom(MakeAtom(1, 6));
  builder.AddAtom(MakeAtom(2, 6));
  builder.AddBond(1, 2);
  tessaline::Molecule first, second;
  ASSERT_TRUE(builder.Build(first).ok());
  EXPECT_EQ(builder.atom_records(), 0u);
  builder.AddAtom(MakeAtom(2, 6));
  ASSERT_TRUE(builder.Build(second).ok());
  EXPECT_EQ(first.size(), 2u);
  EXPECT_EQ(first.bond_count(), 1u);
  EXPECT_EQ(second.size(), 1u);
  EXPECT_EQ(second.bond_count(), 0u);
}

// Random records with serials dense or far apart (some negative), in any
// order and repeated, and random bonds among them and serials without atoms:
// the neighbour lists are the pair set's, ascending. The last trials repeat
// their few atoms and bonds hundreds of times, past what the builder holds
// before it drops repeats.
TEST(MoleculeBuilder, NeighboursMatchAPairSetOnRandomMolecules) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 204; ++trial) {
    const bool repeated = trial >= 200;
    const int step = trial % 2 == 0 ? 1 : 1 + static_cast<int>(random() % 100000);
    const int records = repeated ? 300000 : static_cast<int>(random() % 300);
    TestMolecule spec;
    std::map<int, float> lastX;  // serial -> x of its last record
    for (int k = 0; k < records; ++k) {
      const int serial = (static_cast<int>(random() % 400) - 3) * step;
      const float x = static_cast<float>(k);
      spec.Add(serial, 6, x);
      lastX[serial] = x;
    }
    std::set<std::pair<int, int>> pairs;
    const int bonds = repeated ? 500000 : static_cast<int>(random() % 600);
    for (int b = 0; b < bonds; ++b) {
      const int s1 = (static_cast<int>(random() % 410) - 3) * step, s2 = (static_cast<int>(random() % 410) - 3) * step;
      spec.Bond(s1, s2);
      if (s1 != s2 && lastX.count(s1) && lastX.count(s2)) pairs.insert({std::min(s1, s2), std::max(s1, s2)});
    }
    const tessaline::Molecule m = spec.Build();
    ASSERT_EQ(m.size(), lastX.size());
    auto expectedX = lastX.begin();
    std::set<std::pair<int, int>> listed;
    for (tessaline::AtomIndex i = 0; i < static_cast<tessaline::AtomIndex>(m.size()); ++i, ++expectedX) {
      ASSERT_EQ(m[i].serial, expectedX->first);
      ASSERT_EQ(m[i].x, expectedX->second);
      const std::vector<int> row = NeighbourSerials(m, i);
      ASSERT_TRUE(std::is_sorted(row.begin(), row.end()) && std::adjacent_find(row.begin(), row.end()) == row.end());
      for (int other : row) listed.insert({std::min(m[i].serial, other), std::max(m[i].serial, other)});
    }
    ASSERT_EQ(listed, pairs) << "trial " << trial;
    ASSERT_EQ(m.bond_count(), pairs.size());
  }
}

}  // namespace
