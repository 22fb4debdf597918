#include <vector>

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "vrml_test_support.h"

namespace {

using testing_support::Crlf;
using testing_support::TestMolecule;
using vrml_test::Count;
using vrml_test::Place;

// A planar zigzag backbone N, CA, C, N, CA, ... with backbone atom b at
// (b + shift, b mod 2, 0): every peptide link in it is trans. Each C carries
// an oxygen at (its x, -3, 0). Serials: backbone atoms take backbone[b],
// oxygens oxygens[u] (unit u's carbonyl is backbone atom 3u + 2).
struct Chain {
  std::vector<int> backbone;
  std::vector<int> oxygens;
  float shift = 0;
};

// Backbone atoms from first on, then the oxygens: for one unit N 1, CA 2,
// C 3, N 4, CA 5 and O 6.
Chain Sequential(int units, int first = 1, float shift = 0) {
  Chain c;
  c.shift = shift;
  int serial = first;
  for (int b = 0; b < 3 * units + 2; ++b) c.backbone.push_back(serial++);
  for (int u = 0; u < units; ++u) c.oxygens.push_back(serial++);
  return c;
}

TestMolecule Build(const Chain& c) {
  static const int kElement[3] = {7, 6, 6};
  TestMolecule m;
  for (std::size_t b = 0; b < c.backbone.size(); ++b) {
    const float x = static_cast<float>(b) + c.shift;
    Place(m, {c.backbone[b], kElement[b % 3], x, static_cast<float>(b % 2), 0, 1, 1, 1});
    if (b > 0) m.Bond(c.backbone[b - 1], c.backbone[b]);
  }
  for (std::size_t u = 0; u < c.oxygens.size(); ++u) {
    const int carbonyl = c.backbone[3 * u + 2];
    Place(m, {c.oxygens[u], 8, m.At(carbonyl).x, -3, 0, 1, 0, 0});
    m.Bond(carbonyl, c.oxygens[u]);
  }
  return m;
}

std::string RibbonWorld(const TestMolecule& m, tessaline::SceneOptions options = {}) {
  options.style = tessaline::DisplayStyle::kRibbons;
  return vrml_test::World(m, options);
}

// The point lines of a world, in order, without their indent and line end.
std::vector<std::string> Points(const std::string& world) {
  std::vector<std::string> points;
  const std::string indent = "\r\n\t\t\t\t\t\t";
  for (std::size_t at = world.find(indent); at != std::string::npos; at = world.find(indent, at + 1)) {
    const std::size_t start = at + indent.size();
    if (world[start] == '\t') continue;
    points.push_back(world.substr(start, world.find("\r\n", start) - start));
  }
  return points;
}

std::vector<std::string> Range(int from, int to, float shift = 0) {
  std::vector<std::string> points;
  for (int b = from; b <= to; ++b) {
    points.push_back(std::to_string(static_cast<int>(b + shift)) + " " + std::to_string(b % 2) + " 0,");
  }
  return points;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(VrmlRibbons, OneUnitGivesAFivePointStripInEachWinding) {
  const TestMolecule m = Build(Sequential(1));
  EXPECT_EQ(RibbonWorld(m), vrml_test::Golden("ribbons-one-unit.wrl"));
  // Anchors and hidden hydrogens play no part in this style.
  tessaline::SceneOptions all;
  all.anchorAtoms = all.anchorBonds = all.hideHydrogens = true;
  all.reportLink = "r.htm";
  EXPECT_EQ(RibbonWorld(m, all), vrml_test::Golden("ribbons-one-unit.wrl"));
}

TEST(VrmlRibbons, ThreeLinkedUnitsGiveOneStripOfElevenPoints) {
  EXPECT_EQ(RibbonWorld(Build(Sequential(3))), vrml_test::Golden("ribbons-three-units.wrl"));
}

TEST(VrmlRibbons, NoPatternWritesNothing) {
  TestMolecule m = Build(Sequential(1));
  m.Unbond(3, 6);  // the carbonyl loses its oxygen
  EXPECT_EQ(RibbonWorld(m), Crlf(vrml_test::kHeader));
}

TEST(VrmlRibbons, RejectedMatchesLeaveOnlyTheirTestLines) {
  // cis: the earlier alpha carbon moved to the same side as the later one
  TestMolecule cis = Build(Sequential(1));
  cis.At(2).y = -2;
  EXPECT_EQ(RibbonWorld(cis), Crlf(std::string(vrml_test::kHeader) + "#test\n"));

  // the later alpha carbon on the line of the C-N bond: a normal of zero length
  TestMolecule straight = Build(Sequential(1));
  straight.At(5).y = 2;
  EXPECT_EQ(RibbonWorld(straight), Crlf(std::string(vrml_test::kHeader) + "#test\n"));
}

TEST(VrmlRibbons, SerialZeroIsSearched) {
  EXPECT_EQ(RibbonWorld(Build(Sequential(1, 0))), vrml_test::Golden("ribbons-one-unit.wrl"));
}

TEST(VrmlRibbons, CisLinkSplitsTheChain) {
  // Three units; the middle link made cis by moving its later alpha carbon
  // (backbone 7) to (5, -1): across its own link from the earlier one, but
  // still trans to the next.
  const Chain c = Sequential(3);
  TestMolecule m = Build(c);
  m.At(c.backbone[7]).x = 5;
  m.At(c.backbone[7]).y = -1;
  const std::string world = RibbonWorld(m);
  EXPECT_EQ(Count(world, "#test\r\n"), 3);
  EXPECT_EQ(Count(world, "\nGroup{"), 4);
  const auto first = Range(0, 4);
  const auto second = Join({Range(6, 6), {"5 -1 0,"}, Range(8, 10)});
  EXPECT_EQ(Points(world), Join({first, second, first, second}));
}

TEST(VrmlRibbons, DuplicateUnitWithPredecessorIsNeverWritten) {
  // A second oxygen on the middle carbonyl doubles the middle unit.
  TestMolecule m = Build(Sequential(3));
  Place(m, {20, 8, 5, 4, 0, 1, 0, 0});
  m.Bond(6, 20);
  const std::string world = RibbonWorld(m);
  EXPECT_EQ(Count(world, "#test\r\n"), 4);
  const std::string golden = vrml_test::Golden("ribbons-three-units.wrl");
  EXPECT_EQ(world.substr(world.find("\r\nGroup{")), golden.substr(golden.find("\r\nGroup{")));
}

TEST(VrmlRibbons, DuplicateUnitWithoutPredecessorStartsAShortStrip) {
  TestMolecule m = Build(Sequential(3));
  Place(m, {20, 8, 2, 4, 0, 1, 0, 0});
  m.Bond(3, 20);
  const std::string world = RibbonWorld(m);
  EXPECT_EQ(Count(world, "#test\r\n"), 4);
  EXPECT_EQ(Count(world, "\nGroup{"), 4);
  EXPECT_EQ(Points(world), Join({Range(0, 10), Range(0, 4), Range(0, 10), Range(0, 4)}));
}

TEST(VrmlRibbons, SuccessorInAnEarlierSlotEndsTheStrip) {
  // The third unit's amide N (backbone 9) gets a lower serial than the
  // second's (backbone 6), so the third unit takes slot 2 and the second
  // slot 3. The strip from slot 1 finds the second unit in slot 3 and
  // cannot go back for the third, which has a predecessor and never starts.
  Chain c = Sequential(3);
  std::swap(c.backbone[6], c.backbone[9]);
  const std::string world = RibbonWorld(Build(c));
  EXPECT_EQ(Count(world, "#test\r\n"), 3);
  EXPECT_EQ(Count(world, "\nGroup{"), 2);
  EXPECT_EQ(Points(world), Join({Range(0, 7), Range(0, 7)}));
}

TEST(VrmlRibbons, TableHoldsNineHundredNinetyNineUnits) {
  for (int units : {999, 1000}) {
    const std::string world = RibbonWorld(Build(Sequential(units, 0)));
    EXPECT_EQ(Count(world, "#test\r\n"), units);
    EXPECT_EQ(Count(world, "\nGroup{"), 2);
    // 999 units hold 2999 points, 0 to 2998; a 1000th is tested but not kept.
    const auto points = Points(world);
    ASSERT_EQ(points.size(), 2u * 2999);
    EXPECT_EQ(points[2998], "2998 0 0,");
    EXPECT_EQ(Count(world, "\t\t\t\t\t2996, 2997, 2998, -1,\r\n\t\t\t\t]"), 1);
    EXPECT_EQ(Count(world, "\t\t\t\t\t2998, 2997, 2996,-1,\r\n\t\t\t\t]"), 1);
  }
}

TEST(VrmlRibbons, GeometryTestIsDoneInSinglePrecision) {
  // Links just outside the tolerance in single precision that binary64
  // arithmetic would accept: amide N at the origin, carbonyl C on +x, the
  // alpha carbons given. Worked out with every operation rounded to binary32.
  struct Case {
    float alpha[3], prevAlpha[2];
  } cases[] = {
      {{-0.324f, 1.155f, 0.11608186364173889f}, {1.653f, -1.34f}},
      {{-0.411f, 1.456f, 0.1463335007429123f}, {1.704f, -0.913f}},
  };
  for (const Case& c : cases) {
    TestMolecule m;
    Place(m, {1, 7, 3, -2, 0, 1, 1, 1});                                  // previous N
    Place(m, {2, 6, c.prevAlpha[0], c.prevAlpha[1], 0, 1, 1, 1});        // previous alpha C
    Place(m, {3, 6, 1.329f, 0, 0, 1, 1, 1});                              // carbonyl C
    Place(m, {4, 8, 1.9f, 1, 0, 1, 1, 1});                                // its oxygen
    Place(m, {5, 7, 0, 0, 0, 1, 1, 1});                                   // amide N
    Place(m, {6, 6, c.alpha[0], c.alpha[1], c.alpha[2], 1, 1, 1});       // alpha C
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {3, 5}, {5, 6}}) m.Bond(a, b);
    EXPECT_EQ(RibbonWorld(m), Crlf(std::string(vrml_test::kHeader) + "#test\n"));
  }
}

}  // namespace
