#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "molecule/molecule.h"
#include "formats/report/report_size.h"
#include "support/fixtures.h"
#include "support/test_molecule.h"
#include "textio/size_tally.h"
#include "scene/ribbon_units.h"
#include "formats/vrml/vrml_world.h"

// The predicted sizes of the outputs against what the writers really write:
// never below it, and close above it.

namespace {

using tessaline::DisplayStyle;
using tessaline::HtmlReportSize;
using tessaline::Molecule;
using tessaline::SceneOptions;
using tessaline::TextReportSize;
using tessaline::VrmlSize;
using testing_support::HtmlReportOf;
using testing_support::TempDir;
using testing_support::TestMolecule;
using testing_support::TextReportOf;
using testing_support::WorldOf;

// How far above the real size a prediction of a sample may go: every number
// is counted at 13 characters where most take 5 to 8.
constexpr double kHtmlFactor = 1.25;
constexpr double kWorldFactor = 1.35;
// Ribbons count every candidate link as kept and starting a strip of its own.
constexpr double kRibbonsFactor = 4.0;

Molecule Sample(const std::string& name, std::optional<float> maxBondLength) {
  TempDir dir;
  auto read = testing_support::ReadPdbText(dir, testing_support::ReadFile(testing_support::SamplePath(name)),
                                           testing_support::AnySizeRead(maxBondLength));
  EXPECT_TRUE(read.status.ok()) << name << ": " << read.status.reason();
  return std::move(read.molecule);
}

// n carbon atoms at one place from serial first on, every pair bonded by
// distance: unknown coordinates written as 0.000.
Molecule Cluster(int n, int first = 1) {
  TestMolecule t;
  for (int i = 0; i < n; ++i) t.Add(first + i, 6);
  return t.Build(1.7f);
}

// The rows of such a cluster of n atoms.
struct Rows {
  std::uint64_t bonds, angles, dihedrals;
};
Rows ClusterRows(std::uint64_t n) {
  const std::uint64_t pairs = n * (n - 1) / 2;
  return {pairs, n * (n - 1) * (n - 2) / 2, pairs * (n - 2) * (n - 2)};
}

std::vector<SceneOptions> EverySceneOption() {
  std::vector<SceneOptions> all;
  for (DisplayStyle style : {DisplayStyle::kBallAndStick, DisplayStyle::kStick, DisplayStyle::kSpaceFilling,
                             DisplayStyle::kRibbons})
    for (int flags = 0; flags < 16; ++flags) {
      SceneOptions o;
      o.style = style;
      o.hideHydrogens = flags & 1;
      o.anchorAtoms = flags & 2;
      o.anchorBonds = flags & 4;
      // A link with characters the url escapes or percent-encodes.
      if (flags & 8) o.reportLink = "a \"b\\c\"#1%\xc3\xa9.htm";
      all.push_back(o);
    }
  return all;
}

std::string Describe(const SceneOptions& o) {
  return "style " + std::to_string(static_cast<int>(o.style)) + (o.hideHydrogens ? " hide-H" : "") +
         (o.anchorAtoms ? " atom-anchors" : "") + (o.anchorBonds ? " bond-anchors" : "") +
         (o.reportLink ? " link" : "");
}

TEST(OutputSize, SamplesEveryOptionNeverUnderAndClose) {
  struct Input {
    const char* name;
    std::optional<float> maxBondLength;
  };
  for (const Input& input : {Input{"small02.pdb", {}}, Input{"pept.pdb", 1.7f},
                             Input{"il2.pdb", 1.7f}, Input{"big4999.pdb", 1.9f}}) {
    const Molecule m = Sample(input.name, input.maxBondLength);
    SCOPED_TRACE(std::string(input.name) + (input.maxBondLength ? " with distance bonds" : ""));
    ASSERT_GT(m.bond_count(), 0u);

    EXPECT_EQ(TextReportSize(m), TextReportOf(m).size());
    const std::uint64_t html = HtmlReportOf(m).size();
    EXPECT_GE(HtmlReportSize(m), html);
    EXPECT_LE(HtmlReportSize(m), html * kHtmlFactor);

    for (const SceneOptions& o : EverySceneOption()) {
      const std::uint64_t world = WorldOf(m, o).size();
      EXPECT_GE(VrmlSize(m, o), world) << Describe(o);
      const double factor = o.style == DisplayStyle::kRibbons ? kRibbonsFactor : kWorldFactor;
      EXPECT_LE(VrmlSize(m, o), world * factor) << Describe(o);
    }
  }
}

}  // namespace

namespace {

// Every url names the report as the world writes it: a name whose '#', '%'
// and non-ASCII bytes are percent-encoded costs what it adds to the world.
TEST(OutputSize, ReportLinksCountedAsWritten) {
  const Molecule m = Sample("small02.pdb", {});
  SceneOptions plain;
  plain.anchorAtoms = plain.anchorBonds = true;
  plain.reportLink = "abcdefgh.htm";
  for (const char* name : {"a#b%c\xc3\xa9.htm", "a\"b\\\tc.htm"}) {
    SceneOptions encoded = plain;
    encoded.reportLink = name;
    EXPECT_EQ(VrmlSize(m, encoded) - VrmlSize(m, plain), WorldOf(m, encoded).size() - WorldOf(m, plain).size())
        << name;
  }
}

TEST(OutputSize, AtomsAtOnePlaceCountedExactly) {
  // Every distance is "0" and every angle "nan", so the HTML prediction is
  // over by exactly what those numbers lack of 13 characters. Serials of ten
  // digits overflow the text report's fields.
  struct Case {
    int atoms, first;
  };
  for (const Case c : {Case{2, 1}, Case{3, 7}, Case{8, 1}, Case{8, 2147483640}}) {
    SCOPED_TRACE(std::to_string(c.atoms) + " atoms from " + std::to_string(c.first));
    const Molecule m = Cluster(c.atoms, c.first);
    const Rows rows = ClusterRows(static_cast<std::uint64_t>(c.atoms));
    ASSERT_EQ(m.bond_count(), rows.bonds);
    EXPECT_EQ(TextReportSize(m), TextReportOf(m).size());
    EXPECT_EQ(HtmlReportSize(m), HtmlReportOf(m).size() + 12 * rows.bonds + 10 * (rows.angles + rows.dihedrals));
    for (const SceneOptions& o : EverySceneOption()) EXPECT_GE(VrmlSize(m, o), WorldOf(m, o).size()) << Describe(o);
  }
}

TEST(OutputSize, FortyAndEightyAtomsAtOnePlace) {
  // Rows of the text report: 5 + 10 + 15, 9 + 15 + 11 + 20 and
  // 9 + 16 + 16 + 12 + 20 characters, then CR LF.
  const std::uint64_t empty = TextReportOf(Cluster(1)).size();
  for (const int n : {40, 80}) {
    const Rows rows = ClusterRows(static_cast<std::uint64_t>(n));
    const Molecule m = Cluster(n);
    EXPECT_EQ(TextReportSize(m), empty + 32 * rows.bonds + 57 * rows.angles + 75 * rows.dihedrals) << n;
  }
  // What the two reports of each really come to.
  const std::uint64_t forty = TextReportSize(Cluster(40)) + HtmlReportSize(Cluster(40));
  EXPECT_GT(forty, 180'000'000u);
  EXPECT_LT(forty, 200'000'000u);
  EXPECT_GT(TextReportSize(Cluster(80)) + HtmlReportSize(Cluster(80)), 3'000'000'000u);
}

TEST(OutputSize, StarsCountedByFormula) {
  // One atom bonded to every other: bonds and angles at the centre, no
  // dihedrals. A text row of a bond is 5 + 10 + 15 characters and CR LF, of
  // an angle 9 + 15 + 11 + 20 and CR LF; an HTML bond row has 38 fixed bytes,
  // an angle row 59, each number at most 13 characters. 65,536 leaves take
  // the count past the plain arithmetic it uses for smaller degrees.
  const Molecule none = Cluster(1);
  const std::uint64_t emptyText = TextReportOf(none).size(), emptyHtml = HtmlReportOf(none).size();
  for (const std::uint64_t leaves : {100u, 65536u}) {
    TestMolecule t;
    t.Add(1, 6, 0, 0, 0);
    std::uint64_t leafChars = 0;
    for (std::uint64_t i = 0; i < leaves; ++i) {
      const int serial = static_cast<int>(i) + 2;
      t.Add(serial, 6, static_cast<float>(i), 1, 0);
      t.Bond(1, serial);
      leafChars += std::to_string(serial).size();
    }
    const Molecule star = t.Build();
    const std::uint64_t angles = leaves * (leaves - 1) / 2;
    const std::uint64_t text = emptyText + 32 * leaves + 57 * angles;
    const std::uint64_t html = emptyHtml + (38 + 1 + 13) * leaves + leafChars + (59 + 2 + 13) * angles +
                               (leaves - 1) * leafChars;
    EXPECT_EQ(TextReportSize(star), text) << leaves;
    EXPECT_EQ(HtmlReportSize(star), html) << leaves;
    if (leaves < 1000) {
      EXPECT_EQ(TextReportOf(star).size(), text);
      EXPECT_LE(HtmlReportOf(star).size(), html);
    }
  }
}

TEST(OutputSize, RibbonCandidatesOfAtomsAtOnePlace) {
  // Nitrogen, carbon and oxygen atoms at one place, all bonded: every
  // choice of the six atoms is a candidate link, none is planar, so the
  // world is its "#test" lines.
  struct Case {
    int nitrogens, carbons, oxygens, hydrogens;
  };
  for (const Case c : {Case{1, 1, 1, 0}, Case{1, 2, 1, 0}, Case{2, 3, 2, 1}, Case{3, 4, 2, 3}, Case{4, 4, 4, 0}}) {
    TestMolecule t;
    int serial = 0;
    for (int i = 0; i < c.nitrogens; ++i) t.Add(++serial, 7);
    for (int i = 0; i < c.carbons; ++i) t.Add(++serial, 6);
    for (int i = 0; i < c.oxygens; ++i) t.Add(++serial, 8);
    for (int i = 0; i < c.hydrogens; ++i) t.Add(++serial, 1);
    const Molecule m = t.Build(1.7f);

    // N, alpha C, a carbonyl C other than it, O, previous alpha C (any C
    // on the carbonyl but itself), previous N.
    const std::uint64_t expected = static_cast<std::uint64_t>(c.nitrogens) * c.carbons * (c.carbons - 1) * c.oxygens *
                                   (c.carbons - 1) * c.nitrogens;
    SceneOptions o;
    o.style = DisplayStyle::kRibbons;
    const std::string world = WorldOf(m, o);
    std::uint64_t tests = 0;
    for (std::size_t at = world.find("#test"); at != std::string::npos; at = world.find("#test", at + 1)) ++tests;
    EXPECT_EQ(tests, expected);
    EXPECT_EQ(tessaline::RibbonCandidates(m), expected);
    EXPECT_GE(VrmlSize(m, o), world.size());
  }
  // Twenty of each come to hundreds of megabytes.
  TestMolecule t;
  for (int i = 0; i < 60; ++i) t.Add(i + 1, i < 20 ? 7 : i < 40 ? 6 : 8);
  SceneOptions o;
  o.style = DisplayStyle::kRibbons;
  EXPECT_GT(VrmlSize(t.Build(1.7f), o), 57'760'000u * 7);
}

TEST(OutputSize, SizesForMessages) {
  const struct {
    std::uint64_t bytes;
    bool exact;
    const char* text;
  } kCases[] = {
      {0, false, "0 bytes"},
      {1, false, "1 byte"},
      {1023, false, "1023 bytes"},
      {1024, false, "1 KiB"},
      {1536, false, "1.5 KiB"},
      {1587, false, "1.5 KiB"},
      {1588, false, "1.6 KiB"},
      {1048575, false, "1 MiB"},  // rounds up into the next unit
      {std::uint64_t{2} << 30, false, "2 GiB"},
      {3592456445u, false, "3.3 GiB"},
      {textio::kSizeMax, false, "16 EiB"},
      {1536, true, "1.5 KiB"},
      {1537, true, "1537 bytes"},
      {std::uint64_t{2} << 30, true, "2 GiB"},
  };
  for (const auto& c : kCases) EXPECT_EQ(textio::SizeText(c.bytes, c.exact), c.text) << c.bytes;
}

TEST(OutputSize, CountsSaturate) {
  using textio::kSizeMax;
  using textio::SatCount;
  EXPECT_EQ((SatCount(1ull << 40) * SatCount(1ull << 40)).value(), kSizeMax);
  EXPECT_EQ((SatCount(kSizeMax - 1) + SatCount(2)).value(), kSizeMax);
  EXPECT_EQ((SatCount(kSizeMax) * SatCount(0)).value(), 0u);
  textio::SizeTally tally;
  tally.text("\n", kSizeMax / 2);
  tally.text("x", 2);
  EXPECT_EQ(tally.bytes(), kSizeMax);
}

}  // namespace
