#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "vrml_test_support.h"

namespace {

using testing_support::Crlf;
using testing_support::NewMolecule;
using testing_support::TempDir;
using vrml_test::Bond;
using vrml_test::Count;
using vrml_test::Place;
using vrml_test::World;

// Two carbons and an oxygen, bonds 1-2 (along -x) and 1-3 (along +y).
std::unique_ptr<CMolecule> Carbonyl() {
  auto m = NewMolecule();
  Place(*m, {1, 6, 0.5f, -1, 2, 0.5f, 0.25f, 1});
  Place(*m, {2, 6, 1.5f, -1, 2, 0.5f, 0.25f, 1});
  Place(*m, {3, 8, 0.5f, 1, 2, 1, 0, 0, ' ', 'O'});
  Bond(*m, 1, 2);
  Bond(*m, 3, 1);
  m->htmlPath = "C:\\data\\1abc.htm";
  return m;
}

// An oxygen with two hydrogens and a hydrogen on its own.
std::unique_ptr<CMolecule> Water() {
  auto m = NewMolecule();
  Place(*m, {1, 8, 0, 0, 0, 1, 0, 0, ' ', 'O'});
  Place(*m, {2, 1, 0.75f, 0.5f, 0, 1, 1, 1, ' ', 'H'});
  Place(*m, {3, 1, -0.75f, 0.5f, 0, 1, 1, 1, ' ', 'H'});
  Place(*m, {4, 1, 5, 5, 5, 1, 1, 1, ' ', 'H'});
  Bond(*m, 1, 2);
  Bond(*m, 1, 3);
  return m;
}

struct GoldenCase {
  const char* file;
  std::unique_ptr<CMolecule> (*molecule)();
  DisplayMode mode;
  bool anchorAtoms, anchorBonds, linkToHtml;
};

TEST(VrmlScene, WritesGoldenWorldsForEachStyleAndAnchorSetting) {
  const GoldenCase cases[] = {
      {"carbonyl-ball-and-stick-linked.wrl", Carbonyl, BallAndStick, true, true, true},
      {"carbonyl-ball-and-stick-plain.wrl", Carbonyl, BallAndStick, false, false, true},
      // Stick mode writes no atoms, so their anchor setting does not show.
      {"carbonyl-stick-unlinked.wrl", Carbonyl, Stick, true, true, false},
      {"water-space-filling-unlinked.wrl", Water, SpaceFilling, true, true, false},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    auto m = c.molecule();
    m->displayMode = c.mode;
    m->anchorAtoms = c.anchorAtoms;
    m->anchorBonds = c.anchorBonds;
    m->linkToHtml = c.linkToHtml;
    EXPECT_EQ(World(*m, dir), vrml_test::Golden(c.file));
  }
}

TEST(VrmlScene, EmptyStoreGivesTheHeaderAloneInEveryMode) {
  for (DisplayMode mode : {BallAndStick, Stick, SpaceFilling, Ribbons}) {
    TempDir dir;
    auto m = NewMolecule();
    m->displayMode = mode;
    EXPECT_EQ(World(*m, dir), Crlf(vrml_test::kHeader)) << mode;
  }
}

TEST(VrmlScene, WriteToAnOpenFileMatchesTheFileWriter) {
  TempDir dir;
  auto m = Carbonyl();
  const std::string world = World(*m, dir);
  const std::string piece =
      vrml_test::Written(dir, [&](textio::OutFile& out) { EXPECT_TRUE(m->WriteVrml(out)); });
  EXPECT_EQ(piece, world);
}

TEST(VrmlScene, UnknownElementsShareOneDefinition) {
  TempDir dir;
  auto m = NewMolecule();
  Place(*m, {1, -1, 0, 0, 0, 1, 0, 1, 'X', 'x'});
  Place(*m, {2, 6, 1, 0, 0, 0.5f, 0.5f, 0.5f});
  Place(*m, {3, -1, 2, 0, 0, 0, 1, 0, 'Q', 'q'});
  const std::string world = World(*m, dir);
  EXPECT_EQ(Count(world, "DEF A-1 Shape{"), 1);
  EXPECT_EQ(Count(world, "\t\t\tchildren USE A-1\r\n"), 1);
  EXPECT_EQ(Count(world, "DEF A6 Shape{"), 1);
  EXPECT_LT(world.find("DEF A-1"), world.find("translation 1 0 0"));
  EXPECT_GT(world.find("USE A-1"), world.find("translation 2 0 0"));
  EXPECT_EQ(Count(world, "diffuseColor 0 1 0"), 0);  // the reuse takes the first colour
}

TEST(VrmlScene, SpaceFillingClassZeroIsSharedAcrossElements) {
  TempDir dir;
  auto m = NewMolecule();
  m->displayMode = SpaceFilling;
  Place(*m, {1, 2, 0, 0, 0, 0.25f, 0.25f, 0.25f});   // helium
  Place(*m, {2, 54, 3, 0, 0, 0.75f, 0.75f, 0.75f});  // xenon
  Place(*m, {3, -1, 6, 0, 0, 0.5f, 0.5f, 0.5f});
  const std::string world = World(*m, dir);
  EXPECT_EQ(Count(world, "DEF A0 Shape{"), 1);
  EXPECT_EQ(Count(world, "USE A0\r\n"), 2);
  EXPECT_EQ(Count(world, "diffuseColor 0.25 0.25 0.25\r\n\t\t\t\t\t\t}\r\n\t\t\t\t\t}\r\n\t\t\t\t\tgeometry "
                         "Sphere{\r\n\t\t\t\t\t\tradius 1\r\n"),
            1);
}

TEST(VrmlScene, HiddenHydrogensLeaveNoNodesButStillCountForClasses) {
  {
    TempDir dir;
    auto m = Water();
    m->hideHydrogens = true;
    m->displayMode = BallAndStick;
    const std::string world = World(*m, dir);
    EXPECT_EQ(Count(world, "Transform{"), 1);  // the oxygen, no bond
    EXPECT_EQ(Count(world, "Cylinder"), 0);
  }
  {
    TempDir dir;
    auto m = Water();
    m->hideHydrogens = true;
    m->displayMode = SpaceFilling;
    const std::string world = World(*m, dir);
    EXPECT_EQ(Count(world, "Transform{"), 1);
    EXPECT_EQ(Count(world, "DEF A81 "), 1);  // two bonds, both to hidden hydrogens
  }
}

TEST(VrmlScene, BondPassDrawsSetPairsUpToTheHighestSerialOnly) {
  TempDir dir;
  auto m = NewMolecule();
  m->displayMode = Stick;
  Place(*m, {1, 6, 0, 0, 0, 1, 1, 1});
  // Slot 2 is empty, but its tables hold an earlier read's atom.
  m->x[2] = 0;
  m->y[2] = -2;
  m->z[2] = 0;
  m->red[2] = 0;
  m->green[2] = 0;
  m->blue[2] = 0;
  Place(*m, {3, 6, 4, 0, 0, 1, 1, 1});
  Bond(*m, 1, 2);
  Bond(*m, 3, 7);   // above highestSerial 3
  m->bonded[3][3] = 1;  // a set diagonal is no bond
  const std::string world = World(*m, dir);
  EXPECT_EQ(Count(world, "Cylinder"), 1);
  EXPECT_EQ(Count(world, "\t\t\ttranslation  0 0 0\r\n\t\t\trotation 0 0 0 0\r\n"), 1);
  EXPECT_EQ(Count(world, "diffuseColor 0.5 0.5 0.5\r\n"), 1);
}

TEST(VrmlScene, AtomsPrecedeBondsAndPairsComeInRowOrder) {
  TempDir dir;
  auto m = NewMolecule();
  m->anchorBonds = true;
  m->linkToHtml = true;
  m->htmlPath = "r.htm";
  for (int s = 0; s < 4; ++s) Place(*m, {s, 6, static_cast<float>(s), 0, 0, 1, 1, 1});
  Bond(*m, 3, 0);
  Bond(*m, 2, 1);
  Bond(*m, 0, 2);
  const std::string world = World(*m, dir);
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

TEST(VrmlScene, UnopenableFileGivesZeroAndLeavesNothing) {
  TempDir dir;
  auto m = Carbonyl();
  m->vrmlPath = dir.file("missing/world.wrl");
  EXPECT_EQ(m->WriteVrml(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
  m->vrmlPath.clear();
  EXPECT_EQ(m->WriteVrml(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(VrmlScene, ExistingFileIsReplaced) {
  TempDir dir;
  auto m = NewMolecule();
  testing_support::WriteFile(dir.file("world.wrl"), std::string(5000, 'x'));
  EXPECT_EQ(World(*m, dir), Crlf(vrml_test::kHeader));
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
    TempDir dir;
    auto m = NewMolecule();
    m->anchorAtoms = true;
    m->linkToHtml = true;
    m->htmlPath = "C:\\out\\a\"b.htm";
    Place(*m, {1, 6, 0, 0, 0, 1, 1, 1, c.first, c.second});
    const std::string world = World(*m, dir);
    EXPECT_NE(world.find(std::string("\tdescription ") + c.description + "\r\n"), std::string::npos)
        << c.description;
    EXPECT_NE(world.find("\turl \"a\\\"b.htm#A1\"\r\n"), std::string::npos);
  }
}

TEST(VrmlScene, HtmlFileNameIsTheTextAfterTheLastSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\data\\1crn.htm", "1crn.htm"}, {"/home/me/1crn.htm", "1crn.htm"},
      {"C:\\a/b\\c.htm", "c.htm"},        {"a\\b/c.htm", "c.htm"},
      {"plain.htm", "plain.htm"},         {"", ""},
      {"C:\\data\\", ""},
  };
  auto m = NewMolecule();
  for (const auto& [path, name] : cases) {
    m->htmlPath = path;
    EXPECT_EQ(m->HtmlFileName(), name) << path;
    EXPECT_EQ(m->htmlPath, path);
  }
}

// Stores no reader would leave: odd element numbers, a set diagonal, bonds to
// empty slots, a highest serial beyond the tables or below zero. Every mode
// writes a complete world (the sanitized build checks every access).
TEST(VrmlScene, AnyStoreContentsGiveAWorld) {
  std::mt19937 random(7);
  const int elements[] = {1, 6, 7, 8, 16, 0, -1, 3, 54, 200, -32768, 32767};
  for (int highest : {kMaxAtoms + 2000, 399, -3}) {
    auto m = NewMolecule();
    for (int s = 0; s < 400; ++s) {
      const int e = elements[random() % std::size(elements)];
      Place(*m, {s, e, static_cast<float>(random() % 100), 0, static_cast<float>(random() % 7), 1, 1, 1,
                 static_cast<char>(random()), static_cast<char>(random())});
    }
    for (int b = 0; b < 500; ++b) Bond(*m, random() % 420, random() % 420);
    Bond(*m, 4999, 4998);
    m->highestSerial = highest;
    m->anchorAtoms = m->anchorBonds = m->linkToHtml = true;
    for (DisplayMode mode : {BallAndStick, Stick, SpaceFilling, Ribbons}) {
      TempDir dir;
      m->displayMode = mode;
      const std::string world = World(*m, dir);
      EXPECT_EQ(world.rfind(Crlf(vrml_test::kHeader), 0), 0u) << highest << " " << mode;
      EXPECT_EQ(Count(world, "nan"), 0);
    }
  }
}

TEST(VrmlScene, LongReportNameIsWrittenWhole) {
  TempDir dir;
  auto m = Carbonyl();
  m->anchorAtoms = m->anchorBonds = m->linkToHtml = true;
  const std::string name = std::string(3000, 'a') + "\"" + std::string(6000, 'b') + ".htm";
  m->htmlPath = "C:\\data\\" + name;
  const std::string world = World(*m, dir);
  const std::string url = std::string(3000, 'a') + "\\\"" + std::string(6000, 'b') + ".htm#A";
  EXPECT_EQ(Count(world, "\turl \"" + url + "1\"\r\n"), 1);
  EXPECT_EQ(Count(world, "\turl \"" + url + "1+3\"\r\n"), 1);
  EXPECT_EQ(Count(world, "\turl \"" + url), 5);
}

}  // namespace
