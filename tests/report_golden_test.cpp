#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "molecule/molecule.h"
#include "formats/report/html_report.h"
#include "formats/report/report_measures.h"
#include "formats/report/text_report.h"
#include "support/fixtures.h"
#include "support/test_molecule.h"
#include "textio/out_file.h"

// Both reports written out by hand, byte for byte, for small molecules.

namespace {

using testing_support::Crlf;
using testing_support::HtmlReportOf;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TextReportOf;

struct Atom {
  int serial;
  float x, y, z;
};

struct Case {
  const char* name;
  int highestSerial;  // of the molecule the case builds
  std::vector<Atom> atoms;
  std::vector<std::pair<int, int>> bonds;
  // Rows of the three tables, without their line ends.
  std::vector<std::string> htmlBonds, htmlAngles, htmlDihedrals;
  std::vector<std::string> textBonds, textAngles, textDihedrals;
  // Atoms whose element names nothing to draw (element 0).
  std::vector<int> undrawn = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const char kHtmlHead[] =
    "<HTML><HEAD><HTML><BODY><H2>Bond Distances</H2>\n"
    "<TABLE BORDER=1>\n"
    "<TR><TD>Atom</TD><TD>Atom</TD><TD>Distance</TD></TR>\n";
const char kHtmlAngles[] =
    "</TABLE>\n\n\n\n<H2>Angles</H2>\n"
    "<TABLE BORDER=1><TR><TD>Ray Atom</TD><TD>Vertex Atom</TD><TD>RayAtom</TD>"
    "<TD>Angle(Degrees)</TD></TR>\n";
const char kHtmlDihedrals[] =
    "</TABLE>\n\n\n\n<H2>Dihedral Angles</H2>\n"
    "<TABLE BORDER=1><TR><TD>End Atom</TD><TD>Central Atom</TD><TD>Central Atom</TD>"
    "<TD>End Atom</TD><TD>Angle(Degrees)</TD></TR>";
const char kHtmlTail[] = "</TABLE></BODY></HTML>";

const char kTextHead[] =
    "Bond Distances\n"
    "Bond Between\n"
    "Atom#  -  Atom#       Distance\n";
const char kTextAngles[] =
    "\n\n\n\nAngles\n"
    "Ray Atom# - Vertex Atom# - RayAtom#     Angle(Degrees)\n";
const char kTextDihedrals[] =
    "\n\n\n\nDihedral Angle\n"
    "End Atom# - Central Atom# - Central Atom# - End Atom#     Angle(Degrees)\n";

std::string Lines(const std::vector<std::string>& rows) {
  std::string text;
  for (const auto& row : rows) text += row + "\n";
  return text;
}

std::string ExpectedHtml(const Case& c) {
  return Crlf(kHtmlHead + Lines(c.htmlBonds) + kHtmlAngles + Lines(c.htmlAngles) +
              kHtmlDihedrals + Lines(c.htmlDihedrals) + kHtmlTail);
}

std::string ExpectedText(const Case& c) {
  return Crlf(kTextHead + Lines(c.textBonds) + kTextAngles + Lines(c.textAngles) +
              kTextDihedrals + Lines(c.textDihedrals));
}

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"NoBonds", 2, {{1, 0, 0, 0}, {2, 1, 0, 0}}, {}, {}, {}, {}, {}, {}, {}},
      {"BondOfOneAndAHalf",
       2,
       {{1, 0, 0, 0}, {2, 1.5f, 0, 0}},
       {{1, 2}},
       {"<TR><TD>1</TD><TD>2</TD><TD>1.5</TD></TR>"},
       {},
       {},
       {Blanks(4) + "1" + Blanks(9) + "2" + Blanks(12) + "1.5"},
       {},
       {}},
      {"RightAngleIsPrinted90_0001",
       7,
       {{3, 1, 0, 0}, {5, 0, 0, 0}, {7, 0, 1, 0}},
       {{5, 3}, {5, 7}},
       {"<TR><TD>3</TD><TD>5</TD><TD>1</TD></TR>", "<TR><TD>5</TD><TD>7</TD><TD>1</TD></TR>"},
       {"<TR><TD><A NAME=\"A5\">3</TD><TD>5</TD><TD>7</TD><TD>90.0001</TD></TR>"},
       {},
       {"    3         5              1", "    5         7              1"},
       {Blanks(8) + "3" + Blanks(14) + "5" + Blanks(10) + "7" + Blanks(13) + "90.0001"},
       {}},
      {"TransChainOnTheDihedralHeaderLine",
       4,
       {{1, 1, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 1}, {4, -1, 0, 1}},
       {{1, 2}, {2, 3}, {3, 4}},
       {"<TR><TD>1</TD><TD>2</TD><TD>1</TD></TR>", "<TR><TD>2</TD><TD>3</TD><TD>1</TD></TR>",
        "<TR><TD>3</TD><TD>4</TD><TD>1</TD></TR>"},
       {"<TR><TD><A NAME=\"A2\">1</TD><TD>2</TD><TD>3</TD><TD>90.0001</TD></TR>",
        "<TR><TD><A NAME=\"A3\">2</TD><TD>3</TD><TD>4</TD><TD>90.0001</TD></TR>"},
       {"<TR><TD><A NAME=\"A2+3\"></A>1</TD><TD>2</TD><TD>3</TD><TD>4</TD><TD>180</TD></TR>"},
       {"    1         2              1", "    2         3              1",
        "    3         4              1"},
       {Blanks(8) + "1" + Blanks(14) + "2" + Blanks(10) + "3" + Blanks(13) + "90.0001",
        Blanks(8) + "2" + Blanks(14) + "3" + Blanks(10) + "4" + Blanks(13) + "90.0001"},
       {Blanks(8) + "1" + Blanks(15) + "2" + Blanks(15) + "3" + Blanks(11) + "4" + Blanks(17) +
        "180"}},
      // Rays along x, y and z at 1, 2 and 0.5: three right angles at 10.
      {"VertexWithThreeNeighbours",
       13,
       {{10, 0, 0, 0}, {11, 1, 0, 0}, {12, 0, 2, 0}, {13, 0, 0, 0.5f}},
       {{10, 11}, {10, 12}, {10, 13}},
       {"<TR><TD>10</TD><TD>11</TD><TD>1</TD></TR>", "<TR><TD>10</TD><TD>12</TD><TD>2</TD></TR>",
        "<TR><TD>10</TD><TD>13</TD><TD>0.5</TD></TR>"},
       {"<TR><TD><A NAME=\"A10\">11</TD><TD>10</TD><TD>12</TD><TD>90.0001</TD></TR>",
        "<TR><TD><A NAME=\"A10\">11</TD><TD>10</TD><TD>13</TD><TD>90.0001</TD></TR>",
        "<TR><TD><A NAME=\"A10\">12</TD><TD>10</TD><TD>13</TD><TD>90.0001</TD></TR>"},
       {},
       {"   10        11              1", "   10        12              2",
        "   10        13            0.5"},
       {Blanks(7) + "11" + Blanks(13) + "10" + Blanks(9) + "12" + Blanks(13) + "90.0001",
        Blanks(7) + "11" + Blanks(13) + "10" + Blanks(9) + "13" + Blanks(13) + "90.0001",
        Blanks(7) + "12" + Blanks(13) + "10" + Blanks(9) + "13" + Blanks(13) + "90.0001"},
       {}},
      // Atom 1 sits on atom 2: a zero distance, and an angle and a dihedral
      // divided by a zero length. The rows are written all the same.
      {"CoincidentAtomsGiveNan",
       4,
       {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 1, 0, 0}, {4, 1, 1, 0}},
       {{1, 2}, {2, 3}, {3, 4}},
       {"<TR><TD>1</TD><TD>2</TD><TD>0</TD></TR>", "<TR><TD>2</TD><TD>3</TD><TD>1</TD></TR>",
        "<TR><TD>3</TD><TD>4</TD><TD>1</TD></TR>"},
       {"<TR><TD><A NAME=\"A2\">1</TD><TD>2</TD><TD>3</TD><TD>nan</TD></TR>",
        "<TR><TD><A NAME=\"A3\">2</TD><TD>3</TD><TD>4</TD><TD>90.0001</TD></TR>"},
       {"<TR><TD><A NAME=\"A2+3\"></A>1</TD><TD>2</TD><TD>3</TD><TD>4</TD><TD>nan</TD></TR>"},
       {"    1         2              0", "    2         3              1",
        "    3         4              1"},
       {Blanks(8) + "1" + Blanks(14) + "2" + Blanks(10) + "3" + Blanks(17) + "nan",
        Blanks(8) + "2" + Blanks(14) + "3" + Blanks(10) + "4" + Blanks(13) + "90.0001"},
       {Blanks(8) + "1" + Blanks(15) + "2" + Blanks(15) + "3" + Blanks(11) + "4" + Blanks(17) +
        "nan"}},
      // Four-digit serials at the top of the store; a cis dihedral about an
      // axis along z (the special plane vector) with 4999 as its first end.
      {"TopSerials",
       4999,
       {{4996, 0, 0, 0}, {4997, 0, 0, 1}, {4998, 1, 0, 1}, {4999, 1, 0, 0}},
       {{4996, 4997}, {4996, 4999}, {4997, 4998}},
       {"<TR><TD>4996</TD><TD>4997</TD><TD>1</TD></TR>",
        "<TR><TD>4996</TD><TD>4999</TD><TD>1</TD></TR>",
        "<TR><TD>4997</TD><TD>4998</TD><TD>1</TD></TR>"},
       {"<TR><TD><A NAME=\"A4996\">4997</TD><TD>4996</TD><TD>4999</TD><TD>90.0001</TD></TR>",
        "<TR><TD><A NAME=\"A4997\">4996</TD><TD>4997</TD><TD>4998</TD><TD>90.0001</TD></TR>"},
       {"<TR><TD><A NAME=\"A4996+4997\"></A>4999</TD><TD>4996</TD><TD>4997</TD><TD>4998</TD>"
        "<TD>0</TD></TR>"},
       {" 4996      4997              1", " 4996      4999              1",
        " 4997      4998              1"},
       {Blanks(5) + "4997" + Blanks(11) + "4996" + Blanks(7) + "4999" + Blanks(13) + "90.0001",
        Blanks(5) + "4996" + Blanks(11) + "4997" + Blanks(7) + "4998" + Blanks(13) + "90.0001"},
       {Blanks(5) + "4999" + Blanks(12) + "4996" + Blanks(12) + "4997" + Blanks(8) + "4998" +
        Blanks(19) + "0"}},
      // Atom 2 is not drawn but keeps its bond; no atom has serial 3, so the
      // bond to it is none (once listed, measured to stale coordinates).
      {"UndrawnAtomKeepsItsBondAndNoneGoesToAMissingSerial",
       2,
       {{1, 0, 0, 0}, {2, 0, 2, 0}},
       {{1, 2}, {1, 3}},
       {"<TR><TD>1</TD><TD>2</TD><TD>2</TD></TR>"},
       {},
       {},
       {"    1         2              2"},
       {},
       {},
       {2}},
  };
  return cases;
}

tessaline::Molecule Build(const Case& c) {
  testing_support::TestMolecule m;
  for (const Atom& a : c.atoms) {
    const bool undrawn = std::count(c.undrawn.begin(), c.undrawn.end(), a.serial) != 0;
    m.Add(a.serial, undrawn ? 0 : 6, a.x, a.y, a.z);
  }
  for (auto [a, b] : c.bonds) m.Bond(a, b);
  return m.Build();
}

class ReportGolden : public testing::TestWithParam<Case> {};

TEST_P(ReportGolden, HtmlAndTextMatchByteForByte) {
  const Case& c = GetParam();
  const tessaline::Molecule m = Build(c);
  EXPECT_EQ(m.highest_serial(), c.highestSerial);
  EXPECT_EQ(HtmlReportOf(m), ExpectedHtml(c));
  EXPECT_EQ(TextReportOf(m), ExpectedText(c));
  // A conversion writing both works the measures out once for the two.
  const tessaline::ReportMeasures measures = tessaline::MeasureReportRows(m);
  EXPECT_EQ(testing_support::Written([&](textio::OutFile& out) { EXPECT_TRUE(tessaline::WriteHtmlReport(m, out, measures).ok()); }),
            ExpectedHtml(c));
  EXPECT_EQ(testing_support::Written([&](textio::OutFile& out) { EXPECT_TRUE(tessaline::WriteTextReport(m, out, measures).ok()); }),
            ExpectedText(c));
}

INSTANTIATE_TEST_SUITE_P(Report, ReportGolden, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixed pieces alone, spelled out in full once, so that the pieces the
// table above shares are themselves checked.
TEST(ReportFixedPieces, AMoleculeWithoutBondsWritesOnlyTheCaptions) {
  const tessaline::Molecule m;
  EXPECT_EQ(HtmlReportOf(m),
            "<HTML><HEAD><HTML><BODY><H2>Bond Distances</H2>\r\n"
            "<TABLE BORDER=1>\r\n"
            "<TR><TD>Atom</TD><TD>Atom</TD><TD>Distance</TD></TR>\r\n"
            "</TABLE>\r\n\r\n\r\n\r\n<H2>Angles</H2>\r\n"
            "<TABLE BORDER=1><TR><TD>Ray Atom</TD><TD>Vertex Atom</TD><TD>RayAtom</TD>"
            "<TD>Angle(Degrees)</TD></TR>\r\n"
            "</TABLE>\r\n\r\n\r\n\r\n<H2>Dihedral Angles</H2>\r\n"
            "<TABLE BORDER=1><TR><TD>End Atom</TD><TD>Central Atom</TD><TD>Central Atom</TD>"
            "<TD>End Atom</TD><TD>Angle(Degrees)</TD></TR></TABLE></BODY></HTML>");
  // "Angle(Degrees)\n" fills its field of 20 with its line end: 5 blanks.
  EXPECT_EQ(TextReportOf(m),
            "Bond Distances\r\n"
            "Bond Between\r\n"
            "Atom#  -  Atom#       Distance\r\n"
            "\r\n\r\n\r\n\r\n"
            "Angles\r\n"
            "Ray Atom# - Vertex Atom# - RayAtom#     Angle(Degrees)\r\n"
            "\r\n\r\n\r\n\r\n"
            "Dihedral Angle\r\n"
            "End Atom# - Central Atom# - Central Atom# - End Atom#     Angle(Degrees)\r\n");
}

TEST(ReportFiles, AreRewrittenWholeFromTheCurrentMolecule) {
  TempDir dir;
  const std::string html = dir.file("report.htm"), text = dir.file("report.txt");
  auto write = [&](const tessaline::Molecule& m) {
    textio::OutFile htmlOut(html);
    EXPECT_TRUE(tessaline::WriteHtmlReport(m, htmlOut).ok());
    textio::OutFile textOut(text);
    EXPECT_TRUE(tessaline::WriteTextReport(m, textOut).ok());
  };
  const Case& big = Cases()[3];
  testing_support::WriteFile(html, std::string(100000, 'x'));
  write(Build(big));
  write(Build(big));
  EXPECT_EQ(ReadFile(html), ExpectedHtml(big));

  write(Build(Cases()[1]));
  EXPECT_EQ(ReadFile(html), ExpectedHtml(Cases()[1]));
  EXPECT_EQ(ReadFile(text), ExpectedText(Cases()[1]));
}

TEST(ReportFiles, AStreamThatDidNotOpenTakesNothingAndSaysWhy) {
  TempDir dir;
  const tessaline::Molecule m = Build(Cases()[3]);
  for (const std::string& path : {std::string(), dir.file("missing/folder/r.x"), dir.file("")}) {
    textio::OutFile html(path);
    const tessaline::Status htmlWritten = tessaline::WriteHtmlReport(m, html);
    EXPECT_EQ(htmlWritten.reason().rfind("cannot open", 0), 0u) << path << ": " << htmlWritten.reason();
    textio::OutFile text(path);
    EXPECT_FALSE(tessaline::WriteTextReport(m, text).ok()) << path;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  textio::OutFile closed;
  EXPECT_FALSE(tessaline::WriteHtmlReport(m, closed).ok());
  EXPECT_FALSE(tessaline::WriteTextReport(m, closed).ok());
}

TEST(ReportFiles, TheWritersAppendToWhatTheCallerWrote) {
  const tessaline::Molecule m = Build(Cases()[1]);
  const std::string both = testing_support::Written([&](textio::OutFile& out) {
    out << "[";
    EXPECT_TRUE(tessaline::WriteTextReport(m, out).ok());
    EXPECT_TRUE(tessaline::WriteHtmlReport(m, out).ok());
  });
  EXPECT_EQ(both, "[" + ExpectedText(Cases()[1]) + ExpectedHtml(Cases()[1]));
}

}  // namespace
