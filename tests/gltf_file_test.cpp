// The glTF binary file's size as counted before writing is the size written,
// in every style and anchor setting and for the molecules at the edges;
// what the file holds is checked by the programs that read it (tests/gltf).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/gltf/glb_file.h"
#include "scene/scene.h"
#include "support/fixtures.h"
#include "support/test_molecule.h"
#include "textio/byte_sink.h"

namespace {

using tessaline::DisplayStyle;

std::uint32_t Word(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
  return value;
}

std::vector<std::pair<std::string, tessaline::Molecule>> Molecules() {
  std::vector<std::pair<std::string, tessaline::Molecule>> molecules;
  for (const char* sample : {"pept.pdb", "il2.pdb"}) {
    auto read = tessaline::ReadPdbFile(testing_support::SamplePath(sample), testing_support::AnySizeRead(1.7f));
    EXPECT_TRUE(read.complete()) << sample;
    molecules.emplace_back(sample, std::move(read.molecule));
  }
  molecules.emplace_back("no atoms", testing_support::TestMolecule().Build());
  testing_support::TestMolecule one;
  one.Add(1, 8, 1, 2, 3);
  molecules.emplace_back("one atom", one.Build());
  // Two atoms at one place, a bond along -y, an atom not drawn.
  testing_support::TestMolecule edges;
  edges.Add(1, 6, 0, 0, 0);
  edges.Add(2, 6, 0, 0, 0);
  edges.Add(3, 7, 0, -1.5f, 0);
  edges.Add(4, 0, 1, 1, 1);
  edges.Bond(1, 2).Bond(1, 3).Bond(3, 4);
  molecules.emplace_back("edge cases", edges.Build());
  return molecules;
}

TEST(GlbFile, TheCountedSizeIsTheSizeWritten) {
  const std::string reportName = "a\"b#1.htm";
  for (const auto& [name, molecule] : Molecules()) {
    for (const DisplayStyle style : {DisplayStyle::kBallAndStick, DisplayStyle::kStick, DisplayStyle::kSpaceFilling,
                                     DisplayStyle::kRibbons}) {
      for (const bool anchors : {false, true}) {
        tessaline::SceneOptions options;
        options.style = style;
        options.anchorAtoms = options.anchorBonds = anchors;
        options.hideHydrogens = anchors;
        if (anchors) options.reportLink = reportName;
        const tessaline::Scene scene = tessaline::BuildScene(molecule, options);
        textio::StringSink sink;
        ASSERT_TRUE(tessaline::WriteGlb(scene, sink).ok());
        const std::string& bytes = sink.bytes();
        const std::string what = name + ", style " + std::to_string(static_cast<int>(style)) +
                                 (anchors ? ", anchors" : "");
        EXPECT_EQ(tessaline::GlbSize(scene), bytes.size()) << what;
        // The header states that size; the JSON chunk comes first and
        // both chunks end on 4-byte boundaries.
        ASSERT_GE(bytes.size(), 20u) << what;
        EXPECT_EQ(bytes.substr(0, 4), "glTF");
        EXPECT_EQ(Word(bytes, 4), 2u);
        EXPECT_EQ(Word(bytes, 8), bytes.size()) << what;
        EXPECT_EQ(bytes.substr(16, 4), "JSON");
        const std::uint32_t json = Word(bytes, 12);
        EXPECT_EQ(json % 4, 0u);
        if (20 + json < bytes.size()) {
          EXPECT_EQ(bytes.substr(24 + json, 4), std::string("BIN\0", 4)) << what;
          EXPECT_EQ(Word(bytes, 20 + json), bytes.size() - 28 - json) << what;
        } else {
          EXPECT_EQ(20 + json, bytes.size()) << what;
        }
      }
    }
  }
}

TEST(GlbFile, RibbonsNotSearchedAreNotWrittenAndCountAsTheirSearch) {
  auto read = tessaline::ReadPdbFile(testing_support::SamplePath("pept.pdb"), testing_support::AnySizeRead(1.7f));
  ASSERT_TRUE(read.complete());
  tessaline::SceneOptions options;
  options.style = DisplayStyle::kRibbons;
  const tessaline::Scene scene = tessaline::BuildScene(read.molecule, options, tessaline::SceneBudget{0});
  ASSERT_FALSE(scene.stripsFound);
  textio::StringSink sink;
  const tessaline::Status written = tessaline::WriteGlb(scene, sink);
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(sink.bytes(), "");
  // Above any limit whose budget stopped the search: 7 bytes a test.
  EXPECT_GE(tessaline::GlbSize(scene), 7 * scene.ribbonTests);
}

}  // namespace
