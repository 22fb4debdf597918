// Each read describes its file alone. Once, a bond could end in a serial the
// file never stored and was drawn and measured to stale or zero
// coordinates; a repeated serial with distance bonds was bonded to itself
// (zero-length sticks, rows of nan); a stopped read kept the previous
// file's highest serial and lost the atoms above it; an atom on a last line
// without a newline was dropped.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "molecule/pdb_reader.h"
#include "support/fixtures.h"
#include "vrml_test_support.h"

using namespace testing_support;

namespace {

TEST(MendedReads, EveryBondJoinsTwoAtomsOfThisFile) {
  const std::string model = AtomLine(1, " N  ", 0, 0, 0) + "\n" + AtomLine(2, " C  ", 1.4, 0, 0) + "\n" +
                            AtomLine(3, " C  ", 1.4, 1.4, 0) + "\n";
  const struct {
    const char* what;
    std::string text;
    std::optional<float> maxBondLength;
    std::size_t atoms, bonds, angleRows;
    bool complete;
  } cases[] = {
      {"CONECT to a serial without an atom",
       AtomLine(1, " C  ", 10, 10, 10) + "\n" + AtomLine(5, " C  ", 0, 0, 0) + "\n" + ConectLine(1, {3}) + "\n",
       std::nullopt, 2, 0, 0, true},
      {"CONECT of an atom to itself", model + ConectLine(2, {2, 3}) + "\n", std::nullopt, 3, 1, 0, true},
      {"two models repeating their serials", model + "ENDMDL\nMODEL        2\n" + model, 1.7f, 3, 2, 1, true},
      {"serials restarting in one file", model + AtomLine(1, " N  ", 0, 0, 0) + "\n", 1.7f, 3, 2, 1, true},
      {"the last ATOM record without a newline", model + AtomLine(4, " O  ", 9, 9, 9), 1.7f, 4, 2, 1, true},
      {"a stop after atoms above an earlier file's highest serial",
       model + AtomLine(4, " O  ", 0, 1.4, 0) + "\n" + AtomLine(5000, " C  ", 0, 0, 0) + "\n", 1.7f, 4, 0, 0, false},
  };
  TempDir dir;
  // An earlier read with a lower highest serial and an atom at the origin.
  ASSERT_TRUE(ReadPdbText(dir, AtomLine(1, " C  ", 0, 0, 0) + "\n", DialogRead()).complete());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tessaline::PdbReadResult read = ReadPdbText(dir, c.text, DialogRead(c.maxBondLength));
    EXPECT_EQ(read.complete(), c.complete);
    const tessaline::Molecule& m = read.molecule;
    EXPECT_EQ(m.size(), c.atoms);
    EXPECT_EQ(m.highest_serial(), m.atoms().back().serial);
    EXPECT_EQ(m.bond_count(), c.bonds);

    tessaline::SceneOptions options;
    options.anchorAtoms = options.anchorBonds = true;
    const std::string world = WorldOf(m, options);
    EXPECT_EQ(vrml_test::Count(world, "Cylinder"), static_cast<int>(c.bonds));
    EXPECT_EQ(vrml_test::Count(world, "  - Atom #"), static_cast<int>(c.atoms));  // every atom drawn
    EXPECT_EQ(vrml_test::Count(world, "height 0\r\n"), 0);
    const std::string report = TextReportOf(m);
    EXPECT_EQ(vrml_test::Count(report, "nan"), 0);
    EXPECT_EQ(vrml_test::Count(report, "\r\n"), 15 + static_cast<int>(c.bonds + c.angleRows));
    EXPECT_EQ(vrml_test::Count(HtmlReportOf(m), "<TR><TD>"), 3 + static_cast<int>(c.bonds + c.angleRows));
  }
}

}  // namespace
