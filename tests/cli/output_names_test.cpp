#include <gtest/gtest.h>

#include <filesystem>

#include "conversion/output_names.h"
#include "conversion/name_rules.h"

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
      // A packed input is named as what it unpacks to.
      {"1abc.cif", "", "1abc.wrl", "1abc.htm", "1abc.txt"},
      {"1abc.cif.gz", "", "1abc.wrl", "1abc.htm", "1abc.txt"},
      {"data/pdb1abc.ent.gz", "out", "out/pdb1abc.wrl", "out/pdb1abc.htm", "out/pdb1abc.txt"},
      {"1ABC.CIF.GZ", "", "1ABC.wrl", "1ABC.htm", "1ABC.txt"},
      {"x.gz.pdb", "", "x.gz.wrl", "x.gz.htm", "x.gz.txt"},
  };
  for (const auto& c : kCases) {
    auto paths = tessaline::OutputsForInput(c.input, c.outDir);
    ASSERT_TRUE(paths) << c.input;
    EXPECT_EQ(Native(paths->of("vrml")), Native(c.vrml));
    EXPECT_EQ(Native(paths->of("html")), Native(c.html));
    EXPECT_EQ(Native(paths->of("text")), Native(c.text));
  }
}

// Names are UTF-8 text to tessaline-batch: the last three characters go,
// never part of one. Bytes that are not UTF-8 keep the byte rule.
TEST(CliOutputNames, TheLastThreeCharactersOfAUtf8NameGiveWay) {
  const struct {
    const char* input;
    const char* vrml;  // nullptr: too short
  } kCases[] = {
      {"молекула.пдб", "молекула.wrl"},
      {"Данные/белок.пдб", "Данные/белок.wrl"},
      {"café.pdé", "café.wrl"},
      {"abé", "wrl"},
      {"x.p\xF0\x9F\x98\x80", "xwrl"},  // one character of four bytes
      {"aé", nullptr},
      {"é", nullptr},
      {"a\xff.pdb", "a\xff.wrl"},      // not UTF-8: bytes
      {"ab\xc3", "wrl"},                // cut short: bytes
      {"x.\xed\xa0\x80", "x.wrl"},         // a surrogate is not UTF-8: bytes
  };
  for (const auto& c : kCases) {
    const auto paths = tessaline::OutputsForInput(c.input, "");
    if (c.vrml == nullptr) {
      EXPECT_FALSE(paths) << c.input;
      continue;
    }
    ASSERT_TRUE(paths) << c.input;
    EXPECT_EQ(Native(paths->of("vrml")), Native(c.vrml)) << c.input;
  }
  // The dialog keeps its byte rule.
  EXPECT_EQ(*tessaline::ReplaceLastThree("молекула.пдб", "wrl"), "молекула.п\xd0wrl");
}

TEST(CliOutputNames, ShortNamesNeverReachIntoTheFolder) {
  for (const char* input : {"", "ab", "data/ab", "data/", "x/..", "ab.gz", "data/.gz"})
    EXPECT_FALSE(tessaline::OutputsForInput(input, "")) << input;
  EXPECT_FALSE(tessaline::OutputsForInput("ab", "out"));
  EXPECT_FALSE(tessaline::ReplaceLastThree("ab", "wrl"));
}

TEST(CliOutputNames, AChosenWorldKeepsItsNameAndTheReportsGoBesideIt) {
  auto paths = tessaline::OutputsForWorld("out/scene.wrl");
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->of("vrml"), "out/scene.wrl");
  EXPECT_EQ(Native(paths->of("html")), Native("out/scene.htm"));
  EXPECT_EQ(Native(paths->of("text")), Native("out/scene.txt"));
  auto odd = tessaline::OutputsForWorld("scene.vrml");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->of("vrml"), "scene.vrml");
  EXPECT_EQ(odd->of("html"), "scene.vhtm");
  EXPECT_FALSE(tessaline::OutputsForWorld("out/ab"));
}

}  // namespace
