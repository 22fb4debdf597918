// The dialog program's file naming and bond-length text, without any window.
#include <gtest/gtest.h>

#include "app/float_text.h"
#include "app/output_names.h"
#include "conversion/name_rules.h"

namespace {

TEST(AppOutputNames, OpenPutsEveryOutputBesideTheInput) {
  const tessaline::OutputPaths paths = *tessaline::PathsBesideInput("C:\\data\\1abc.pdb");
  EXPECT_EQ(paths.of("vrml"), "C:\\data\\1abc.wrl");
  EXPECT_EQ(paths.of("html"), "C:\\data\\1abc.htm");
  EXPECT_EQ(paths.of("text"), "C:\\data\\1abc.txt");
}

TEST(AppOutputNames, SaveKeepsTheWorldNameExactly) {
  const tessaline::OutputPaths paths = *tessaline::PathsBesideWorld("C:\\out\\scene.wrl");
  EXPECT_EQ(paths.of("vrml"), "C:\\out\\scene.wrl");
  EXPECT_EQ(paths.of("html"), "C:\\out\\scene.htm");
  EXPECT_EQ(paths.of("text"), "C:\\out\\scene.txt");
  // A name chosen with All Files keeps whatever it ends in.
  EXPECT_EQ(tessaline::PathsBesideWorld("C:\\out\\scene.vr")->of("vrml"), "C:\\out\\scene.vr");
}

TEST(AppOutputNames, ReplacesExactlyTheLastThreeCharacters) {
  const struct {
    const char* name;
    const char* vrml;
  } cases[] = {
      {"model.pdb1", "model.pwrl"},
      {"C:\\a\\1ABC.PDB", "C:\\a\\1ABC.wrl"},
      {"C:\\a\\x.p", "C:\\a\\wrl"},
      {"abc", "wrl"},
      // Names are UTF-8: characters, not bytes, are replaced.
      {"C:\\m\\molecule.\xD0\xBF\xD0\xB4\xD0\xB1", "C:\\m\\molecule.wrl"},
      // A packed input is named as what it unpacks to.
      {"C:\\a\\1abc.cif.gz", "C:\\a\\1abc.wrl"},
      {"C:\\a\\1abc.pdb.GZ", "C:\\a\\1abc.wrl"},
  };
  for (const auto& c : cases) EXPECT_EQ(tessaline::PathsBesideInput(c.name)->of("vrml"), c.vrml) << c.name;
}

TEST(AppOutputNames, NamesTooShortForTheReplacementChangeNothing) {
  for (const char* name : {"", "a", "ab"}) {
    EXPECT_FALSE(app::IsUsableChosenName(name)) << name;
    EXPECT_FALSE(tessaline::ReplaceLastThree(name, "wrl")) << name;
  }
  // Three bytes, two characters.
  EXPECT_FALSE(tessaline::PathsBesideInput("a\xC3\xA9"));
  EXPECT_FALSE(tessaline::PathsBesideWorld("a\xC3\xA9"));
  EXPECT_TRUE(app::IsUsableChosenName("abc"));
}

TEST(AppOutputNames, AnOutputNamedLikeTheInputIsNotWritten) {
  // Inputs named *.wrl, *.htm or *.txt derive their own name.
  for (const char* input : {"C:\\m\\model.wrl", "C:\\m\\model.htm", "C:\\m\\model.txt"}) {
    const tessaline::OutputPaths paths = *tessaline::PathsBesideInput(input);
    const int overwritten = app::WritesOverInput(paths.of("vrml"), input) +
                            app::WritesOverInput(paths.of("html"), input) +
                            app::WritesOverInput(paths.of("text"), input);
    EXPECT_EQ(overwritten, 1) << input;
  }
  EXPECT_TRUE(app::WritesOverInput("C:\\M\\Model.WRL", "c:/m/model.wrl"));
  EXPECT_FALSE(app::WritesOverInput("C:\\m\\model.wrl", "C:\\m\\model.pdb"));
  EXPECT_FALSE(app::WritesOverInput("C:\\m\\model.wrl", "C:\\m\\model.wrl2"));
}

TEST(AppBondLengthText, ShowsSixSignificantDigits) {
  EXPECT_EQ(app::FloatToBoxText(1.7f), "1.7");
  EXPECT_EQ(app::FloatToBoxText(0.0f), "0");
  EXPECT_EQ(app::FloatToBoxText(1234567.0f), "1.23457e+006");
}

TEST(AppBondLengthText, AcceptsDecimalNumbersOnly) {
  const struct {
    const char* text;
    bool accepted;
    float value;
  } cases[] = {
      {"1.7", true, 1.7f},     {" 2 ", true, 2.0f},    {"\t-0.5e1", true, -5.0f},
      {".5", true, 0.5f},      {"3.", true, 3.0f},     {"+1E-1", true, 0.1f},
      {"", false, 0},          {"   ", false, 0},      {"abc", false, 0},
      {"1.7x", false, 0},      {"1,7", false, 0},      {"1e", false, 0},
      {"e5", false, 0},        {".", false, 0},        {"-", false, 0},
      {"inf", false, 0},       {"nan", false, 0},      {"0x10", false, 0},
      {"1e39", false, 0},      {"1 2", false, 0},
  };
  for (const auto& c : cases) {
    float value = 42.0f;
    EXPECT_EQ(app::ParseBoxFloat(c.text, value), c.accepted) << '"' << c.text << '"';
    // A refused text leaves the last accepted value.
    EXPECT_EQ(value, c.accepted ? c.value : 42.0f) << '"' << c.text << '"';
  }
}

}  // namespace
