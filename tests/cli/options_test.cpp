#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"

namespace {

using cli::ParseCommandLine;
using cli::ParsedCommand;

TEST(CliOptions, DefaultsAreTheDialogs) {
  const ParsedCommand c = ParseCommandLine({"1abc.pdb"});
  ASSERT_EQ(c.action, ParsedCommand::kRun);
  const cli::BatchOptions& o = c.options;
  EXPECT_TRUE(o.useConect);
  EXPECT_FALSE(o.useMaxBondLength);
  EXPECT_EQ(o.maxBondLength, 1.7f);
  EXPECT_EQ(o.style, tessaline::DisplayStyle::kBallAndStick);
  EXPECT_FALSE(o.hideHydrogens || o.anchorAtoms || o.anchorBonds || o.linkToHtml || o.quiet || o.writes("viewer"));
  EXPECT_TRUE(o.writes("vrml") && o.writes("html") && o.writes("text"));
  EXPECT_TRUE(o.outDir.empty() && o.vrmlOut.empty());
  EXPECT_EQ(o.inputs, std::vector<std::string>{"1abc.pdb"});
  EXPECT_EQ(o.maxOutputSize, 2147483648u);
}

TEST(CliOptions, EveryOptionReachesItsSetting) {
  const ParsedCommand c = ParseCommandLine({"--no-conect", "--max-bond-length", "1.9", "--style", "space-filling",
                                            "--hide-hydrogens", "--anchor-atoms", "--anchor-bonds", "--link-html",
                                            "--only", "html,vrml", "--viewer", "-q", "-o", "out", "a.pdb", "b.pdb"});
  ASSERT_EQ(c.action, ParsedCommand::kRun) << c.error;
  const cli::BatchOptions& o = c.options;
  EXPECT_FALSE(o.useConect);
  EXPECT_TRUE(o.useMaxBondLength);
  EXPECT_EQ(o.maxBondLength, 1.9f);
  EXPECT_EQ(o.style, tessaline::DisplayStyle::kSpaceFilling);
  EXPECT_TRUE(o.hideHydrogens && o.anchorAtoms && o.anchorBonds && o.linkToHtml && o.quiet);
  EXPECT_TRUE(o.writes("vrml") && o.writes("html") && o.writes("viewer"));
  EXPECT_FALSE(o.writes("text"));
  EXPECT_EQ(o.outDir, "out");
  EXPECT_EQ(o.inputs, (std::vector<std::string>{"a.pdb", "b.pdb"}));
}

TEST(CliOptions, ValuesMayBeJoinedAndFilesMayFollowDoubleDash) {
  const ParsedCommand c =
      ParseCommandLine({"--style=ribbons", "-oout", "--vrml-out=w.wrl", "--only=text", "--", "-odd.pdb"});
  ASSERT_EQ(c.action, ParsedCommand::kUsageError);  // --vrml-out and --out-dir together
  const ParsedCommand d = ParseCommandLine({"--style=ribbons", "-oout", "--only=text", "--", "-odd.pdb"});
  ASSERT_EQ(d.action, ParsedCommand::kRun) << d.error;
  EXPECT_EQ(d.options.style, tessaline::DisplayStyle::kRibbons);
  EXPECT_EQ(d.options.outDir, "out");
  EXPECT_TRUE(d.options.writes("text") && !d.options.writes("vrml") && !d.options.writes("html"));
  EXPECT_EQ(d.options.inputs, std::vector<std::string>{"-odd.pdb"});
  for (const char* style : {"ball-and-stick", "stick", "space-filling", "ribbons"})
    EXPECT_EQ(ParseCommandLine({"--style", style, "x.pdb"}).action, ParsedCommand::kRun) << style;
}

TEST(CliOptions, FoldersAndJobs) {
  const ParsedCommand plain = ParseCommandLine({"a.pdb"});
  EXPECT_FALSE(plain.options.recursive);
  EXPECT_EQ(plain.options.jobs, 0u);  // one per core
  const struct {
    std::vector<std::string> args;
    unsigned jobs;
  } kCases[] = {{{"-r", "-j", "1", "d"}, 1}, {{"--recursive", "-j8", "d"}, 8}, {{"-r", "--jobs=64", "d"}, 64},
                {{"--jobs", "007", "-r", "d"}, 7}};
  for (const auto& c : kCases) {
    const ParsedCommand parsed = ParseCommandLine(c.args);
    ASSERT_EQ(parsed.action, ParsedCommand::kRun) << parsed.error;
    EXPECT_TRUE(parsed.options.recursive);
    EXPECT_EQ(parsed.options.jobs, c.jobs);
    EXPECT_EQ(parsed.options.inputs, std::vector<std::string>{"d"});
  }
}

// A list's names stand where the option stands among the inputs.
TEST(CliOptions, ListsKeepTheirPlaceAmongTheInputs) {
  const ParsedCommand c = ParseCommandLine({"--files-from", "first", "a.pdb", "--files-from=-", "--null", "b.pdb",
                                            "--files-from", "last", "--mirror", "m", "--shard", "2/3",
                                            "--skip-existing", "--log", "run.jsonl"});
  ASSERT_EQ(c.action, ParsedCommand::kRun) << c.error;
  const cli::BatchOptions& o = c.options;
  EXPECT_EQ(o.inputs, (std::vector<std::string>{"a.pdb", "b.pdb"}));
  const std::vector<std::pair<std::size_t, std::string>> lists = {{0, "first"}, {1, "-"}, {2, "last"}};
  EXPECT_EQ(o.lists, lists);
  EXPECT_TRUE(o.nullSeparated && o.skipExisting);
  EXPECT_EQ(o.mirror, "m");
  EXPECT_EQ(o.shard, 2u);
  EXPECT_EQ(o.shards, 3u);
  EXPECT_EQ(o.log, "run.jsonl");
  // A list alone is enough; one shard of one is the whole run.
  const ParsedCommand listOnly = ParseCommandLine({"--files-from", "-", "--shard=1/1"});
  ASSERT_EQ(listOnly.action, ParsedCommand::kRun) << listOnly.error;
  EXPECT_EQ(listOnly.options.shards, 1u);
}

TEST(CliOptions, HelpAndVersionEndTheParseWhereTheyStand) {
  EXPECT_EQ(ParseCommandLine({"--help"}).action, ParsedCommand::kHelp);
  EXPECT_EQ(ParseCommandLine({"-h", "--bogus"}).action, ParsedCommand::kHelp);
  EXPECT_EQ(ParseCommandLine({"--version"}).action, ParsedCommand::kVersion);
  EXPECT_EQ(ParseCommandLine({"--bogus", "--help"}).action, ParsedCommand::kUsageError);
}

TEST(CliOptions, UsageErrorsNameTheProblem) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } kCases[] = {
      {{}, "no input file"},
      {{"--bogus", "a.pdb"}, "unknown option '--bogus'"},
      {{"-x", "a.pdb"}, "unknown option '-x'"},
      {{"a.pdb", "--style"}, "--style needs a value"},
      {{"-o"}, "-o needs a value"},
      {{"--quiet=yes", "a.pdb"}, "--quiet takes no value"},
      {{"--viewer=yes", "a.pdb"}, "--viewer takes no value"},
      {{"--max-bond-length", "abc", "a.pdb"}, "--max-bond-length: 'abc' is not a finite number"},
      {{"--max-bond-length", "nan", "a.pdb"}, "--max-bond-length: 'nan' is not a finite number"},
      {{"--max-bond-length", "inf", "a.pdb"}, "--max-bond-length: 'inf' is not a finite number"},
      {{"--max-bond-length", "1e39", "a.pdb"}, "--max-bond-length: '1e39' is not a finite number"},
      {{"--max-bond-length", "1.7x", "a.pdb"}, "--max-bond-length: '1.7x' is not a finite number"},
      {{"--max-bond-length=", "a.pdb"}, "--max-bond-length: '' is not a finite number"},
      {{"--style", "cartoon", "a.pdb"}, "--style: unknown style 'cartoon'"},
      {{"--only", "vrml,pdf", "a.pdb"}, "--only: unknown output 'pdf'"},
      {{"--only", "vrml,", "a.pdb"}, "--only: empty name in 'vrml,'"},
      {{"--only", "", "a.pdb"}, "--only: empty name in ''"},
      {{"--vrml-out", "w.wrl", "a.pdb", "b.pdb"}, "--vrml-out takes one input file only"},
      {{"--vrml-out", "w.wrl", "-o", "out", "a.pdb"}, "--vrml-out and --out-dir cannot be used together"},
      {{"--out-dir", "", "a.pdb"}, "--out-dir needs a folder name"},
      {{"--max-output-size", "lots", "a.pdb"}, "--max-output-size: 'lots' is not a size"},
      {{"a.pdb", "--max-output-size"}, "--max-output-size needs a value"},
      {{"-j", "0", "a.pdb"}, "--jobs: '0' is not a whole number from 1 to 64"},
      {{"-jx", "a.pdb"}, "--jobs: 'x' is not a whole number from 1 to 64"},
      {{"--jobs=65", "a.pdb"}, "--jobs: '65' is not a whole number from 1 to 64"},
      {{"--jobs", "-1", "a.pdb"}, "--jobs: '-1' is not a whole number from 1 to 64"},
      {{"--jobs", " 2", "a.pdb"}, "--jobs: ' 2' is not a whole number from 1 to 64"},
      {{"--jobs", "99999999999999999999", "a.pdb"}, "--jobs: '99999999999999999999' is not a whole number"},
      {{"a.pdb", "-j"}, "-j needs a value"},
      {{"-r=yes", "a.pdb"}, "-r takes no value"},
      {{"--recursive=yes", "a.pdb"}, "--recursive takes no value"},
      {{"-r", "--vrml-out", "w.wrl", "dir"}, "--vrml-out and --recursive cannot be used together"},
      {{"--files-from"}, "--files-from needs a value"},
      {{"--files-from="}, "--files-from needs a file name"},
      {{"--files-from", "-", "--files-from=-"}, "--files-from: standard input can be read once only"},
      {{"--vrml-out", "w.wrl", "--files-from", "list"}, "--vrml-out and --files-from cannot be used together"},
      {{"--null=yes", "a.pdb"}, "--null takes no value"},
      {{"--mirror=", "1abc"}, "--mirror needs a folder name"},
      {{"--log=", "a.pdb"}, "--log needs a file name"},
      {{"--skip-existing=no", "a.pdb"}, "--skip-existing takes no value"},
      {{"--shard", "0/3", "a.pdb"}, "--shard: '0/3' is not K/N with whole numbers 1 <= K <= N"},
      {{"--shard", "4/3", "a.pdb"}, "--shard: '4/3' is not K/N"},
      {{"--shard", "3", "a.pdb"}, "--shard: '3' is not K/N"},
      {{"--shard", "1/", "a.pdb"}, "--shard: '1/' is not K/N"},
      {{"--shard", "/3", "a.pdb"}, "--shard: '/3' is not K/N"},
      {{"--shard", "1/3/5", "a.pdb"}, "--shard: '1/3/5' is not K/N"},
      {{"--shard", "-1/3", "a.pdb"}, "--shard: '-1/3' is not K/N"},
      {{"--shard", " 1/3", "a.pdb"}, "--shard: ' 1/3' is not K/N"},
      {{"--shard", "1/9999999999999999999", "a.pdb"}, "--shard: '1/9999999999999999999' is not K/N"},
  };
  for (const auto& c : kCases) {
    const ParsedCommand parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.action, ParsedCommand::kUsageError) << c.error;
    EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
  }
}

TEST(CliOptions, OutputSizesInBytesOrUnitsOf1024) {
  const struct {
    const char* text;
    std::uint64_t size;  // 0: refused
  } kCases[] = {
      {"1", 1},
      {"2G", 2147483648u},
      {"2g", 2147483648u},
      {"512K", 524288},
      {"3M", 3145728},
      {"16T", 17592186044416u},
      {"18446744073709551615", 18446744073709551615u},
      {"", 0},
      {"0", 0},
      {"0K", 0},
      {"G", 0},
      {"-1", 0},
      {"1.5G", 0},
      {"2GB", 0},
      {"2 G", 0},
      {" 2G", 0},
      {"2P", 0},
      {"18446744073709551616", 0},
      {"16777216T", 0},  // 2^64
  };
  for (const auto& c : kCases) {
    std::uint64_t size = 7;
    EXPECT_EQ(cli::ParseOutputSize(c.text, size), c.size != 0) << c.text;
    EXPECT_EQ(size, c.size != 0 ? c.size : 7) << c.text;
  }
  EXPECT_EQ(ParseCommandLine({"--max-output-size=64K", "a.pdb"}).options.maxOutputSize, 65536u);
}

TEST(CliOptions, BondLengthsAreFiniteNumbersInAnyLocale) {
  const struct {
    const char* text;
    bool ok;
    float value;
  } kCases[] = {{"1.7", true, 1.7f},  {"2", true, 2.0f},   {"-1", true, -1.0f}, {"0", true, 0.0f},
                {"1e0", true, 1.0f},  {"1,7", false, 0},   {" 1.7", true, 1.7f}, {"1.7 ", true, 1.7f},
                {"\t1.7\n", true, 1.7f}, {" ", false, 0},  {"1. 7", false, 0},
                {"", false, 0},       {"1e400", false, 0}, {"-inf", false, 0},  {"0x10", false, 0}};
  for (const auto& c : kCases) {
    float value = -99;
    EXPECT_EQ(cli::ParseBondLength(c.text, value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
