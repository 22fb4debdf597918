// The viewer page's writer: the scene's arrays decode to the world's values
// (positions as the world's text gives them back), which atoms and bonds
// have report rows, and names that can hold anything stay in their place.
// The browser test (tests/viewer_browser) checks what the page draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "conversion/name_rules.h"
#include "conversion/viewer_output.h"
#include "formats/viewer/viewer_page.h"
#include "support/fixtures.h"
#include "support/test_molecule.h"
#include "textio/out_file.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TestMolecule;

std::string Page(const tessaline::Molecule& m, const tessaline::SceneOptions& options,
                 std::optional<std::string_view> report, std::string_view title = "t.wrl") {
  const tessaline::Scene scene = tessaline::BuildScene(m, options);
  TempDir dir;
  const std::string path = dir.file("page.html");
  {
    textio::OutFile out(path);
    tessaline::WriteViewerPage(scene, title, report, out);
  }
  return ReadFile(path);
}

// The bytes of the base64 string after `key: "` (the first after from).
std::vector<unsigned char> Array(const std::string& page, const std::string& key, const std::string& from = "") {
  const std::size_t start = page.find(key + ": \"", from.empty() ? 0 : page.find(from));
  EXPECT_NE(start, std::string::npos) << key;
  std::vector<unsigned char> bytes;
  if (start == std::string::npos) return bytes;
  unsigned bits = 0, count = 0;
  for (std::size_t i = start + key.size() + 3; i < page.size() && page[i] != '"'; ++i) {
    const char c = page[i];
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(digits, c);
    if (c == '=' || at == nullptr) continue;
    bits = (bits << 6) | static_cast<unsigned>(at - digits);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<unsigned char>((bits >> count) & 0xff));
    }
  }
  return bytes;
}

float FloatAt(const std::vector<unsigned char>& bytes, std::size_t i) {
  const std::uint32_t bits = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
                             (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(ViewerPage, ValuesAreTheWorldsText) {
  // What "%.6g" leaves of a value, read back: a coordinate past 1000 loses
  // its last decimal in the world, and so in the page.
  const struct {
    double value;
    float shown;
  } kCases[] = {{1234.567, 1234.57f}, {-99.999, -99.999f}, {0.3, 0.3f}, {1e-7, 1e-7f},
                {0.123456789, 0.123457f}, {0, 0}, {123456789.0, 123457000.0f}};
  for (const auto& c : kCases) EXPECT_EQ(tessaline::AsWorldShowsIt(c.value), c.shown) << c.value;

  TestMolecule t;
  t.Add(1, 6, 1234.567f, 2.0f, -3.25f);
  t.Add(2, 8, 1235.5f, 2.0f, -3.25f);
  const std::string page = Page(t.Build(2.0f), {}, std::nullopt);
  const std::vector<unsigned char> centre = Array(page, "centre");
  ASSERT_EQ(centre.size(), 24u);
  EXPECT_EQ(FloatAt(centre, 0), 1234.57f);
  EXPECT_EQ(FloatAt(centre, 2), -3.25f);
  // The world's cylinder starts at the first atom as written and reaches as
  // far as the atoms are apart as read: 1234.57 + 0.933.
  const std::vector<unsigned char> ends = Array(page, "ends");
  ASSERT_EQ(ends.size(), 24u);
  EXPECT_NEAR(FloatAt(ends, 0), 1234.57f, 1e-4);
  EXPECT_NEAR(FloatAt(ends, 3), 1234.57f + (1235.5f - 1234.567f), 1e-4);
  EXPECT_NEAR(FloatAt(ends, 4), 2.0f, 1e-4);
  // The description quotes the length from the atoms' own coordinates.
  EXPECT_EQ(FloatAt(Array(page, "length"), 0), 1235.5f - 1234.567f);
}

TEST(ViewerPage, RowsAreMarkedWhereTheReportHasThem) {
  // 1-2-3 and 3-4: atom 1 and 4 have one bond, so no angle rows; only bond
  // 2-3 has two atoms with angles, so dihedral rows.
  TestMolecule t;
  t.Add(1, 6, 0, 0, 0);
  t.Add(2, 6, 1.5f, 0, 0);
  t.Add(3, 6, 1.5f, 1.5f, 0);
  t.Add(4, 6, 3.0f, 1.5f, 0);
  t.Bond(1, 2).Bond(2, 3).Bond(3, 4);
  tessaline::SceneOptions options;
  options.anchorAtoms = options.anchorBonds = true;
  const std::string page = Page(t.Build(), options, std::string_view("t.htm"));
  EXPECT_EQ(Array(page, "rows", "balls:"), (std::vector<unsigned char>{0, 1, 1, 0}));
  EXPECT_EQ(Array(page, "rows", "sticks:"), (std::vector<unsigned char>{0, 1, 0}));
  EXPECT_NE(page.find("links: false"), std::string::npos) << "anchors without a report link lead nowhere";
}

TEST(ViewerPage, ReportPaneOnlyWithAReport) {
  TestMolecule t;
  t.Add(1, 6);
  tessaline::SceneOptions linked;
  linked.anchorAtoms = true;
  linked.reportLink = "1abc.htm";
  const std::string with = Page(t.Build(), linked, std::string_view("1abc.htm"));
  EXPECT_NE(with.find("<iframe id=\"report\" title=\"Report\"></iframe>"), std::string::npos);
  EXPECT_NE(with.find("report: \"1abc.htm\","), std::string::npos);
  EXPECT_NE(with.find("links: true"), std::string::npos);

  const std::string without = Page(t.Build(), linked, std::nullopt);
  EXPECT_EQ(without.find("<iframe"), std::string::npos);
  EXPECT_NE(without.find("report: null,"), std::string::npos);
  EXPECT_NE(without.find("links: false"), std::string::npos);
}

TEST(ViewerPage, NamesAndSymbolsAreEscapedForTheirPlace) {
  // The report's name becomes an address: every byte but the unreserved ones
  // percent-encoded, so '#' and '"' cannot cut it short. Symbols from the
  // input reach the legend as escapes, never as markup.
  TestMolecule t;
  t.Add(testing_support::MakeAtom(1, 6, 0, 0, 0, '<', '/'));
  t.Add(testing_support::MakeAtom(2, 8, 0, 0, 0, '"', '\xff'));
  const std::string page = Page(t.Build(), {}, std::string_view("a b#\"<\xc3\xa9%.htm"), "x<y>&\"z\xff.wrl");
  EXPECT_NE(page.find("report: \"a%20b%23%22%3C%C3%A9%25.htm\","), std::string::npos);
  EXPECT_NE(page.find("<title>x&lt;y&gt;&amp;\"z .wrl</title>"), std::string::npos);
  EXPECT_NE(page.find("<script src=\"tessaline-viewer.js\"></script>"), std::string::npos);
  EXPECT_NE(page.find("[\"\\x3C\\x2F\", "), std::string::npos);
  EXPECT_NE(page.find("[\"\\x22 \", "), std::string::npos);
  for (const char c : page) ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "a byte above ASCII in the page";
  std::size_t ends = 0;
  for (std::size_t at = page.find("</script"); at != std::string::npos; at = page.find("</script", at + 1)) ++ends;
  EXPECT_EQ(ends, 2u);
}

TEST(ViewerPage, IsNamedAfterTheWorldBesideIt) {
  const struct {
    const char* world;
    const char* page;
    const char* runtime;
  } kCases[] = {
      {"1abc.wrl", "1abc.view.html", "tessaline-viewer.js"},
      {"out/model.pwrl", "out/model.pview.html", "out/tessaline-viewer.js"},  // from model.pdb1
      {"scene.vrml", "scene.vview.html", "tessaline-viewer.js"},              // --vrml-out, as its reports
  };
  for (const auto& c : kCases) {
    const std::string page = tessaline::PathsBesideWorld(c.world)->of("viewer");
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(std::filesystem::path(tessaline::ViewerRuntimePath(page)), std::filesystem::path(c.runtime));
  }
}

}  // namespace
