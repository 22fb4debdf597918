#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "molecule/molecule.h"
#include "report/report_size.h"
#include "support/fixtures.h"
#include "support/test_molecule.h"
#include "textio/size_tally.h"
#include "vrml/ribbons.h"
#include "vrml/world_size.h"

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

// n atoms of one element at one place, every pair bonded by distance.
Molecule Cluster(int n, int element = 6) {
  TestMolecule t;
  for (int serial = 1; serial <= n; ++serial) t.Add(serial, element);
  return t.Build(1.7f);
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
      // A link with characters the url escapes.
      if (flags & 8) o.reportLink = "a \"b\\c\".htm";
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
