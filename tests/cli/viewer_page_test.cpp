// The viewer page's writer: the world goes into the page's script as a
// string that gives back every byte, whatever the bytes are, and the report
// pane is there only with a report.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "conversion/name_rules.h"
#include "conversion/viewer_output.h"
#include "formats/viewer/viewer_page.h"
#include "support/fixtures.h"
#include "textio/out_file.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

std::string Page(std::string_view world, std::optional<std::string_view> report, std::string_view title = "t.wrl") {
  TempDir dir;
  const std::string path = dir.file("page.html");
  {
    textio::OutFile out(path);
    tessaline::WriteViewerPage(title, world, report, out);
  }
  return ReadFile(path);
}

int Hex(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// Reads back the JavaScript string after `world: "` as a browser would:
// escapes, and a backslash before a line end continues the line.
std::string WorldIn(const std::string& page) {
  const std::string start = "world: \"";
  std::size_t i = page.find(start);
  if (i == std::string::npos) return "(no world)";
  std::string bytes;
  for (i += start.size(); i < page.size() && page[i] != '"'; ++i) {
    if (page[i] != '\\') {
      bytes += page[i];
      continue;
    }
    const char c = page[++i];
    if (c == 'n') bytes += '\n';
    else if (c == 'r') bytes += '\r';
    else if (c == 'x') {
      bytes += static_cast<char>(Hex(page[i + 1]) * 16 + Hex(page[i + 2]));
      i += 2;
    } else if (c == '\r' && page[i + 1] == '\n') ++i;
    else if (c == '\n') {
    } else bytes += c;
  }
  return bytes;
}

TEST(ViewerPage, EveryByteOfTheWorldComesBack) {
  const std::string cases[] = {
      "#VRML V2.0 utf8\r\nNavigationInfo{\r\n\ttype \"EXAMINE\"\r\n}\r\n",
      // A description or link from a file name can hold anything.
      "description \"</script><script>alert(1)</script>\"\r\nurl \"a\\\\b.htm#A1\"\r\n",
      "<!-- <script> -->\r\n",
      std::string("bytes \x80\xff\xc3\xa9 \x01\x7f and a NUL \0 here\n", 31),
      "\xe2\x80\xa8 line and paragraph separators \xe2\x80\xa9",
      "",
  };
  for (const std::string& world : cases) {
    const std::string page = Page(world, std::string_view("t.htm"));
    EXPECT_EQ(WorldIn(page), world);
    for (const char c : page) ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80) << "a byte above ASCII in the page";
    // The two scripts' own end tags, and no other.
    std::size_t ends = 0;
    for (std::size_t at = page.find("</script"); at != std::string::npos; at = page.find("</script", at + 1)) ++ends;
    EXPECT_EQ(ends, 2u) << world;
    EXPECT_EQ(page.find("<!--"), std::string::npos);
  }
}

TEST(ViewerPage, ReportPaneOnlyWithAReport) {
  const std::string with = Page("#VRML V2.0 utf8\n", std::string_view("1abc.htm"));
  EXPECT_NE(with.find("<iframe id=\"report\" title=\"Report\" src=\"1abc.htm\"></iframe>"), std::string::npos);
  EXPECT_NE(with.find("report: \"1abc.htm\","), std::string::npos);

  const std::string without = Page("#VRML V2.0 utf8\n", std::nullopt);
  EXPECT_EQ(without.find("<iframe"), std::string::npos);
  EXPECT_NE(without.find("report: null,"), std::string::npos);
}

TEST(ViewerPage, NamesAreEscapedForTheirPlace) {
  // The report's name becomes an address: every byte but the unreserved ones
  // percent-encoded, so '#' and '"' cannot cut it short.
  const std::string page = Page("", std::string_view("a b#\"<\xc3\xa9%.htm"), "x<y>&\"z\xff.wrl");
  EXPECT_NE(page.find("src=\"a%20b%23%22%3C%C3%A9%25.htm\""), std::string::npos);
  EXPECT_NE(page.find("report: \"a%20b%23%22%3C%C3%A9%25.htm\","), std::string::npos);
  EXPECT_NE(page.find("<title>x&lt;y&gt;&amp;\"z .wrl</title>"), std::string::npos);
  EXPECT_NE(page.find("<script src=\"tessaline-viewer.js\"></script>"), std::string::npos);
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
