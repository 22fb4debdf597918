// The reader without the dialog's limits: serials up to 99,999 and past it in
// hybrid-36, any number of atom records.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "molecule/hybrid36.h"
#include "molecule/pdb_reader.h"
#include "support/fixtures.h"

using namespace testing_support;
using tessaline::PdbReadResult;
using Stop = tessaline::PdbReadResult::Stop;

namespace {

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

// An atom record with columns 7-11 as given.
std::string Record(const std::string& serial, const char* record = "ATOM  ") {
  std::string line = AtomLine(1, " C  ", 0, 0, 0, record);
  line.replace(6, 5, serial);
  return line;
}

// A serial in five columns: decimal up to 99,999, hybrid-36 above.
std::string Serial5(int serial) { return *tessaline::EncodeHybrid36(serial); }

class AnySizeReader : public ::testing::Test {
 protected:
  TempDir dir;
  tessaline::Molecule ReadWhole(const std::string& text, const tessaline::PdbReadOptions& options = AnySizeRead()) {
    PdbReadResult result = ReadPdbText(dir, text, options);
    EXPECT_TRUE(result.complete()) << result.status.reason();
    return std::move(result.molecule);
  }
};

TEST_F(AnySizeReader, ReadsHybrid36SerialsInAtomHetatmAndConect) {
  const std::string text = Record("99999") + "\n" + Record("A0000") + "\n" + Record("A0001", "HETATM") + "\n" +
                           Record("ZZZZZ") + "\n" + Record("a0000", "HETATM") + "\n" + Record("zzzzz") + "\n" +
                           "CONECT99999A0000\n"
                           "CONECTA0001ZZZZZa0000\n"
                           "CONECTzzzzz99999\n";
  const tessaline::Molecule m = ReadWhole(text);
  EXPECT_EQ(Serials(m), (std::vector<int>{99999, 100000, 100001, 43770015, 43770016, 87440031}));
  EXPECT_EQ(m.highest_serial(), 87440031);
  EXPECT_EQ(BondSerials(m), (std::vector<std::pair<int, int>>{
                                {99999, 100000}, {99999, 87440031}, {100001, 43770015}, {100001, 43770016}}));

  // Rows and anchors name atoms by the decimal value.
  const std::string html = HtmlReportOf(m);
  EXPECT_NE(html.find("<TR><TD>99999</TD><TD>100000</TD><TD>"), std::string::npos);
  EXPECT_NE(html.find("<A NAME=\"A100001\">43770015</TD><TD>100001</TD><TD>43770016</TD>"), std::string::npos);
  EXPECT_NE(TextReportOf(m).find("99999    100000"), std::string::npos);
  tessaline::SceneOptions options;
  options.anchorAtoms = options.anchorBonds = true;
  options.reportLink = "r.htm";
  const std::string world = WorldOf(m, options);
  EXPECT_NE(world.find("url \"r.htm#A87440031\""), std::string::npos);
  EXPECT_NE(world.find("url \"r.htm#A99999+87440031\""), std::string::npos);
}

// What is not hybrid-36 reads by the decimal rule, as in the dialog.
TEST_F(AnySizeReader, FieldsNotInHybrid36FormFollowTheDecimalRule) {
  const struct {
    const char* columns;
    int serial;  // -1: skipped as negative
  } cases[] = {
      {"Aa001", 1}, {"a000Z", 42}, {"A-003", 3}, {" A001", 1}, {"A000 ", -1}, {"12345", 12345}, {"  12A", 137},
  };
  for (const auto& c : cases) {
    const tessaline::Molecule m = ReadWhole(Record(c.columns) + "\n");
    EXPECT_EQ(Serials(m), c.serial < 0 ? std::vector<int>{} : std::vector<int>{c.serial}) << c.columns;
  }
  // A CONECT field counts when its last column is a digit or it is hybrid-36
  // whole: "A000 " is skipped, "Aa002" is 2.
  const tessaline::Molecule m =
      ReadWhole(Record("    1") + "\n" + Record("    2") + "\n" + Record("    3") + "\n" + "CONECT    1A000 Aa002\n");
  EXPECT_EQ(BondSerials(m), (std::vector<std::pair<int, int>>{{1, 2}}));
}

// The dialog keeps its limits and says where it stopped.
TEST_F(AnySizeReader, ReadsWhatStopsTheDialog) {
  std::string serials;
  for (int s = 1; s <= 811; ++s) serials += Record(Serial5(s)) + "\n";
  serials += Record(" 6000") + "\n";
  const PdbReadResult dialog = ReadPdbText(dir, serials, DialogRead());
  EXPECT_EQ(dialog.stop, Stop::kSerialTooLarge);
  EXPECT_EQ(dialog.status.reason(), "line 812: atom serial 6000 is above 4999");
  EXPECT_EQ(dialog.molecule.size(), 811u);
  const tessaline::Molecule any = ReadWhole(serials);
  EXPECT_EQ(any.size(), 812u);
  EXPECT_EQ(any.highest_serial(), 6000);

  std::string records;
  for (int s = 0; s < 5000; ++s) records += Record(Serial5(s)) + "\n";
  records += Record("    7") + "\n";
  const PdbReadResult dialogRecords = ReadPdbText(dir, records, DialogRead());
  EXPECT_EQ(dialogRecords.status.reason(), "line 5001: more than 5000 atom records");
  EXPECT_EQ(ReadWhole(records).size(), 5000u);  // the last record replaces atom 7
}

// 6,000 atoms numbered up to 99,999 in a chain 1.5 apart: more records than
// the dialog takes, every serial above its limit.
TEST_F(AnySizeReader, ReadsSerialsUpTo99999AndMoreThan5000Records) {
  std::string text;
  for (int k = 0; k < 6000; ++k) text += AtomLine(94000 + k, " C  ", 1.5 * k, 0, 0) + "\n";
  const tessaline::Molecule m = ReadWhole(text, AnySizeRead(1.7f));
  ASSERT_EQ(m.size(), 6000u);
  EXPECT_EQ(m[0].serial, 94000);
  EXPECT_EQ(m.highest_serial(), 99999);
  EXPECT_EQ(m.bond_count(), 5999u);
  const std::string report = TextReportOf(m);
  EXPECT_NE(report.find("\r\n94000     94001            1.5\r\n"), std::string::npos);
  EXPECT_NE(report.find("\r\n99998     99999  "), std::string::npos);
  EXPECT_EQ(ReadPdbText(dir, text, DialogRead()).status.reason(), "line 1: atom serial 94000 is above 4999");
}

// A file the dialog reads whole gives the same outputs without its limits.
TEST_F(AnySizeReader, GivesTheDialogsOutputsForFilesItReadsWhole) {
  tessaline::SceneOptions options;
  options.anchorAtoms = options.anchorBonds = true;
  options.reportLink = "r.htm";
  for (const char* name : {"pept.pdb", "small02.pdb", "il2.pdb", "big4999.pdb"}) {
    const PdbReadResult dialog = tessaline::ReadPdbFile(SamplePath(name), DialogRead(1.7f));
    const PdbReadResult any = tessaline::ReadPdbFile(SamplePath(name), AnySizeRead(1.7f));
    ASSERT_TRUE(dialog.complete() && any.complete()) << name;
    EXPECT_TRUE(WorldOf(dialog.molecule, options) == WorldOf(any.molecule, options)) << name;
    EXPECT_TRUE(TextReportOf(dialog.molecule) == TextReportOf(any.molecule)) << name;
  }
}

// Copies of il2, 1000 Angstrom apart and renumbered from 90,001 on (hybrid-36
// past 99,999): each copy's rows are those it gives read alone, in turn.
TEST_F(AnySizeReader, ReadsCopiesPastSerial99999AsTheirCopiesAlone) {
  const std::string sample = ReadFile(SamplePath("il2.pdb"));
  std::vector<std::string> copies;
  std::string all;
  for (int copy = 0; copy < 10; ++copy) {
    std::istringstream lines(sample);
    std::string line, text;
    while (std::getline(lines, line)) {
      if (line.rfind("ATOM  ", 0) != 0 && line.rfind("HETATM", 0) != 0) continue;
      const int serial = std::stoi(line.substr(6, 5)) + 90000 + 2100 * copy;
      char x[9];
      std::snprintf(x, sizeof x, "%8.3f", std::stod(line.substr(30, 8)) + 1000.0 * copy);
      line.replace(6, 5, Serial5(serial));
      line.replace(30, 8, x);
      text += line + "\n";
    }
    copies.push_back(text);
    all += text;
  }
  const tessaline::Molecule whole = ReadWhole(all, AnySizeRead(1.7f));
  EXPECT_GT(whole.highest_serial(), 110000);
  // The three tables of each copy's text report, in turn.
  std::vector<std::string> expected(3), got(3);
  auto split = [](const std::string& report, std::vector<std::string>& tables) {
    const std::size_t angles = report.find("\r\n\r\n\r\n\r\nAngles");
    const std::size_t dihedrals = report.find("\r\n\r\n\r\n\r\nDihedral Angle");
    const std::size_t bondRows = report.find("Distance\r\n") + 10;
    const std::size_t angleRows = report.find("Angle(Degrees)\r\n", angles) + 16;
    const std::size_t dihedralRows = report.find("Angle(Degrees)\r\n", dihedrals) + 16;
    tables[0] += report.substr(bondRows, angles - bondRows);
    tables[1] += report.substr(angleRows, dihedrals - angleRows);
    tables[2] += report.substr(dihedralRows);
  };
  std::size_t atoms = 0;
  for (const std::string& copy : copies) {
    const tessaline::Molecule alone = ReadWhole(copy, AnySizeRead(1.7f));
    atoms += alone.size();
    split(TextReportOf(alone), expected);
  }
  split(TextReportOf(whole), got);
  EXPECT_EQ(whole.size(), atoms);
  for (int table = 0; table < 3; ++table) EXPECT_TRUE(got[table] == expected[table]) << "table " << table;
  EXPECT_NE(got[0].find("100000"), std::string::npos);
}

}  // namespace
