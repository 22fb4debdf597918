#include <gtest/gtest.h>

#include <filesystem>

#include "cli/output_names.h"
#include "textio/output_names.h"

namespace {

std::string Native(const std::string& path) { return std::filesystem::path(path).make_preferred().string(); }

TEST(CliOutputNames, LastThreeCharactersGiveWayToTheExtension) {
  const struct {
    const char* input;
    const char* outDir;
    const char* vrml;
    const char* html;
    const char* text;
  } kCases[] = {
      {"1abc.pdb", "", "1abc.wrl", "1abc.htm", "1abc.txt"},
      {"data/1abc.pdb", "", "data/1abc.wrl", "data/1abc.htm", "data/1abc.txt"},
      {"data/1abc.PDB", "", "data/1abc.wrl", "data/1abc.htm", "data/1abc.txt"},
      {"model.pdb1", "", "model.pwrl", "model.phtm", "model.ptxt"},
      {"abc", "", "wrl", "htm", "txt"},
      {"data/1abc.pdb", "out", "out/1abc.wrl", "out/1abc.htm", "out/1abc.txt"},
      {"/abs/x.ent", "/o/d", "/o/d/x.wrl", "/o/d/x.htm", "/o/d/x.txt"},
  };
  for (const auto& c : kCases) {
    auto paths = cli::OutputsForInput(c.input, c.outDir);
    ASSERT_TRUE(paths) << c.input;
    EXPECT_EQ(Native(paths->vrml), Native(c.vrml));
    EXPECT_EQ(Native(paths->html), Native(c.html));
    EXPECT_EQ(Native(paths->text), Native(c.text));
  }
}

TEST(CliOutputNames, ShortNamesNeverReachIntoTheFolder) {
  for (const char* input : {"", "ab", "data/ab", "data/", "x/.."})
    EXPECT_FALSE(cli::OutputsForInput(input, "")) << input;
  EXPECT_FALSE(cli::OutputsForInput("ab", "out"));
  EXPECT_FALSE(tessaline::ReplaceLastThree("ab", "wrl"));
}

TEST(CliOutputNames, AChosenWorldKeepsItsNameAndTheReportsGoBesideIt) {
  auto paths = cli::OutputsForWorld("out/scene.wrl");
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->vrml, "out/scene.wrl");
  EXPECT_EQ(Native(paths->html), Native("out/scene.htm"));
  EXPECT_EQ(Native(paths->text), Native("out/scene.txt"));
  auto odd = cli::OutputsForWorld("scene.vrml");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->vrml, "scene.vrml");
  EXPECT_EQ(odd->html, "scene.vhtm");
  EXPECT_FALSE(cli::OutputsForWorld("out/ab"));
}

}  // namespace
