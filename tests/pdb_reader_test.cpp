#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "molecule/pdb_reader.h"
#include "support/fixtures.h"

using namespace testing_support;
using tessaline::PdbReadResult;
using Stop = tessaline::PdbReadResult::Stop;

namespace {

// Bonds as serial pairs, lower serial first, in order.
std::vector<std::pair<int, int>> BondSerials(const tessaline::Molecule& m) {
  std::vector<std::pair<int, int>> bonds;
  for (tessaline::AtomIndex i = 0; i < static_cast<tessaline::AtomIndex>(m.size()); ++i)
    for (tessaline::AtomIndex j : m.neighbours(i))
      if (j > i) bonds.emplace_back(m[i].serial, m[j].serial);
  return bonds;
}

std::vector<int> Serials(const tessaline::Molecule& m) {
  std::vector<int> serials;
  for (const tessaline::Atom& atom : m.atoms()) serials.push_back(atom.serial);
  return serials;
}

class PdbReader : public ::testing::Test {
 protected:
  TempDir dir;

  PdbReadResult Read(const std::string& text, const tessaline::PdbReadOptions& options = DialogRead()) {
    return ReadPdbText(dir, text, options);
  }
  // A read expected to take the whole file.
  tessaline::Molecule ReadWhole(const std::string& text, const tessaline::PdbReadOptions& options = DialogRead()) {
    PdbReadResult result = Read(text, options);
    EXPECT_TRUE(result.complete()) << result.status.reason();
    EXPECT_TRUE(result.status.ok());
    EXPECT_EQ(result.line, 0);
    return std::move(result.molecule);
  }
  // An atom record with the given columns 7-11, 13-14 and x field, rest blank.
  static std::string Record(const char* serial, const char* symbol, const char* xField,
                            const char* name = "ATOM  ") {
    std::string line(54, ' ');
    line.replace(0, 6, name);
    line.replace(6, 5, serial);
    line.replace(12, 2, symbol);
    line.replace(30, 8, xField);
    line.replace(38, 8, "   0.000");
    line.replace(46, 8, "   0.000");
    return line;
  }
};

TEST_F(PdbReader, ReadsCoordinatesDigitByDigit) {
  const struct {
    const char* field;
    float value;
  } cases[] = {
      {"  -1.500", -1.5f},
      {"1234.567", 0x1.34a44ap+10f},      // 1234.567 to single precision
      {"   0.000", 0.0f},
      {"        ", 0.0f},
      {"  -0.001", -0x1.0624dep-10f},      // -0.001f
      {"   3.000", 0x1.800002p+1f},        // one float above 3: the weight steps by 0.1f
      {"   0.100", 0x1.99999cp-4f},        // one float above 0.1f
      {"12345678", 0x1.34cb64p+10f},       // a digit at the point counts in tenths
      {"-  -1.25", 0x1.000002p-3f},        // two minus signs cancel; the 1 counts as tenths
      {"   1.5-9", 0x1.824dd2p+0f},        // a sign after position 4 is ignored
      {"  17.166", 17.166f},
  };
  for (const auto& c : cases) {
    const tessaline::Molecule m = ReadWhole(Record("    1", " C", c.field) + "\n");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].x, c.value) << c.field;
  }
}

TEST_F(PdbReader, ReadsSerialsByTheDecimalRule) {
  const struct {
    const char* columns;
    int serial;
  } cases[] = {
      {"    7", 7}, {" 4999", 4999}, {"    0", 0}, {"  -12", 12}, {"0 0 1", 1},
      {"  12A", 137},  // a stray units character shifts the serial by its code
      {"A0000", 0},    // no hybrid-36 in the dialog's limits
  };
  for (const auto& c : cases) {
    const tessaline::Molecule m = ReadWhole(Record(c.columns, " N", "   1.000") + "\n");
    ASSERT_EQ(m.size(), 1u) << c.columns;
    EXPECT_EQ(m[0].serial, c.serial) << c.columns;
    EXPECT_EQ(m[0].element, tessaline::Element::kNitrogen) << c.columns;
    EXPECT_EQ(m.highest_serial(), c.serial) << c.columns;
  }
}

TEST_F(PdbReader, StoresElementFieldAndColour) {
  const tessaline::Molecule m = ReadWhole(Record("    1", "1H", "   0.000") + "\n" +      //
                                          Record("    2", " C", "   0.000") + "\n" +      //
                                          Record("    3", "FE", "   0.000") + "\n" +      //
                                          Record("    4", "CA", "   0.000", "HETATM") + "\n" +
                                          Record("    5", " c", "   0.000") + "\n" +      //
                                          Record("    6", "HG", "   0.000") + "\n");
  ASSERT_EQ(m.size(), 6u);
  EXPECT_EQ(m[0].symbol[0], ' ');
  EXPECT_EQ(m[0].symbol[1], 'H');
  EXPECT_EQ(m[0].element, tessaline::Element::kHydrogen);
  EXPECT_EQ(m[0].color.red, 0.9f);
  EXPECT_EQ(m[1].element, tessaline::Element::kCarbon);
  EXPECT_EQ(m[2].symbol[0], 'F');
  EXPECT_EQ(tessaline::Number(m[2].element), 26);
  EXPECT_EQ(m[2].color.blue, 0.8f);
  EXPECT_EQ(tessaline::Number(m[3].element), 20);
  EXPECT_EQ(m[4].element, tessaline::Element::kUnknown);
  EXPECT_EQ(m[4].color.green, 0.7f);
  EXPECT_EQ(m[5].element, tessaline::Element::kNone);  // stored, not drawn
  EXPECT_EQ(m.highest_serial(), 6);
}

TEST_F(PdbReader, RecognisesOnlyExactRecordNames) {
  const std::string lines = Record("    1", " C", "   1.000", "ATOM  ") + "\n" +
                            Record("    2", " C", "   1.000", "ATOMS ") + "\n" +
                            Record("    3", " C", "   1.000", "atom  ") + "\n" +
                            Record("    4", " C", "   1.000", "HETATM") + "\n" +
                            Record("    5", " C", "   1.000", "hetatm") + "\n" + "ATOM\n" + "\n";
  EXPECT_EQ(Serials(ReadWhole(lines)), (std::vector<int>{1, 4}));
}

TEST_F(PdbReader, ShortLinesReadAsNulThenBlanks) {
  // Ends after column 13: column 14 is the NUL that ends the line, columns
  // past it blanks, so the coordinates read as 0.
  const tessaline::Molecule m = ReadWhole("ATOM      9 C\n");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].serial, 9);
  EXPECT_EQ(m[0].symbol[0], 'C');
  EXPECT_EQ(m[0].symbol[1], '\0');
  EXPECT_EQ(m[0].element, tessaline::Element::kNone);
  EXPECT_EQ(m[0].x, 0.0f);
}

TEST_F(PdbReader, SkipsRecordsWhoseSerialComesOutNegative) {
  // Units column blank: 10 + (' ' - '0') = -6.
  for (const auto& options : {DialogRead(), AnySizeRead()}) {
    const tessaline::Molecule m =
        ReadWhole(Record("   1 ", " C", "   1.000") + "\n" + Record("    2", " C", "   1.000") + "\n", options);
    EXPECT_EQ(Serials(m), std::vector<int>{2});
    EXPECT_EQ(m.highest_serial(), 2);
  }
}

TEST_F(PdbReader, ReadsALastLineWithoutNewlineAndLongLinesInPieces) {
  EXPECT_EQ(Serials(ReadWhole(Record("    1", " C", "   1.000") + "\n" + Record("    2", " C", "   1.000") +
                              std::string(26, ' '))),
            (std::vector<int>{1, 2}));

  // 99 characters of padding, then an atom record that starts a line of its own.
  const tessaline::Molecule m = ReadWhole(std::string(99, 'x') + Record("    3", " O", "   1.000") + "\n");
  ASSERT_EQ(Serials(m), std::vector<int>{3});
  EXPECT_EQ(m[0].element, tessaline::Element::kOxygen);
}

TEST_F(PdbReader, EndsAtCtrlZAndDropsCrBeforeLf) {
  const tessaline::Molecule m =
      ReadWhole(Record("    1", " C", "   1.000") + "\r\n" + "\x1a" + Record("    2", " C", "   1.000") + "\n");
  EXPECT_EQ(Serials(m), std::vector<int>{1});
  EXPECT_EQ(m[0].element, tessaline::Element::kCarbon);
}

TEST_F(PdbReader, BondsFromConectRecordsOnlyWhenAsked) {
  const std::string atoms = Record("    1", " C", "   0.000") + "\n" + Record("    2", " C", "   1.000") + "\n" +
                            Record("    3", " C", "   2.000") + "\n";
  const std::string text = atoms + "CONECT    1    2    3\n";
  EXPECT_EQ(ReadWhole(text, DialogRead(std::nullopt, false)).bond_count(), 0u);
  EXPECT_EQ(BondSerials(ReadWhole(text)), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
}

TEST_F(PdbReader, ConectFieldsFollowTheirFifthColumn) {
  std::string atoms;
  for (int serial : {1, 2, 3, 12, 30, 44, 1000, 9999})
    atoms += AtomLine(serial, " C  ", serial, 0, 0) + "\n";
  // fields: "    2" bonds; "   3 " has no digit in its fifth column and is skipped;
  // "  -12" bonds 12; "    1" (own serial) is no bond; " 9999" bonds too when
  // the atom is there, and "   44" counts after it.
  const std::string conect = "CONECT    1    2   3   -12    1 9999   44\n";
  EXPECT_EQ(BondSerials(ReadWhole(atoms + conect, AnySizeRead())),
            (std::vector<std::pair<int, int>>{{1, 2}, {1, 12}, {1, 44}, {1, 9999}}));
  // In the dialog's limits atom 9999 stops the read; without it the bond is none.
  EXPECT_EQ(BondSerials(ReadWhole(AtomLine(1, " C  ", 0, 0, 0) + "\n" + AtomLine(44, " C  ", 0, 0, 0) + "\n" + conect)),
            (std::vector<std::pair<int, int>>{{1, 44}}));

  // A record whose own serial names no atom bonds nothing; "  1 " is -6.
  EXPECT_EQ(ReadWhole(atoms + "CONECT 6000    2\nCONECT   1     2\n", AnySizeRead()).bond_count(), 0u);
}

TEST_F(PdbReader, BondsByDistanceStrictlyBelowTheLimit) {
  const std::string text = Record("    1", " C", "   0.000") + "\n" + Record("    2", " C", "   1.500") + "\n";
  const struct {
    float limit;
    std::size_t bonds;
  } cases[] = {{1.5f, 0}, {1.6f, 1}, {0.0f, 0}, {-1.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(ReadWhole(text, DialogRead(c.limit)).bond_count(), c.bonds) << c.limit;
}

// Every multi-model file repeats its serials. The later record replaces the
// earlier one and no atom is bonded to itself (once a zero-length bond).
TEST_F(PdbReader, ARepeatedSerialKeepsItsLastRecordAndNoBondToItself) {
  const std::string text = Record("    4", " C", "   0.000") + "\n" + Record("    5", " C", "   0.500") + "\n" +
                           Record("    4", " O", "   9.000") + "\n" + Record("    5", " C", "   9.500") + "\n" +
                           "CONECT    4    4    5\n";
  for (float limit : {1.0f, 0.0f}) {
    const tessaline::Molecule m = ReadWhole(text, DialogRead(limit));
    ASSERT_EQ(Serials(m), (std::vector<int>{4, 5})) << limit;
    EXPECT_EQ(m[0].element, tessaline::Element::kOxygen);
    EXPECT_EQ(m[0].x, 9.0f);
    EXPECT_EQ(m[1].x, 9.5f);
    EXPECT_EQ(BondSerials(m), (std::vector<std::pair<int, int>>{{4, 5}})) << limit;
  }
}

// A stop keeps the atoms and CONECT bonds of the lines before it, without
// distance bonds, and says where and why in one line.
TEST_F(PdbReader, StopsAtASerialAboveTheDialogsLimit) {
  for (const char* serial : {" 5000", "12345", "1 2 3"}) {
    const std::string text = Record("    1", " C", "   0.000") + "\n" + Record("    2", " C", "   1.000") + "\n" +
                             Record("    3", " C", "   9.000") + "\n" + "CONECT    1    3   30\n" +
                             Record(serial, " C", "   0.000") + "\n" + Record("    4", " C", "   0.000") + "\n";
    const PdbReadResult result = Read(text, DialogRead(5.0f));
    SCOPED_TRACE(serial);
    EXPECT_EQ(result.stop, Stop::kSerialTooLarge);
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.line, 5);
    const int value = std::string(serial) == "1 2 3" ? 10203 : std::stoi(serial);
    EXPECT_EQ(result.serial, value);
    EXPECT_EQ(result.status.reason(), "line 5: atom serial " + std::to_string(value) + " is above 4999");
    EXPECT_EQ(Serials(result.molecule), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(result.molecule.highest_serial(), 3);
    EXPECT_EQ(BondSerials(result.molecule), (std::vector<std::pair<int, int>>{{1, 3}}));  // no distance bonds
  }
}

// A line of exactly 99 characters is one line of the file, however it is read.
TEST_F(PdbReader, AStopNamesTheFilesOwnLine) {
  const std::string remark99 = "REMARK" + std::string(93, 'r');
  const std::string text = remark99 + "\n" + Record("    1", " C", "   0.000") + "\n" + remark99 + "\r\n" +
                           "REMARK" + std::string(200, 'x') + "\n" + Record(" 6000", " C", "   0.000") + "\n";
  const PdbReadResult result = Read(text, DialogRead());
  EXPECT_EQ(result.line, 5);
  EXPECT_EQ(result.status.reason(), "line 5: atom serial 6000 is above 4999");
}

TEST_F(PdbReader, StopsBeyondFiveThousandAtomRecordsInTheDialogsLimits) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += Record("    1", " C", "   0.000") + "\n";
  text += Record("    2", " C", "   0.000") + "\n";
  const PdbReadResult result = Read(text);
  EXPECT_EQ(result.stop, Stop::kTooManyAtoms);
  EXPECT_EQ(result.line, 5001);
  EXPECT_EQ(result.status.reason(), "line 5001: more than 5000 atom records");
  EXPECT_EQ(Serials(result.molecule), std::vector<int>{1});
}

TEST_F(PdbReader, AFileThatCannotBeOpenedGivesNoAtoms) {
  // A folder opens on some systems, but its first read fails: no file either.
  for (const std::string& path :
       {std::string(), dir.file("missing.pdb"), dir.file("no/such/dir.pdb"), dir.path().string()}) {
    const PdbReadResult result = tessaline::ReadPdbFile(path, DialogRead());
    EXPECT_EQ(result.stop, Stop::kCannotOpen) << path;
    EXPECT_EQ(result.status.reason().rfind("cannot open", 0), 0u) << result.status.reason();
    EXPECT_EQ(result.line, 0);
    EXPECT_TRUE(result.molecule.empty());
  }
  EXPECT_EQ(tessaline::ReadPdbFile(dir.file("missing.pdb"), DialogRead()).status.reason(),
            "cannot open: No such file or directory");
}

// Each read describes its own file: nothing of the ten atoms, their bond or
// their highest serial reaches the next read (once the old coordinates and
// the highest serial stayed).
TEST_F(PdbReader, EachReadDescribesItsFileAlone) {
  std::string ten, five;
  for (int s = 1; s <= 10; ++s) {
    char serial[6];
    std::snprintf(serial, sizeof serial, "%5d", s);
    ten += Record(serial, " N", "   7.000") + "\n";
    if (s <= 5) five += Record(serial, " N", "   7.000") + "\n";
  }
  ASSERT_EQ(ReadWhole(ten + "CONECT    9   10\n").highest_serial(), 10);
  const tessaline::Molecule m = ReadWhole(five + "CONECT    9   10\n");
  EXPECT_EQ(Serials(m), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(m.bond_count(), 0u);

  const tessaline::Molecule empty = ReadWhole("");
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.highest_serial(), 0);
}

TEST_F(PdbReader, ReadsTheSamples) {
  const struct {
    const char* name;
    std::size_t atoms;
    int highest;
  } cases[] = {{"pept.pdb", 107, 107}, {"il2.pdb", 2084, 2098}, {"small02.pdb", 36, 36}, {"big4999.pdb", 4994, 4999}};
  for (const auto& c : cases) {
    const PdbReadResult result = tessaline::ReadPdbFile(SamplePath(c.name), DialogRead());
    ASSERT_TRUE(result.complete()) << c.name;
    EXPECT_EQ(result.molecule.size(), c.atoms) << c.name;
    EXPECT_EQ(result.molecule.highest_serial(), c.highest) << c.name;
  }
  // small02: "CL16" in columns 13-16 is chlorine; its ring bonds come from CONECT.
  const PdbReadResult small = tessaline::ReadPdbFile(SamplePath("small02.pdb"), DialogRead());
  EXPECT_EQ(tessaline::Number(small.molecule[0].element), 17);
  EXPECT_EQ(small.molecule[0].x, 182.921f);
  EXPECT_GT(small.molecule.bond_count(), 30u);
}

}  // namespace
