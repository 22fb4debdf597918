/*
 * Checks the class code and radius that ClassifySpaceFilling gives an atom, with the radius
 * compared as the text FormatReal writes rather than as a float. Each test fills a TestMolecule
 * with atoms and bonds, and Classify builds it, finds the atom by serial and classifies it. The
 * tests cover fixed classes for lone atoms of each element, classes of carbon, oxygen and element
 * 3 that follow their bond count, which bonds are counted, and hydrogen classes chosen by its
 * neighbours in bond order.
 */
#include <gtest/gtest.h>

#include "support/test_molecule.h"
#include "textio/number_format.h"
#include "scene/space_filling.h"

namespace {

using testing_support::TestMolecule;

// A class found by a test; the value-initialised {} that Classify returns on failure has code 0
// and an empty radius, which matches no expected case.
struct Class {
  int code;
  std::string radius;
};

// The class of the atom with serial.
Class Classify(const TestMolecule& spec, int serial) {
  // The molecule is built again on every call, so a test may add atoms or bonds between calls
  // (CountsBondsToStoredAtomsOnly does).
  const tessaline::Molecule m = spec.Build();
  // Atoms are searched by serial in stored order, and the first match decides.
  for (tessaline::AtomIndex i = 0; i < static_cast<tessaline::AtomIndex>(m.size()); ++i) {
    if (m[i].serial != serial) continue;
    const tessaline::SphereClass c = tessaline::ClassifySpaceFilling(m, i);
    char text[textio::kMaxNumberChars];
    // The length FormatReal returns bounds the string, so the radius text is exactly the
    // characters written.
    return {c.code, std::string(text, textio::FormatReal(text, c.radius))};
  }
  // The test is marked failed but goes on running.
  ADD_FAILURE() << "no atom " << serial;
  return {};
}

void Atom(TestMolecule& m, int serial, int element) { m.Add(serial, element); }

TEST(VrmlSpaceFilling, ElementsWithoutNeighbourRulesHaveFixedClasses) {
  // The table is indexed by element number; code -1 marks elements whose class depends on bonds,
  // and entries 0, 2, 10, 18 and 36 expect the same class {0, "1"} as unknown elements; for
  // example, element 13 expects 131 and "2.05".
  const Class expected[54] = {
      {0, "1"},       {-1, ""},       {0, "1"},       {-1, ""},       {41, "1.93"},   {51, "1.461"},
      {-1, ""},       {71, "1.392"},  {-1, ""},       {91, "1.293"},  {0, "1"},       {111, "1.287"},
      {121, "1.154"}, {131, "2.05"},  {141, "1.825"}, {151, "1.784"}, {161, "1.741"}, {171, "1.688"},
      {0, "1"},       {191, "1.592"}, {201, "1.274"}, {211, "2.39"},  {221, "2.3"},   {231, "2.22"},
      {241, "2.15"},  {251, "2.092"}, {261, "2.02"},  {271, "1.97"},  {281, "1.92"},  {291, "1.87"},
      {301, "1.83"},  {311, "2.3"},   {321, "1.98"},  {331, "2.05"},  {341, "1.881"}, {351, "1.832"},
      {0, "1"},       {371, "1.674"}, {381, "2.68"},  {391, "2.5"},   {401, "2.39"},  {411, "2.31"},
      {421, "2.24"},  {431, "2.18"},  {441, "2.12"},  {451, "2.06"},  {461, "2.03"},  {471, "1.98"},
      {481, "1.94"},  {491, "2.45"},  {501, "2.13"},  {511, "2.2"},   {521, "2.026"}, {531, "1.967"},
  };
  for (int e = 0; e < 54; ++e) {
    if (expected[e].code < 0) continue;  // classes that depend on bonds
    TestMolecule m;
    // The atom is alone, so it has no bonds to count.
    Atom(m, 1, e);
    const Class c = Classify(m, 1);
    EXPECT_EQ(c.code, expected[e].code) << e;
    EXPECT_EQ(c.radius, expected[e].radius) << e;
  }
  // Element numbers beyond both ends of the table, up to the 16-bit signed limits, fall back to
  // code 0 with radius "1".
  for (int e : {-1, 54, 92, 32767, -32768}) {
    TestMolecule m;
    Atom(m, 1, e);
    const Class c = Classify(m, 1);
    EXPECT_EQ(c.code, 0) << e;
    EXPECT_EQ(c.radius, "1") << e;
  }
}

// A centre atom at serial 10 with the given neighbour elements at 20, 21, ...
TestMolecule Centre(int element, std::initializer_list<int> neighbours) {
  TestMolecule m;
  Atom(m, 10, element);
  int serial = 20;
  for (int e : neighbours) {
    Atom(m, serial, e);
    // Each neighbour is bonded only to the centre, so the centre's bond count equals the size of
    // the list.
    m.Bond(10, serial++);
  }
  return m;
}

TEST(VrmlSpaceFilling, CountedElementsDependOnTheirBondCount) {
  struct Case {
    int element;
    std::initializer_list<int> neighbours;
    int code;
    const char* radius;
  } cases[] = {
      {6, {1, 1, 1, 6}, 61, "1.431"},  {6, {6, 6, 8}, 62, "1.462"}, {6, {}, 62, "1.462"},
      {6, {1, 1, 1, 1, 1}, 62, "1.462"}, {8, {6, 1}, 81, "1.322"},  {8, {6}, 82, "1.349"},
      {8, {6, 6, 6}, 82, "1.349"},     {3, {8, 8, 8, 8}, 31, "2.58"}, {3, {8}, 32, "0.971"},
  };
  for (const Case& c : cases) {
    const Class got = Classify(Centre(c.element, c.neighbours), 10);
    EXPECT_EQ(got.code, c.code) << c.element << " with " << c.neighbours.size();
    EXPECT_EQ(got.radius, c.radius);
  }
}

// A bond counts when it joins two different atoms of the molecule: never to
// itself or to a serial without an atom (both once counted), always to an
// atom that is not drawn.
TEST(VrmlSpaceFilling, CountsBondsToStoredAtomsOnly) {
  TestMolecule m = Centre(6, {6, 6, 6});
  m.Bond(10, 10);
  m.Bond(10, 40);  // no atom 40
  m.Bond(10, 20);  // again
  // The self bond, the bond to the absent serial 40 and the repeat of 10-20 leave three bonds, so
  // the class stays 62.
  EXPECT_EQ(Classify(m, 10).code, 62);
  Atom(m, 40, 0);  // an atom record whose element names nothing to draw
  // Once atom 40 exists, the bond to it is a fourth bond, which gives 61.
  EXPECT_EQ(Classify(m, 10).code, 61);
}

// Hydrogen 5 with a nitrogen 6 on carbons 7 and 8, and more as each case adds.
TEST(VrmlSpaceFilling, HydrogenClassesFollowTheFirstNitrogenOxygenOrSulphur) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<int, int>> atoms;  // serial, element
    // Bonds are made in the listed order, and that order decides which neighbour of hydrogen 5 is
    // first.
    std::initializer_list<std::pair<int, int>> bonds;
    int code;
    const char* radius;
  } cases[] = {
      {"water", {{5, 1}, {6, 8}}, {{5, 6}}, 11, "0.704"},
      {"thiol", {{5, 1}, {6, 16}}, {{5, 6}}, 14, "0.704"},
      {"amide", {{5, 1}, {6, 7}, {7, 6}, {8, 8}}, {{5, 6}, {6, 7}, {7, 8}}, 12, "0.617"},
      {"amine", {{5, 1}, {6, 7}, {7, 6}, {8, 6}}, {{5, 6}, {6, 7}, {7, 8}}, 13, "0.775"},
      {"oxygen on the second carbon",
       {{5, 1}, {6, 7}, {7, 6}, {8, 6}, {9, 8}},
       {{5, 6}, {6, 7}, {6, 8}, {8, 9}},
       12,
       "0.617"},
      {"carbon on carbon", {{5, 1}, {6, 6}}, {{5, 6}}, 15, "0.617"},
      {"alone", {{5, 1}}, {}, 15, "0.617"},
      {"carbon before oxygen", {{5, 1}, {6, 6}, {7, 8}}, {{5, 6}, {5, 7}}, 11, "0.704"},
      {"nitrogen before oxygen", {{5, 1}, {6, 7}, {7, 8}}, {{5, 6}, {5, 7}}, 13, "0.775"},
      {"oxygen before nitrogen", {{5, 1}, {6, 8}, {7, 7}}, {{5, 6}, {5, 7}}, 11, "0.704"},
      {"sulphur before nitrogen", {{3, 16}, {5, 1}, {7, 7}}, {{5, 3}, {5, 7}}, 14, "0.704"},
      {"oxygen on the nitrogen only", {{5, 1}, {6, 7}, {7, 8}}, {{5, 6}, {6, 7}}, 13, "0.775"},
  };
  for (const Case& c : cases) {
    TestMolecule m;
    for (auto [serial, element] : c.atoms) Atom(m, serial, element);
    for (auto [a, b] : c.bonds) m.Bond(a, b);
    const Class got = Classify(m, 5);
    EXPECT_EQ(got.code, c.code) << c.what;
    EXPECT_EQ(got.radius, c.radius) << c.what;
  }
}

}  // namespace
