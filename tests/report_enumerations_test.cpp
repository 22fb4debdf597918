#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "molecule/molecule.h"
#include "formats/report/enumerations.h"
#include "support/test_molecule.h"

// The enumerations walk neighbour lists; the plain scans of a bond matrix
// below are what they must reproduce, tuple for tuple and in order. Tuples
// are given as serials.

namespace {

using testing_support::TestMolecule;
using tessaline::AtomIndex;
using tessaline::Molecule;
using Tuples = std::vector<std::array<int, 4>>;

// The molecule's bonds as a dense matrix over atom indices, for the scans.
class Matrix {
 public:
  explicit Matrix(const Molecule& m) : n_(static_cast<int>(m.size())), bonded_(m.size() * m.size(), 0) {
    for (int a = 0; a < n_; ++a)
      for (AtomIndex b : m.neighbours(a)) bonded_[static_cast<std::size_t>(a) * n_ + b] = 1;
  }
  int size() const { return n_; }
  bool operator()(int a, int b) const { return bonded_[static_cast<std::size_t>(a) * n_ + b] != 0; }

 private:
  int n_;
  std::vector<unsigned char> bonded_;
};

Tuples ScanBonds(const Molecule& m) {
  const Matrix bonded(m);
  Tuples out;
  for (int first = 0; first < bonded.size(); ++first)
    for (int second = first + 1; second < bonded.size(); ++second)
      if (bonded(first, second)) out.push_back({m[first].serial, m[second].serial, 0, 0});
  return out;
}

Tuples ScanBondAngles(const Molecule& m) {
  const Matrix bonded(m);
  Tuples out;
  for (int vertex = 0; vertex < bonded.size(); ++vertex)
    for (int ray1 = 0; ray1 < bonded.size(); ++ray1)
      for (int ray2 = ray1 + 1; ray2 < bonded.size(); ++ray2)
        if (bonded(vertex, ray1) && bonded(vertex, ray2))
          out.push_back({m[ray1].serial, m[vertex].serial, m[ray2].serial, 0});
  return out;
}

Tuples ScanDihedrals(const Molecule& m) {
  const Matrix bonded(m);
  Tuples out;
  const int n = bonded.size();
  for (int central1 = 0; central1 < n; ++central1)
    for (int central2 = central1 + 1; central2 < n; ++central2) {
      if (!bonded(central1, central2)) continue;
      for (int end1 = 0; end1 < n; ++end1) {
        if (!bonded(central1, end1) || end1 == central2) continue;
        for (int end2 = 0; end2 < n; ++end2)
          if (bonded(central2, end2) && end2 != central1)
            out.push_back({m[end1].serial, m[central1].serial, m[central2].serial, m[end2].serial});
      }
    }
  return out;
}

Tuples Bonds(const Molecule& m) {
  Tuples out;
  ForEachBond(m, [&](AtomIndex a, AtomIndex b) { out.push_back({m[a].serial, m[b].serial, 0, 0}); });
  return out;
}

Tuples BondAngles(const Molecule& m) {
  Tuples out;
  ForEachBondAngle(m, [&](AtomIndex a, AtomIndex b, AtomIndex c) {
    out.push_back({m[a].serial, m[b].serial, m[c].serial, 0});
  });
  return out;
}

Tuples Dihedrals(const Molecule& m) {
  Tuples out;
  ForEachDihedral(m, [&](AtomIndex a, AtomIndex b, AtomIndex c, AtomIndex d) {
    out.push_back({m[a].serial, m[b].serial, m[c].serial, m[d].serial});
  });
  return out;
}

void ExpectSameAsScans(const Molecule& m, bool withAngles = true) {
  EXPECT_EQ(Bonds(m), ScanBonds(m));
  if (withAngles) {
    EXPECT_EQ(BondAngles(m), ScanBondAngles(m));
  }
  EXPECT_EQ(Dihedrals(m), ScanDihedrals(m));
}

// A bond to itself or to a serial without an atom is no bond (each once
// gave rows: 9 as a ray of its own angle, a bond to an empty slot); an atom
// that is not drawn keeps its bonds.
TEST(ReportEnumerations, VisitRingsAndUndrawnAtomsButNoSelfBondsOrMissingSerials) {
  TestMolecule spec;
  for (int s : {1, 2, 3, 9}) spec.Add(s, 6);
  spec.Add(4, 0);  // undrawn
  spec.Bond(1, 2).Bond(2, 3).Bond(3, 1);  // three-membered ring
  spec.Bond(3, 4);
  spec.Bond(9, 9).Bond(9, 2);
  spec.Bond(2, 10).Bond(4, 4999);  // no such atoms
  const Molecule m = spec.Build();

  EXPECT_EQ(Bonds(m), (Tuples{{1, 2, 0, 0}, {1, 3, 0, 0}, {2, 3, 0, 0}, {2, 9, 0, 0}, {3, 4, 0, 0}}));
  EXPECT_EQ(BondAngles(m), (Tuples{{2, 1, 3, 0},
                                   {1, 2, 3, 0}, {1, 2, 9, 0}, {3, 2, 9, 0},
                                   {1, 3, 2, 0}, {1, 3, 4, 0}, {2, 3, 4, 0}}));
  EXPECT_EQ(Dihedrals(m), (Tuples{{3, 1, 2, 3}, {3, 1, 2, 9},  // end1 == end2 in the ring
                                  {2, 1, 3, 2}, {2, 1, 3, 4},
                                  {1, 2, 3, 1}, {1, 2, 3, 4}, {9, 2, 3, 1}, {9, 2, 3, 4}}));
  ExpectSameAsScans(m);
}

TEST(ReportEnumerations, VisitNothingWithoutAtomsOrWithoutBonds) {
  const Molecule empty;
  EXPECT_TRUE(Bonds(empty).empty());
  EXPECT_TRUE(BondAngles(empty).empty());
  EXPECT_TRUE(Dihedrals(empty).empty());

  TestMolecule spec;
  for (int s = 0; s < 4; ++s) spec.Add(s, 6);
  spec.Bond(0, 7).Bond(1, 1);  // neither is a bond
  const Molecule unbonded = spec.Build();
  EXPECT_TRUE(Bonds(unbonded).empty());
  EXPECT_TRUE(BondAngles(unbonded).empty());
  EXPECT_TRUE(Dihedrals(unbonded).empty());
}

// Random atoms among serials 0 to span - 1 and random bonds among serials
// 0 to span + 2, in either order and repeated: some name no atom, some join
// an atom to itself.
TEST(ReportEnumerations, MatchTheScansOnRandomMolecules) {
  std::mt19937 random(2024);
  for (int trial = 0; trial < 300; ++trial) {
    const int span = 1 + static_cast<int>(random() % 40);
    TestMolecule spec;
    for (int s = 0; s < span; ++s)
      if (random() % 4 != 0) spec.Add(s, 6);
    const int bonds = static_cast<int>(random() % (3 * span));
    for (int i = 0; i < bonds; ++i)
      spec.Bond(static_cast<int>(random() % (span + 3)), static_cast<int>(random() % (span + 3)));
    ExpectSameAsScans(spec.Build());
    if (testing::Test::HasFailure()) FAIL() << "trial " << trial;
  }
}

TEST(ReportEnumerations, MatchTheScansOnFiveThousandAtoms) {
  std::mt19937 random(99);
  TestMolecule spec;
  for (int s = 0; s < 5000; ++s) spec.Add(s, 6);
  for (int i = 0; i < 6000; ++i) spec.Bond(static_cast<int>(random() % 5000), static_cast<int>(random() % 5000));
  spec.Bond(4998, 4999);
  // The angle scan is cubic in the atoms; the random molecules above cover it.
  ExpectSameAsScans(spec.Build(), false);
}

}  // namespace
