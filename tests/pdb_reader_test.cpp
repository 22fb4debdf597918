#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "molecule/pdb_reader.h"
#include "support/fixtures.h"

using namespace testing_support;

namespace {

class PdbReader : public ::testing::Test {
 protected:
  std::unique_ptr<CMolecule> m = NewMolecule();
  TempDir dir;

  int Read(const std::string& text) { return ReadPdbText(*m, dir, text); }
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
    ASSERT_EQ(Read(Record("    1", " C", c.field) + "\n"), 1);
    EXPECT_EQ(m->x[1], c.value) << c.field;
  }
}

TEST_F(PdbReader, ReadsSerialsIntoTheirSlots) {
  const struct {
    const char* columns;
    int slot;
  } cases[] = {
      {"    7", 7}, {" 4999", 4999}, {"    0", 0}, {"  -12", 12}, {"0 0 1", 1},
      {"  12A", 137},  // a stray units character shifts the serial by its code
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Read(Record(c.columns, " N", "   1.000") + "\n"), 1) << c.columns;
    EXPECT_EQ(m->element[c.slot], 7) << c.columns;
    EXPECT_EQ(m->highestSerial, c.slot) << c.columns;
    EXPECT_EQ(m->atomCount, 1);
  }
}

TEST_F(PdbReader, StoresElementFieldAndColour) {
  ASSERT_EQ(Read(Record("    1", "1H", "   0.000") + "\n" +      //
                 Record("    2", " C", "   0.000") + "\n" +      //
                 Record("    3", "FE", "   0.000") + "\n" +      //
                 Record("    4", "CA", "   0.000", "HETATM") + "\n" +
                 Record("    5", " c", "   0.000") + "\n" +      //
                 Record("    6", "HG", "   0.000") + "\n"),
            1);
  EXPECT_EQ(m->symbolFirst[1], ' ');
  EXPECT_EQ(m->symbolSecond[1], 'H');
  EXPECT_EQ(m->element[1], 1);
  EXPECT_EQ(m->red[1], 0.9f);
  EXPECT_EQ(m->element[2], 6);
  EXPECT_EQ(m->symbolFirst[3], 'F');
  EXPECT_EQ(m->element[3], 26);
  EXPECT_EQ(m->blue[3], 0.8f);
  EXPECT_EQ(m->element[4], 20);
  EXPECT_EQ(m->element[5], -1);
  EXPECT_EQ(m->green[5], 0.7f);
  EXPECT_EQ(m->element[6], 0);  // stored, but the slot counts as empty
  EXPECT_EQ(m->atomCount, 6);
  EXPECT_EQ(m->highestSerial, 6);
}

TEST_F(PdbReader, RecognisesOnlyExactRecordNames) {
  const std::string lines = Record("    1", " C", "   1.000", "ATOM  ") + "\n" +
                            Record("    2", " C", "   1.000", "ATOMS ") + "\n" +
                            Record("    3", " C", "   1.000", "atom  ") + "\n" +
                            Record("    4", " C", "   1.000", "HETATM") + "\n" +
                            Record("    5", " C", "   1.000", "hetatm") + "\n" + "ATOM\n" + "\n";
  ASSERT_EQ(Read(lines), 1);
  EXPECT_EQ(m->atomCount, 2);
  EXPECT_EQ(m->element[1], 6);
  EXPECT_EQ(m->element[2], 0);
  EXPECT_EQ(m->element[3], 0);
  EXPECT_EQ(m->element[4], 6);
  EXPECT_EQ(m->element[5], 0);
}

TEST_F(PdbReader, ShortLinesReadAsNulThenBlanks) {
  // Ends after column 13: column 14 is the NUL that ends the line, columns
  // past it blanks, so the coordinates read as 0.
  m->x[9] = 5;
  ASSERT_EQ(Read("ATOM      9 C\n"), 1);
  EXPECT_EQ(m->symbolFirst[9], 'C');
  EXPECT_EQ(m->symbolSecond[9], '\0');
  EXPECT_EQ(m->element[9], 0);
  EXPECT_EQ(m->x[9], 0.0f);
  EXPECT_EQ(m->atomCount, 1);
}

TEST_F(PdbReader, SkipsRecordsWhoseSerialComesOutNegative) {
  // Units column blank: 10 + (' ' - '0') = -6.
  ASSERT_EQ(Read(Record("   1 ", " C", "   1.000") + "\n" + Record("    2", " C", "   1.000") + "\n"), 1);
  EXPECT_EQ(m->atomCount, 1);
  EXPECT_EQ(m->serials[0], 2);
  EXPECT_EQ(m->highestSerial, 2);
}

TEST_F(PdbReader, IgnoresALastLineWithoutNewlineAndReadsLongLinesInPieces) {
  ASSERT_EQ(Read(Record("    1", " C", "   1.000") + "\n" + Record("    2", " C", "   1.000") +
                 std::string(26, ' ')),
            1);
  EXPECT_EQ(m->atomCount, 1);
  EXPECT_EQ(m->element[2], 0);

  // 99 characters of padding, then an atom record that starts a line of its own.
  ASSERT_EQ(Read(std::string(99, 'x') + Record("    3", " O", "   1.000") + "\n"), 1);
  EXPECT_EQ(m->element[3], 8);
}

TEST_F(PdbReader, EndsAtCtrlZAndDropsCrBeforeLf) {
  ASSERT_EQ(Read(Record("    1", " C", "   1.000") + "\r\n" + "\x1a" + Record("    2", " C", "   1.000") + "\n"),
            1);
  EXPECT_EQ(m->atomCount, 1);
  EXPECT_EQ(m->element[1], 6);
}

TEST_F(PdbReader, BondsFromConectRecordsOnlyWhenAsked) {
  const std::string atoms = Record("    1", " C", "   0.000") + "\n" + Record("    2", " C", "   1.000") + "\n" +
                            Record("    3", " C", "   2.000") + "\n";
  const std::string text = atoms + "CONECT    1    2    3\n";
  ASSERT_EQ(Read(text), 1);
  EXPECT_EQ(m->bonded[1][2], 0);

  m->useConect = true;
  ASSERT_EQ(Read(text), 1);
  EXPECT_EQ(m->bonded[1][2], 1);
  EXPECT_EQ(m->bonded[2][1], 1);
  EXPECT_EQ(m->bonded[1][3], 1);
  EXPECT_EQ(m->bonded[3][1], 1);
  EXPECT_EQ(m->bonded[2][3], 0);
  EXPECT_EQ(m->bonded[1][1], 0);
}

TEST_F(PdbReader, ConectFieldsFollowTheirFifthColumn) {
  m->useConect = true;
  // fields: "    2" bonds; "   3 " has no digit in its fifth column and is skipped;
  // "  -12" bonds 12; "    1" (own serial) bonds 1 to itself; " 9999" is above the
  // table and skipped; "   44" still counts after it.
  ASSERT_EQ(Read("CONECT    1    2   3   -12    1 9999   44\n"), 1);
  EXPECT_EQ(m->bonded[1][2], 1);
  EXPECT_EQ(m->bonded[1][3], 0);
  EXPECT_EQ(m->bonded[1][30], 0);
  EXPECT_EQ(m->bonded[1][12], 1);
  EXPECT_EQ(m->bonded[12][1], 1);
  EXPECT_EQ(m->bonded[1][1], 1);
  EXPECT_EQ(m->bonded[1][44], 1);

  // A record whose own serial has no slot is skipped whole.
  ASSERT_EQ(Read("CONECT 6000    2\nCONECT   1     2\n"), 1);
  EXPECT_EQ(m->bonded[2][1000], 0);
  for (int s = 0; s < 20; ++s) EXPECT_EQ(m->bonded[s][2], 0) << s;  // "  1 " units blank: -6
}

TEST_F(PdbReader, BondsByDistanceStrictlyBelowTheLimit) {
  const std::string text = Record("    1", " C", "   0.000") + "\n" + Record("    2", " C", "   1.500") + "\n";
  m->useMaxBondLength = true;
  const struct {
    float limit;
    int bonded;
  } cases[] = {{1.5f, 0}, {1.6f, 1}, {0.0f, 0}, {-1.0f, 0}};
  for (const auto& c : cases) {
    m->maxBondLength = c.limit;
    ASSERT_EQ(Read(text), 1);
    EXPECT_EQ(m->bonded[1][2], c.bonded) << c.limit;
    EXPECT_EQ(m->bonded[2][1], c.bonded) << c.limit;
  }
}

TEST_F(PdbReader, RepeatedSerialsOverwriteAndBondToThemselves) {
  const std::string text = Record("    4", " C", "   0.000") + "\n" + Record("    4", " O", "   9.000") + "\n";
  m->useMaxBondLength = true;
  m->maxBondLength = 1.0f;
  ASSERT_EQ(Read(text), 1);
  EXPECT_EQ(m->element[4], 8);
  EXPECT_EQ(m->x[4], 9.0f);
  EXPECT_EQ(m->atomCount, 2);
  EXPECT_EQ(m->bonded[4][4], 1);

  m->maxBondLength = 0.0f;
  ASSERT_EQ(Read(text), 1);
  EXPECT_EQ(m->bonded[4][4], 0);
}

TEST_F(PdbReader, StopsAtASerialOfFiveThousandOrMore) {
  ASSERT_EQ(Read(Record("   20", " C", "   0.000") + "\n"), 1);
  ASSERT_EQ(m->highestSerial, 20);

  for (const char* serial : {" 5000", "12345", "1 2 3"}) {
    m->useConect = true;
    m->useMaxBondLength = true;
    m->maxBondLength = 5;
    const std::string text = Record("    1", " C", "   0.000") + "\n" + Record("    2", " C", "   1.000") + "\n" +
                             "CONECT    1   30\n" + Record(serial, " C", "   0.000") + "\n" +
                             Record("    3", " C", "   0.000") + "\n";
    m->pdbPath = dir.file("stop.pdb");
    WriteFile(m->pdbPath, text);
    const PdbReadResult result = ReadPdbFile(*m, m->pdbPath);
    EXPECT_EQ(result.outcome, PdbReadResult::kSerialTooLarge) << serial;
    EXPECT_EQ(result.line, 4);
    EXPECT_EQ(m->ReadPdb(), 0);
    EXPECT_EQ(m->element[1], 6);
    EXPECT_EQ(m->element[2], 6);
    EXPECT_EQ(m->element[3], 0);
    EXPECT_EQ(m->element[20], 0);
    EXPECT_EQ(m->atomCount, 2);
    EXPECT_EQ(m->bonded[1][30], 1);  // CONECT bonds read so far stay
    EXPECT_EQ(m->bonded[1][2], 0);   // no distance bonds
    EXPECT_EQ(m->highestSerial, 20);  // unchanged from the read before
  }
}

TEST_F(PdbReader, StopsBeyondFiveThousandAtomRecords) {
  std::string text;
  for (int i = 0; i < kMaxAtoms; ++i) text += Record("    1", " C", "   0.000") + "\n";
  text += Record("    2", " C", "   0.000") + "\n";
  m->pdbPath = dir.file("many.pdb");
  WriteFile(m->pdbPath, text);
  PdbReadResult result = ReadPdbFile(*m, m->pdbPath);
  EXPECT_EQ(result.outcome, PdbReadResult::kTooManyAtoms);
  EXPECT_EQ(result.line, kMaxAtoms + 1);
  EXPECT_EQ(m->atomCount, kMaxAtoms);
  EXPECT_EQ(m->element[2], 0);
}

TEST_F(PdbReader, AFileThatCannotBeOpenedChangesNothing) {
  ASSERT_EQ(Read(Record("    3", " C", "   0.000") + "\n"), 1);
  m->bonded[3][3] = 1;
  // A folder opens on some systems, but its first read fails: no file either.
  for (const std::string& path :
       {std::string(), dir.file("missing.pdb"), dir.file("no/such/dir.pdb"), dir.path().string()}) {
    m->pdbPath = path;
    EXPECT_EQ(m->ReadPdb(), 0);
    EXPECT_EQ(m->element[3], 6);
    EXPECT_EQ(m->bonded[3][3], 1);
    EXPECT_EQ(m->highestSerial, 3);
    EXPECT_EQ(m->atomCount, 1);
  }
}

TEST_F(PdbReader, ClearsOnlyElementsBondsAndCountBetweenReads) {
  std::string ten, five;
  for (int s = 1; s <= 10; ++s) {
    char serial[6];
    std::snprintf(serial, sizeof serial, "%5d", s);
    (s <= 5 ? five : ten) += Record(serial, " N", "   7.000") + "\n";
    if (s <= 5) ten += Record(serial, " N", "   7.000") + "\n";
  }
  m->useConect = true;
  ASSERT_EQ(Read(ten + "CONECT    9   10\n"), 1);
  ASSERT_EQ(m->highestSerial, 10);
  const float oldX = m->x[10];
  ASSERT_EQ(Read(five), 1);
  EXPECT_EQ(m->highestSerial, 5);
  EXPECT_EQ(m->atomCount, 5);
  EXPECT_EQ(m->element[6], 0);
  EXPECT_EQ(m->element[10], 0);
  EXPECT_EQ(m->x[10], oldX);  // old coordinates stay, invisible
  EXPECT_EQ(m->bonded[9][10], 0);

  // An empty file: no atoms, and the highest serial is the first entry left
  // in the serial list.
  ASSERT_EQ(Read(""), 1);
  EXPECT_EQ(m->atomCount, 0);
  EXPECT_EQ(m->highestSerial, 1);
}

TEST_F(PdbReader, ReadsTheSamples) {
  const struct {
    const char* name;
    int atoms;
    int highest;
  } cases[] = {{"pept.pdb", 107, 107}, {"il2.pdb", 2084, 2098}, {"small02.pdb", 36, 36}, {"big4999.pdb", 4994, 4999}};
  m->useConect = true;
  for (const auto& c : cases) {
    m->pdbPath = SamplePath(c.name);
    ASSERT_EQ(m->ReadPdb(), 1) << c.name;
    EXPECT_EQ(m->atomCount, c.atoms) << c.name;
    EXPECT_EQ(m->highestSerial, c.highest) << c.name;
  }
  // small02: "CL16" in columns 13-16 is chlorine; its ring bonds come from CONECT.
  m->pdbPath = SamplePath("small02.pdb");
  ASSERT_EQ(m->ReadPdb(), 1);
  EXPECT_EQ(m->element[1], 17);
  EXPECT_EQ(m->x[1], 182.921f);
  int bonds = 0;
  for (int a = 0; a <= m->highestSerial; ++a)
    for (int b = a + 1; b <= m->highestSerial; ++b) bonds += m->bonded[a][b];
  EXPECT_GT(bonds, 30);
}

}  // namespace
