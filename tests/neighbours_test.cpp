#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "molecule/neighbours.h"
#include "support/fixtures.h"

namespace {

std::vector<int> Row(const NeighbourLists& lists, int s) { return {lists.begin(s), lists.end(s)}; }

TEST(NeighbourLists, ListEachRowAscendingUpToTheHighestSerial) {
  auto m = testing_support::NewMolecule();
  m->highestSerial = 20;
  auto bond = [&](int a, int b) { m->bonded[a][b] = m->bonded[b][a] = 1; };
  bond(3, 17);
  bond(3, 1);
  bond(5, 5);
  bond(3, 4000);  // above the highest serial: never listed
  bond(0, 20);
  NeighbourLists lists(*m);
  EXPECT_EQ(lists.last(), 20);
  EXPECT_EQ(Row(lists, 3), (std::vector<int>{1, 17}));
  EXPECT_EQ(Row(lists, 5), (std::vector<int>{5}));
  EXPECT_EQ(Row(lists, 0), (std::vector<int>{20}));
  EXPECT_EQ(Row(lists, 20), (std::vector<int>{0}));
  EXPECT_EQ(lists.count(2), 0);
}

TEST(NeighbourLists, MatchTheMatrixOnRandomRows) {
  auto m = testing_support::NewMolecule();
  std::mt19937 random(7);
  m->highestSerial = 4999;
  for (int i = 0; i < 20000; ++i) {
    const int a = static_cast<int>(random() % 5000), b = static_cast<int>(random() % 5000);
    m->bonded[a][b] = m->bonded[b][a] = 1;
  }
  NeighbourLists lists(*m);
  for (int s = 0; s <= 4999; ++s) {
    std::vector<int> expected;
    for (int k = 0; k <= 4999; ++k)
      if (m->bonded[s][k]) expected.push_back(k);
    ASSERT_EQ(Row(lists, s), expected) << s;
  }
}

TEST(NeighbourLists, AreEmptyForANegativeHighestSerial) {
  auto m = testing_support::NewMolecule();
  m->highestSerial = -3;
  m->bonded[0][0] = 1;
  EXPECT_EQ(NeighbourLists(*m).last(), -1);
}

}  // namespace
