#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "textio/out_file.h"
#include "conversion/name_rules.h"
#include "formats/vrml/vrml_world.h"
#include "vrml_test_support.h"

namespace {

using tessaline::DisplayStyle;
using testing_support::Crlf;
using testing_support::TempDir;
using testing_support::TestMolecule;
using vrml_test::Count;
using vrml_test::Place;
using vrml_test::Scene;
using vrml_test::World;

// Two carbons and an oxygen, bonds 1-2 (along -x) and 1-3 (along +y).
TestMolecule Carbonyl() {
  TestMolecule m;
  Place(m, {1, 6, 0.5f, -1, 2, 0.5f, 0.25f, 1});
  Place(m, {2, 6, 1.5f, -1, 2, 0.5f, 0.25f, 1});
  Place(m, {3, 8, 0.5f, 1, 2, 1, 0, 0, ' ', 'O'});
  m.Bond(1, 2);
  m.Bond(3, 1);
  return m;
}

// An oxygen with two hydrogens and a hydrogen on its own.
TestMolecule Water() {
  TestMolecule m;
  Place(m, {1, 8, 0, 0, 0, 1, 0, 0, ' ', 'O'});
  Place(m, {2, 1, 0.75f, 0.5f, 0, 1, 1, 1, ' ', 'H'});
  Place(m, {3, 1, -0.75f, 0.5f, 0, 1, 1, 1, ' ', 'H'});
  Place(m, {4, 1, 5, 5, 5, 1, 1, 1, ' ', 'H'});
  m.Bond(1, 2);
  m.Bond(1, 3);
  return m;
}

struct GoldenCase {
  const char* file;
  TestMolecule (*molecule)();
  DisplayStyle style;
  bool anchorAtoms, anchorBonds, linkToReport;
};

TEST(VrmlScene, WritesGoldenWorldsForEachStyleAndAnchorSetting) {
  const GoldenCase cases[] = {
      {"carbonyl-ball-and-stick-linked.wrl", Carbonyl, DisplayStyle::kBallAndStick, true, true, true},
      {"carbonyl-ball-and-stick-plain.wrl", Carbonyl, DisplayStyle::kBallAndStick, false, false, true},
      // Stick style writes no atoms, so their anchor setting does not show.
      {"carbonyl-stick-unlinked.wrl", Carbonyl, DisplayStyle::kStick, true, true, false},
      {"water-space-filling-unlinked.wrl", Water, DisplayStyle::kSpaceFilling, true, true, false},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.file);
    const tessaline::SceneOptions options =
        Scene(c.style, c.anchorAtoms, c.anchorBonds, c.linkToReport ? "1abc.htm" : nullptr);
    EXPECT_EQ(World(c.molecule(), options), vrml_test::Golden(c.file));
  }
}

TEST(VrmlScene, EmptyMoleculeGivesTheHeaderAloneInEveryStyle) {
  for (DisplayStyle style :
       {DisplayStyle::kBallAndStick, DisplayStyle::kStick, DisplayStyle::kSpaceFilling, DisplayStyle::kRibbons}) {
    EXPECT_EQ(World(TestMolecule(), Scene(style)), Crlf(vrml_test::kHeader)) << static_cast<int>(style);
  }
}

TEST(VrmlScene, UnknownElementsShareOneDefinition) {
  TestMolecule m;
  Place(m, {1, -1, 0, 0, 0, 1, 0, 1, 'X', 'x'});
  Place(m, {2, 6, 1, 0, 0, 0.5f, 0.5f, 0.5f});
  Place(m, {3, -1, 2, 0, 0, 0, 1, 0, 'Q', 'q'});
  const std::string world = World(m);
  EXPECT_EQ(Count(world, "DEF A-1 Shape{"), 1);
  EXPECT_EQ(Count(world, "\t\t\tchildren USE A-1\r\n"), 1);
  EXPECT_EQ(Count(world, "DEF A6 Shape{"), 1);
  EXPECT_LT(world.find("DEF A-1"), world.find("translation 1 0 0"));
  EXPECT_GT(world.find("USE A-1"), world.find("translation 2 0 0"));
  EXPECT_EQ(Count(world, "diffuseColor 0 1 0"), 0);  // the reuse takes the first colour
}

TEST(VrmlScene, SpaceFillingClassZeroIsSharedAcrossElements) {
  TestMolecule m;
  Place(m, {1, 2, 0, 0, 0, 0.25f, 0.25f, 0.25f});   // helium
  Place(m, {2, 54, 3, 0, 0, 0.75f, 0.75f, 0.75f});  // xenon
  Place(m, {3, -1, 6, 0, 0, 0.5f, 0.5f, 0.5f});
  const std::string world = World(m, Scene(DisplayStyle::kSpaceFilling));
  EXPECT_EQ(Count(world, "DEF A0 Shape{"), 1);
  EXPECT_EQ(Count(world, "USE A0\r\n"), 2);
  EXPECT_EQ(Count(world, "diffuseColor 0.25 0.25 0.25\r\n\t\t\t\t\t\t}\r\n\t\t\t\t\t}\r\n\t\t\t\t\tgeometry "
                         "Sphere{\r\n\t\t\t\t\t\tradius 1\r\n"),
            1);
}

TEST(VrmlScene, HiddenHydrogensLeaveNoNodesButStillCountForClasses) {
  tessaline::SceneOptions options = Scene(DisplayStyle::kBallAndStick);
  options.hideHydrogens = true;
  std::string world = World(Water(), options);
  EXPECT_EQ(Count(world, "Transform{"), 1);  // the oxygen, no bond
  EXPECT_EQ(Count(world, "Cylinder"), 0);

  options.style = DisplayStyle::kSpaceFilling;
  world = World(Water(), options);
  EXPECT_EQ(Count(world, "Transform{"), 1);
  EXPECT_EQ(Count(world, "DEF A81 "), 1);  // two bonds, both to hidden hydrogens
}

// Every bond joins two atoms of this molecule: an atom whose element names
// nothing to draw (element 0) keeps its bonds, while a bond to a serial the
// molecule never held, or of an atom to itself, is no bond at all (a stick
// to stale or zero coordinates once).
TEST(VrmlScene, BondPassDrawsBondsBetweenStoredAtomsOnly) {
  TestMolecule m;
  Place(m, {1, 6, 0, 0, 0, 1, 1, 1});
  Place(m, {2, 0, 0, -2, 0, 0, 0, 0});  // stored, not drawn
  Place(m, {3, 6, 4, 0, 0, 1, 1, 1});
  m.Bond(1, 2);
  m.Bond(3, 7);  // no atom 7
  m.Bond(3, 3);
  std::string world = World(m, Scene(DisplayStyle::kStick));
  EXPECT_EQ(Count(world, "Cylinder"), 1);
  EXPECT_EQ(Count(world, "\t\t\ttranslation  0 0 0\r\n\t\t\trotation 0 0 0 0\r\n"), 1);
  EXPECT_EQ(Count(world, "diffuseColor 0.5 0.5 0.5\r\n"), 1);

  world = World(m, Scene(DisplayStyle::kBallAndStick));
  EXPECT_EQ(Count(world, "\nGroup {"), 2);  // atoms 1 and 3
  EXPECT_EQ(Count(world, "Cylinder"), 1);
}

TEST(VrmlScene, AtomsPrecedeBondsAndPairsComeInRowOrder) {
  TestMolecule m;
  for (int s = 0; s < 4; ++s) Place(m, {s, 6, static_cast<float>(s), 0, 0, 1, 1, 1});
  m.Bond(3, 0);
  m.Bond(2, 1);
  m.Bond(0, 2);
  const std::string world = World(m, Scene(DisplayStyle::kBallAndStick, false, true, "r.htm"));
  const std::size_t lastAtom = world.rfind("Group {");
  const std::size_t a02 = world.find("r.htm#A0+2\"");
  const std::size_t a03 = world.find("r.htm#A0+3\"");
  const std::size_t a12 = world.find("r.htm#A1+2\"");
  ASSERT_NE(a12, std::string::npos);
  EXPECT_LT(lastAtom, a02);
  EXPECT_LT(a02, a03);
  EXPECT_LT(a03, a12);
  EXPECT_EQ(Count(world, "url \"r.htm#A"), 3);
}

TEST(VrmlScene, AStreamThatDidNotOpenTakesNothingAndSaysWhy) {
  TempDir dir;
  const tessaline::Molecule m = Carbonyl().Build();
  for (const std::string& path : {dir.file("missing/world.wrl"), std::string()}) {
    textio::OutFile out(path);
    const tessaline::Status written = tessaline::WriteVrml(m, Scene(DisplayStyle::kBallAndStick), out);
    EXPECT_FALSE(written.ok()) << path;
    EXPECT_EQ(written.reason().rfind("cannot open", 0), 0u) << written.reason();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(VrmlScene, ExistingFileIsReplaced) {
  TempDir dir;
  const std::string path = dir.file("world.wrl");
  testing_support::WriteFile(path, std::string(5000, 'x'));
  {
    textio::OutFile out(path);
    ASSERT_TRUE(tessaline::WriteVrml(TestMolecule().Build(), {}, out).ok());
  }
  EXPECT_EQ(testing_support::ReadFile(path), Crlf(vrml_test::kHeader));
}

TEST(VrmlScene, SymbolCharactersAndReportNameCannotBreakTheWorld) {
  struct Case {
    char first, second;
    const char* description;
  } cases[] = {
      {' ', 'C', "\" C  - Atom #1\""},
      {'"', '\\', "\"\\\"\\\\  - Atom #1\""},
      {'\0', 'C', "\" C  - Atom #1\""},
      {'\x7f', '\x1f', "\"    - Atom #1\""},
      {'\xe9', 'A', "\" A  - Atom #1\""},
      {'~', '!', "\"~!  - Atom #1\""},
  };
  for (const Case& c : cases) {
    TestMolecule m;
    Place(m, {1, 6, 0, 0, 0, 1, 1, 1, c.first, c.second});
    const std::string world = World(
        m, Scene(DisplayStyle::kBallAndStick, true, false, tessaline::FileNameOf("C:\\out\\a\"b.htm", tessaline::PathStyle::kWindows).c_str()));
    EXPECT_NE(world.find(std::string("\tdescription ") + c.description + "\r\n"), std::string::npos)
        << c.description;
    EXPECT_NE(world.find("\turl \"a\\\"b.htm#A1\"\r\n"), std::string::npos);
  }
}

// A browser reads what follows the first '#' of a link as the place in the
// page, what follows '?' as a query and what comes before ':' as a scheme:
// the name's own '#', '%', '?' and ':', and bytes outside printable ASCII,
// are percent-encoded, on atoms and bonds alike; other names keep their
// bytes, so that every link names the report file beside the world.
TEST(VrmlScene, ReportNamesAreEncodedAsTheFilePartOfALink) {
  const std::pair<const char*, const char*> cases[] = {
      {"a#b.htm", "a%23b.htm"},
      {"100%.htm", "100%25.htm"},
      {"caf\xc3\xa9 1.htm", "caf%C3%A9 1.htm"},
      {"tab\there\x7f.htm", "tab%09here%7F.htm"},
      {"x\"#y.htm", "x\\\"%23y.htm"},
      {"plain-name_(1)+&=.htm", "plain-name_(1)+&=.htm"},
      {"que?ry.htm", "que%3Fry.htm"},
      {"javascript:alert(1).htm", "javascript%3Aalert(1).htm"},
      {"https:x.htm", "https%3Ax.htm"},
      {"evil\\pept.htm", "evil%5Cpept.htm"},
  };
  for (const auto& [name, url] : cases) {
    const std::string world = World(Carbonyl(), Scene(DisplayStyle::kBallAndStick, true, true, name));
    EXPECT_EQ(Count(world, std::string("\turl \"") + url + "#A1\"\r\n"), 1) << name;
    EXPECT_EQ(Count(world, std::string("\turl \"") + url + "#A1+3\"\r\n"), 1) << name;
  }
}

// The dialog's paths take '\\' and '/'; on Linux and macOS a name may hold
// '\\' (evil\\pept.htm beside pept.htm), so '/' alone separates there.
TEST(VrmlScene, ReportFileNameIsTheTextAfterTheLastSeparator) {
  const struct {
    const char* path;
    const char* windows;
    const char* posix;
  } cases[] = {
      {"C:\\data\\1crn.htm", "1crn.htm", "C:\\data\\1crn.htm"},
      {"/home/me/1crn.htm", "1crn.htm", "1crn.htm"},
      {"C:\\a/b\\c.htm", "c.htm", "b\\c.htm"},
      {"a\\b/c.htm", "c.htm", "c.htm"},
      {"out/evil\\pept.htm", "pept.htm", "evil\\pept.htm"},
      {"plain.htm", "plain.htm", "plain.htm"},
      {"", "", ""},
      {"C:\\data\\", "", "C:\\data\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tessaline::FileNameOf(c.path, tessaline::PathStyle::kWindows), c.windows) << c.path;
#ifndef _WIN32
    EXPECT_EQ(tessaline::FileNameOf(c.path), c.posix) << c.path;
#endif
  }
}

// Molecules no reader makes: odd element numbers, random symbol bytes,
// bonds to serials without atoms and of atoms to themselves, serials far
// apart. Every style writes a complete world (the sanitized build checks
// every access).
TEST(VrmlScene, AnyMoleculeGivesAWorld) {
  std::mt19937 random(7);
  const int elements[] = {1, 6, 7, 8, 16, 0, -1, 3, 54, 200, -32768, 32767};
  for (int spread : {1, 1000, 5000000}) {
    TestMolecule m;
    for (int k = 0; k < 400; ++k) {
      const int e = elements[random() % std::size(elements)];
      Place(m, {k * spread, e, static_cast<float>(random() % 100), 0, static_cast<float>(random() % 7), 1, 1, 1,
                static_cast<char>(random()), static_cast<char>(random())});
    }
    for (int b = 0; b < 500; ++b)
      m.Bond(static_cast<int>(random() % 420) * spread, static_cast<int>(random() % 420) * spread);
    m.Bond(4999, 4998);
    const tessaline::Molecule molecule = m.Build();
    for (DisplayStyle style :
         {DisplayStyle::kBallAndStick, DisplayStyle::kStick, DisplayStyle::kSpaceFilling, DisplayStyle::kRibbons}) {
      const std::string world =
          testing_support::WorldOf(molecule, Scene(style, true, true, "r.htm"));
      EXPECT_EQ(world.rfind(Crlf(vrml_test::kHeader), 0), 0u) << spread << " " << static_cast<int>(style);
      EXPECT_EQ(Count(world, "nan"), 0);
    }
  }
}

TEST(VrmlScene, LongReportNameIsWrittenWhole) {
  const std::string name = std::string(3000, 'a') + "\"" + std::string(6000, 'b') + ".htm";
  const std::string world =
      World(Carbonyl(), Scene(DisplayStyle::kBallAndStick, true, true,
                              tessaline::FileNameOf("C:\\data\\" + name, tessaline::PathStyle::kWindows).c_str()));
  const std::string url = std::string(3000, 'a') + "\\\"" + std::string(6000, 'b') + ".htm#A";
  EXPECT_EQ(Count(world, "\turl \"" + url + "1\"\r\n"), 1);
  EXPECT_EQ(Count(world, "\turl \"" + url + "1+3\"\r\n"), 1);
  EXPECT_EQ(Count(world, "\turl \"" + url), 5);
}

}  // namespace
