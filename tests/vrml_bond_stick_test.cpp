#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/test_molecule.h"
#include "formats/vrml/bond_stick.h"
#include "textio/out_file.h"
#include "vrml_test_support.h"

namespace {

using testing_support::Crlf;
using testing_support::Written;

// The stick between two atoms of the given colours.
std::string Stick(const tessaline::SceneOptions& options, float x1, float y1, float z1, float x2, float y2, float z2,
                  int serial1 = 1, int serial2 = 2, tessaline::Color color1 = {1, 0.5f, 0},
                  tessaline::Color color2 = {0, 0.5f, 1}) {
  testing_support::TestMolecule t;
  t.Add(serial1, 6, x1, y1, z1).color = color1;
  t.Add(serial2, 6, x2, y2, z2).color = color2;
  const tessaline::Molecule m = t.Build();
  const tessaline::Scene scene = tessaline::BuildScene(m, options);
  const tessaline::AtomIndex first = m[0].serial == serial1 ? 0 : 1;
  return Written([&](textio::OutFile& out) {
    tessaline::WriteBondStick(scene, {first, 1 - first}, tessaline::VrmlLinks(scene), out);
  });
}

std::string Line(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return "<none>";
  return text.substr(at, text.find("\r\n", at) - at);
}

TEST(VrmlBondStick, OrientsTheCylinderFromTheSecondAtomToTheFirst) {
  struct Case {
    float p1[3], p2[3];
    const char* rotation;
    const char* offset;
    const char* height;
  } cases[] = {
      // first atom above the second: no turn
      {{0, 0, 0}, {0, -1.5f, 0}, "\t\t\trotation 0 0 0 0", "\t\t\t\t\ttranslation 0 -0.75 0", "1.5"},
      // along +x: a quarter turn about -z
      {{1, 0, 0}, {0, 0, 0}, "\t\t\trotation 0 0 -1 1.5708", "\t\t\t\t\ttranslation 0 -0.5 0", "1"},
      // first atom below the second: a half turn about the zero axis, written as it is
      {{0, 0, 0}, {0, 2, 0}, "\t\t\trotation 0 0 0 3.14159", "\t\t\t\t\ttranslation 0 -1 0", "2"},
      // d = (3, 4, 0): axis (0, 0, -3), angle arccos(0.8)
      {{0, 0, 0}, {-3, -4, 0}, "\t\t\trotation 0 0 -3 0.643501", "\t\t\t\t\ttranslation 0 -2.5 0", "5"},
      // d = (-2, 0, 1): axis (1, 0, 2), angle arccos(0)
      {{0, 1, 1}, {2, 1, 0}, "\t\t\trotation 1 0 2 1.5708", "\t\t\t\t\ttranslation 0 -1.11803 0", "2.23607"},
      // two atoms at one place: angle 0 in place of arccos(0/0)
      {{1, 1, 1}, {1, 1, 1}, "\t\t\trotation 0 0 0 0", "\t\t\t\t\ttranslation 0 0 0", "0"},
  };
  for (const Case& c : cases) {
    const std::string node = Stick({}, c.p1[0], c.p1[1], c.p1[2], c.p2[0], c.p2[1], c.p2[2]);
    SCOPED_TRACE(c.rotation);
    EXPECT_EQ(Line(node, "\t\t\trotation"), c.rotation);
    EXPECT_EQ(Line(node, "\t\t\t\t\ttranslation"), c.offset);
    EXPECT_EQ(Line(node, "\t\t\t\t\t\t\t\theight"), std::string("\t\t\t\t\t\t\t\theight ") + c.height);
    EXPECT_EQ(vrml_test::Count(node, "nan"), 0);
  }
}

TEST(VrmlBondStick, TranslationHasTwoBlanksAndColourIsTheMean) {
  const std::string node = Stick({}, -1.25f, 0.5f, 3, 0, 0, 0);
  EXPECT_EQ(Line(node, "\t\t\ttranslation"), "\t\t\ttranslation  -1.25 0.5 3");
  EXPECT_EQ(Line(node, "\t\t\t\t\t\t\t\t\tdiffuseColor"), "\t\t\t\t\t\t\t\t\tdiffuseColor 0.5 0.5 0.5");
}

TEST(VrmlBondStick, AnchorFollowsItsTwoSettings) {
  const std::string body =
      "\tchildren[\n"
      "\t\tTransform{\n"
      "\t\t\ttranslation  0 0 0\n"
      "\t\t\trotation 0 0 0 0\n"
      "\t\t\tchildren[\n"
      "\t\t\t\tTransform{\n"
      "\t\t\t\t\ttranslation 0 -1 0\n"
      "\t\t\t\t\tchildren[\n"
      "\t\t\t\t\t\tShape{\n"
      "\t\t\t\t\t\t\tappearance Appearance{\n"
      "\t\t\t\t\t\t\t\tmaterial Material{\n"
      "\t\t\t\t\t\t\t\t\tdiffuseColor 0.5 0.5 0.5\n"
      "\t\t\t\t\t\t\t\t}\n"
      "\t\t\t\t\t\t\t}\n"
      "\t\t\t\t\t\t\tgeometry Cylinder{\n"
      "\t\t\t\t\t\t\t\tradius 0.05\n"
      "\t\t\t\t\t\t\t\theight 2\n"
      "\t\t\t\t\t\t\t}\n"
      "\t\t\t\t\t\t}\n"
      "\t\t\t\t\t]\n"
      "\t\t\t\t}\n"
      "\t\t\t]\n"
      "\t\t}\n"
      "\t]\n";
  struct Case {
    bool anchor, link;
    std::string text;
  } cases[] = {
      {false, false, "\nGroup{\n" + body + "}\n"},
      {false, true, "\nGroup{\n" + body + "}\n"},
      {true, false, "\nAnchor{\n" + body + "\tdescription \"2 Angstroms\"\n\turl [\"#\"]\n}\n"},
      {true, true, "\nAnchor{\n" + body + "\tdescription \"2 Angstroms\"\n\turl \"1crn.htm#A7+12\"\n}\n"},
  };
  for (const Case& c : cases) {
    tessaline::SceneOptions options;
    options.anchorBonds = c.anchor;
    if (c.link) options.reportLink = "1crn.htm";
    EXPECT_EQ(Stick(options, 0, 0, 0, 0, -2, 0, 7, 12), Crlf(c.text)) << c.anchor << c.link;
  }
}

std::string LastWord(const std::string& line) { return line.substr(line.rfind(' ') + 1); }

// Inputs where the other reading of the arithmetic prints a different last
// digit (found and worked out in binary64 with binary32 roundings).
TEST(VrmlBondStick, KeepsTheSpecifiedPrecisionOfEachStep) {
  tessaline::SceneOptions anchored;
  anchored.anchorBonds = true;
  // height and description from the length rounded to single: 9.62399, not 9.62398
  std::string node = Stick(anchored, -10.227f, 5.32f, -6.815f, -9.048f, 14.127f, -3.118f);
  EXPECT_EQ(LastWord(Line(node, "\t\t\t\t\t\t\t\theight")), "9.62399");
  EXPECT_EQ(Line(node, "\tdescription"), "\tdescription \"9.62399 Angstroms\"");
  // the angle from the unrounded length: 0.536909, not 0.536908
  node = Stick(anchored, 11.529f, 3.903f, 17.355f, 16.333f, -6.904f, 13.077f);
  EXPECT_EQ(LastWord(Line(node, "\t\t\trotation")), "0.536909");
  // differences held in single precision: 9.05449, not 9.0545
  node = Stick(anchored, -13.592f, -16.147f, 0.569f, -10.413f, -15.884f, 9.043f);
  EXPECT_EQ(LastWord(Line(node, "\t\t\t\t\t\t\t\theight")), "9.05449");
  // the colour sum in double: 0.420068, not 0.420069
  node = Stick(anchored, 0, 0, 0, 1, 0, 0, 1, 2, {0.6438228487968445f, 0, 0}, {0.19631412625312805f, 0, 0});
  EXPECT_EQ(Line(node, "\t\t\t\t\t\t\t\t\tdiffuseColor"), "\t\t\t\t\t\t\t\t\tdiffuseColor 0.420068 0 0");
}

}  // namespace
