// Runs the built tessaline-batch as a user would and checks what it writes,
// what it says and how it ends. POSIX shell only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "molecule/hybrid36.h"
#include "molecule/molecule.h"
#include "molecule/pdb_reader.h"
#include "formats/report/html_report.h"
#include "formats/report/text_report.h"
#include "support/fixtures.h"
#include "support/shell_run.h"
#include "textio/out_file.h"
#include "cli/shown_text.h"
#include "conversion/name_rules.h"
#include "formats/vrml/vrml_world.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

namespace fs = std::filesystem;
using testing_support::AtomLine;
using testing_support::ConectLine;
using Outcome = testing_support::ShellOutcome;
using testing_support::Entries;
using testing_support::ReadFile;
using testing_support::RunShell;
using testing_support::SamplePath;
using testing_support::ShellQuote;
using testing_support::TempDir;
using testing_support::WriteFile;

const char* const kSamples[] = {"big4999", "il2", "pept", "small02"};
const std::string kHint = "Try 'tessaline-batch --help' for more information.\n";

std::string BatchCommand(const std::vector<std::string>& args) {
  return testing_support::CommandLine(TESSALINE_BATCH, args);
}

// prefix is shell text run before the program, e.g. "ulimit -f 16; exec ".
Outcome RunBatch(const std::vector<std::string>& args, const std::string& prefix = "") {
  return RunShell(prefix + BatchCommand(args));
}

std::string Sample(const std::string& name) { return SamplePath(name + ".pdb"); }
std::string In(const TempDir& dir, const std::string& name) { return dir.file(name); }
bool SummaryLine(const std::string& text, const std::string& counts) {
  return std::regex_match(text, std::regex("tessaline-batch: " + counts + ", [0-9]+\\.[0-9][0-9] s\n"));
}

// The settings of one conversion, as options and as the core's options.
struct Settings {
  std::vector<std::string> args;
  bool useConect = true;
  float maxBondLength = 0;  // 0: no distance bonds
  tessaline::DisplayStyle style = tessaline::DisplayStyle::kBallAndStick;
  bool hideHydrogens = false, anchorAtoms = false, anchorBonds = false, linkToHtml = false;
};

// What the core's own reader and writers make of input with these settings
// and paths, read without the dialog's limits: world, HTML report, text report.
std::vector<std::string> CoreOutputs(const std::string& input, const Settings& s, const std::string& /*world*/,
                                     const std::string& html, const std::string& /*text*/) {
  tessaline::BondRules bonds;
  bonds.useConect = s.useConect;
  if (s.maxBondLength != 0) bonds.maxBondLength = s.maxBondLength;
  const tessaline::PdbReadResult read = tessaline::ReadPdbFile(input, tessaline::PdbReadOptions::AnySize(bonds));
  EXPECT_TRUE(read.complete()) << input << ": " << read.status.reason();
  tessaline::SceneOptions scene;
  scene.style = s.style;
  scene.hideHydrogens = s.hideHydrogens;
  scene.anchorAtoms = s.anchorAtoms;
  scene.anchorBonds = s.anchorBonds;
  if (s.linkToHtml) scene.reportLink = tessaline::FileNameOf(html);
  return {testing_support::WorldOf(read.molecule, scene), testing_support::HtmlReportOf(read.molecule),
          testing_support::TextReportOf(read.molecule)};
}

void ExpectSameAsCore(const std::string& input, const Settings& s, const std::string& world, const std::string& html,
                      const std::string& text) {
  const auto core = CoreOutputs(input, s, world, html, text);
  EXPECT_TRUE(ReadFile(world) == core[0]) << world << " differs from the core's world";
  EXPECT_TRUE(ReadFile(html) == core[1]) << html << " differs from the core's HTML report";
  EXPECT_TRUE(ReadFile(text) == core[2]) << text << " differs from the core's text report";
}

std::vector<Settings> SettingsCases() {
  std::vector<Settings> cases;
  const char* const kStyles[] = {"ball-and-stick", "stick", "space-filling", "ribbons"};
  for (int style = 0; style < 4; ++style) {
    Settings plain;
    plain.args = {"--style", kStyles[style]};
    plain.style = static_cast<tessaline::DisplayStyle>(style);
    cases.push_back(plain);
  }
  Settings demo;  // what make demo asks for in ball and stick
  demo.args = {"--max-bond-length", "1.7", "--anchor-atoms", "--anchor-bonds", "--link-html"};
  demo.maxBondLength = 1.7f;
  demo.anchorAtoms = demo.anchorBonds = demo.linkToHtml = true;
  cases.push_back(demo);
  Settings stick;
  stick.args = {"--style", "stick", "--no-conect", "--max-bond-length", "1.9", "--hide-hydrogens", "--anchor-bonds"};
  stick.style = tessaline::DisplayStyle::kStick;
  stick.useConect = false;
  stick.maxBondLength = 1.9f;
  stick.hideHydrogens = stick.anchorBonds = true;
  cases.push_back(stick);
  Settings space;
  space.args = {"--style", "space-filling", "--max-bond-length", "1.7", "--hide-hydrogens", "--anchor-atoms"};
  space.style = tessaline::DisplayStyle::kSpaceFilling;
  space.maxBondLength = 1.7f;
  space.hideHydrogens = space.anchorAtoms = true;
  cases.push_back(space);
  Settings ribbons;
  ribbons.args = {"--style", "ribbons", "--max-bond-length", "1.7"};
  ribbons.style = tessaline::DisplayStyle::kRibbons;
  ribbons.maxBondLength = 1.7f;
  cases.push_back(ribbons);
  return cases;
}

// Every sample in one run, from a large molecule to smaller ones.
TEST(CliBatch, OutputsMatchTheCoreWritersForEverySampleAndStyle) {
  for (const Settings& s : SettingsCases()) {
    TempDir out;
    std::vector<std::string> args = s.args;
    args.insert(args.end(), {"-q", "-o", out.path().string()});
    for (const char* name : kSamples) args.push_back(Sample(name));
    const Outcome run = RunBatch(args);
    SCOPED_TRACE(::testing::PrintToString(s.args));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    for (const char* name : kSamples) {
      const std::string base = out.file(name);
      ExpectSameAsCore(Sample(name), s, base + ".wrl", base + ".htm", base + ".txt");
    }
  }
}

TEST(CliBatch, WhatOneInputReadsNeverReachesTheNext) {
  TempDir dir;
  WriteFile(In(dir, "a.pdb"), AtomLine(1, " N  ", 1, 2, 3) + "\n" + AtomLine(2, " CA ", 2, 2, 3) + "\n" +
                                   AtomLine(3, " C  ", 3, 2, 3) + "\n" + ConectLine(1, {2}) + "\n");
  // Bonds 3 to 1, an atom of the file before only; then an empty file.
  WriteFile(In(dir, "b.pdb"), AtomLine(3, " C  ", 5, 5, 5) + "\n" + ConectLine(3, {1}) + "\n");
  WriteFile(In(dir, "c.pdb"), "");
  Settings s;
  s.args = {"--anchor-atoms", "--anchor-bonds"};
  s.anchorAtoms = s.anchorBonds = true;
  const Outcome run =
      RunBatch({"-q", "--anchor-atoms", "--anchor-bonds", In(dir, "a.pdb"), In(dir, "b.pdb"), In(dir, "c.pdb")});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"b", "c"}) {
    const std::string base = dir.file(name);
    ExpectSameAsCore(base + ".pdb", s, base + ".wrl", base + ".htm", base + ".txt");
  }
}

TEST(CliBatch, AChosenWorldPathTakesTheReportsBesideIt) {
  TempDir out;
  Settings s;
  s.args = {"--anchor-atoms", "--link-html", "--max-bond-length", "1.7"};
  s.anchorAtoms = s.linkToHtml = true;
  s.maxBondLength = 1.7f;
  std::vector<std::string> args = s.args;
  args.insert(args.end(), {"--vrml-out", out.file("scene.wrl"), Sample("pept")});
  const Outcome run = RunBatch(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Entries(out.path()), (std::vector<std::string>{"scene.htm", "scene.txt", "scene.wrl"}));
  ExpectSameAsCore(Sample("pept"), s, out.file("scene.wrl"), out.file("scene.htm"), out.file("scene.txt"));

  // The links name the report by its file name alone, as in the dialog.
  std::ifstream world(out.file("scene.wrl"));
  std::string line;
  while (std::getline(world, line)) {
    const std::string link = "url \"scene.htm#A";
    const auto url = line.find("url \"");
    if (url != std::string::npos) {
      EXPECT_EQ(line.compare(url, link.size(), link), 0) << line;
    }
  }
}

TEST(CliBatch, OnlyTheChosenOutputsAreWritten) {
  TempDir out;
  const Outcome run = RunBatch({"--only", "text,html", "-o", out.path().string(), Sample("small02")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Entries(out.path()), (std::vector<std::string>{"small02.htm", "small02.txt"}));
}

TEST(CliBatch, HelpAndVersionGoToStandardOutput) {
  const Outcome version = RunBatch({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tessaline-batch 1.0.0.1\n");
  EXPECT_EQ(version.err, "");
  const Outcome help = RunBatch({"-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: tessaline-batch [OPTIONS] FILE.pdb...\n", 0), 0u);
  EXPECT_NE(help.out.find("--max-bond-length L"), std::string::npos);
  EXPECT_EQ(help.err, "");
  // Every option is described, not only named.
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  -", 0) == 0 || line.rfind("      --", 0) == 0) {
      EXPECT_TRUE(std::regex_search(line, std::regex("^ .*[^ ]   +[a-z\"]"))) << "undescribed: " << line;
    }
  }
}

// A write error on standard output is an error, never a silent success.
TEST(CliBatch, HelpAndVersionThatCannotBeWrittenFail) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* option : {"--help", "--version"}) {
    const Outcome run = RunShell("(" + BatchCommand({option}) + " >/dev/full)");
    EXPECT_EQ(run.status, 1) << option;
    EXPECT_EQ(run.err, "tessaline-batch: cannot write to standard output: No space left on device\n") << option;
  }
}

TEST(CliBatch, ProgressStaysOffAPipeAndQuietLeavesOnlyErrors) {
  TempDir out;
  const Outcome run = RunBatch({"-o", out.path().string(), Sample("pept"), Sample("small02")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(SummaryLine(run.err, "2 files converted, 0 failed")) << run.err;
  const Outcome quiet = RunBatch({"-q", "-o", out.path().string(), Sample("pept"), Sample("small02")});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out + quiet.err, "");
}

// script(1) gives the program a terminal; its output carries the terminal's CR LF.
TEST(CliBatch, ProgressLineOnATerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) for a terminal";
  TempDir out;
  const std::string command = BatchCommand({"-o", out.path().string(), Sample("pept"), Sample("small02")});
  const Outcome run = RunShell("script -qc " + ShellQuote(command) + " /dev/null");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("\r[1/2] " + Sample("pept") + "\r[2/2] " + Sample("small02"), 0), 0u) << run.out;
  EXPECT_NE(run.out.find("tessaline-batch: 2 files converted, 0 failed"), std::string::npos) << run.out;
}

TEST(CliBatch, UsageErrorsExitWithTwoAndWriteNothing) {
  TempDir dir;
  const std::string good = In(dir, "good.pdb");
  fs::copy_file(Sample("small02"), good);
  const struct {
    std::vector<std::string> args;
    std::string message;
  } kCases[] = {
      {{}, "no input file"},
      {{"--bogus", good}, "unknown option '--bogus'"},
      {{"--max-bond-length", "x", good}, "--max-bond-length: 'x' is not a finite number"},
      {{"--style", "cartoon", good}, "--style: unknown style 'cartoon' (ball-and-stick, stick, space-filling or ribbons)"},
      {{"--only", "vrml,pdf", good}, "--only: unknown output 'pdf' (vrml, html, text, glb, bonds, angles, torsions, residues, deviations or rmsz)"},
      {{"--vrml-out", In(dir, "w.wrl"), good, good}, "--vrml-out takes one input file only"},
      {{"-o", In(dir, "missing"), good}, "--out-dir: '" + In(dir, "missing") + "' is not a folder"},
      {{"--vrml-out", In(dir, "no/w.wrl"), good}, "--vrml-out: '" + In(dir, "no") + "' is not a folder"},
      {{"--vrml-out", In(dir, "ab"), good}, "--vrml-out: the file name of '" + In(dir, "ab") +
                                                 "' is too short (three characters at least)"},
      {{"--vrml-out", In(dir, "w.HTM"), good}, "--vrml-out: '" + In(dir, "w.HTM") +
                                                    "' would also be the name of the HTML report"},
      {{"--vrml-out", In(dir, "w.txt"), "--only", "text,vrml", good},
       "--vrml-out: '" + In(dir, "w.txt") + "' would also be the name of the text report"},
      // A world on a device leaves the reports no names (not /dev/stdhtm).
      {{"--vrml-out", "/dev/null", good},
       "--vrml-out: '/dev/null' is a device, so the reports have no names to take (add --only vrml)"},
      {{"--only", "vrml,text", "--vrml-out", "/dev/null", good},
       "--vrml-out: '/dev/null' is a device, so the reports have no names to take (add --only vrml)"},
      {{"--only", "vrml", "--link-html", "--vrml-out", "/dev/null", good},
       "--link-html: the world goes to the device '/dev/null', beside no report to link to"},
      {{"--only", "vrml", "--viewer", "--vrml-out", "/dev/null", good},
       "--viewer: the world goes to the device '/dev/null', so the page has no name to take"},
      {{good, "--files-from", In(dir, "list")},
       "--files-from: '" + In(dir, "list") + "': cannot open: No such file or directory"},
      {{"--files-from", dir.path().string()}, "--files-from: '" + dir.path().string() + "': cannot read: Is a directory"},
      {{"--log", In(dir, "no/log.jsonl"), good},
       "--log: '" + In(dir, "no/log.jsonl") + "': cannot open: No such file or directory"},
      {{"--log", "-", "--only", "vrml", "--vrml-out", "/dev/stdout", good},
       "--log -: the world goes to the device '/dev/stdout', which may be standard output (give the log a file name)"},
  };
  for (const auto& c : kCases) {
    const Outcome run = RunBatch(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tessaline-batch: " + c.message + "\n" + kHint);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"good.pdb"}) << c.message;
  }
}

// Files beyond the dialog's limits (a serial above 4999, more than 5000 atom
// records) convert among the failures.
TEST(CliBatch, AFailedInputIsReportedAndTheRunGoesOn) {
  TempDir dir;
  WriteFile(In(dir, "serial.pdb"), AtomLine(1, " N  ", 0, 0, 0) + "\n" + AtomLine(2, " C  ", 1, 0, 0) + "\n" +
                                        AtomLine(6000, " C  ", 2, 0, 0) + "\n");
  std::string many;
  for (int i = 0; i <= 5000; ++i) many += AtomLine(1, " C  ", 0, 0, 0) + "\n";
  WriteFile(In(dir, "many.pdb"), many);
  fs::create_directory(In(dir, "sub"));
  fs::copy_file(Sample("small02"), In(dir, "ab"));
  fs::copy_file(Sample("small02"), In(dir, "model.wrl"));
  fs::copy_file(Sample("small02"), In(dir, "good.pdb"));
  // A link to a file of the system that claims to be regular and is endless.
  fs::create_symlink("/proc/self/pagemap", In(dir, "pagemap.pdb"));
  const auto before = Entries(dir.path());

  const Outcome run = RunBatch({In(dir, "missing.pdb"), In(dir, "serial.pdb"), In(dir, "many.pdb"), In(dir, "sub"),
                                "/dev/zero", In(dir, "pagemap.pdb"), In(dir, "ab"), In(dir, "model.wrl"),
                                In(dir, "good.pdb")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::string p = "tessaline-batch: " + dir.path().string() + "/";
  const std::string expected =
      p + "missing.pdb: cannot open: No such file or directory\n" +
      p + "sub: is a folder, not a PDB file\n" +
      "tessaline-batch: /dev/zero: is not a regular file\n" +
      p + "pagemap.pdb: is a file of the system (/proc/), not a structure file\n" +
      p + "ab: the file name is too short to name the outputs (three characters at least)\n" +
      p + "model.wrl: the world " + In(dir, "model.wrl") + " would overwrite the input itself\n";
  ASSERT_EQ(run.err.substr(0, expected.size()), expected);
  EXPECT_TRUE(SummaryLine(run.err.substr(expected.size()), "3 files converted, 6 failed")) << run.err;

  auto after = before;
  after.insert(after.end(), {"good.htm", "good.txt", "good.wrl", "many.htm", "many.txt", "many.wrl", "serial.htm",
                             "serial.txt", "serial.wrl"});
  std::sort(after.begin(), after.end());
  EXPECT_EQ(Entries(dir.path()), after);
  EXPECT_EQ(ReadFile(In(dir, "model.wrl")), ReadFile(Sample("small02")));
  EXPECT_NE(ReadFile(In(dir, "serial.wrl")).find("translation 2 0 0"), std::string::npos);  // atom 6000
}

// A chain of 7,000 atoms 1.4 apart, numbered 95,001 on, hybrid-36 past
// 99,999: every bond is a row, and the rows name the serials in decimal.
TEST(CliBatch, ConvertsFilesBeyondTheDialogsLimits) {
  TempDir dir;
  std::string text;
  for (int k = 0; k < 7000; ++k) {
    std::string line = AtomLine(1, " C  ", 1.4 * k, 0, 0);
    const std::string field = *tessaline::EncodeHybrid36(95001 + k);
    line.replace(6, 5, field);
    text += line + "\n";
  }
  WriteFile(In(dir, "chain.pdb"), text);
  Settings s;
  s.args = {"-q", "--max-bond-length", "1.7", "--anchor-bonds", "--link-html"};
  s.maxBondLength = 1.7f;
  s.anchorBonds = s.linkToHtml = true;
  std::vector<std::string> args = s.args;
  args.push_back(In(dir, "chain.pdb"));
  const Outcome run = RunBatch(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string report = ReadFile(In(dir, "chain.txt"));
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 15 + 6999 + 6998 + 6997);
  EXPECT_NE(report.find("\r\n95001     95002  "), std::string::npos);
  EXPECT_NE(report.find("\r\n99999    100000  "), std::string::npos);
  EXPECT_NE(report.find("\r\n101999    102000  "), std::string::npos);
  EXPECT_NE(ReadFile(In(dir, "chain.wrl")).find("url \"chain.htm#A101999+102000\""), std::string::npos);
  ExpectSameAsCore(In(dir, "chain.pdb"), s, In(dir, "chain.wrl"), In(dir, "chain.htm"), In(dir, "chain.txt"));
}

TEST(CliBatch, NoInputIsWrittenOverNorOneOutputOverAnother) {
  TempDir dir;
  fs::create_directories(In(dir, "x"));
  fs::create_directories(In(dir, "y"));
  fs::create_directories(In(dir, "out"));
  fs::copy_file(Sample("small02"), In(dir, "x/1abc.pdb"));
  fs::copy_file(Sample("pept"), In(dir, "y/1abc.pdb"));
  fs::copy_file(Sample("small02"), In(dir, "a.pdb"));
  fs::copy_file(Sample("pept"), In(dir, "a.htm"));

  // Again over the outputs of the first run, which the first input replaces.
  for (int run = 1; run <= 2; ++run) {
    const Outcome clash = RunBatch({"-q", "-o", In(dir, "out"), In(dir, "x/1abc.pdb"), In(dir, "y/1abc.pdb")});
    EXPECT_EQ(clash.status, 1) << "run " << run;
    EXPECT_EQ(clash.err, "tessaline-batch: " + In(dir, "y/1abc.pdb") + ": the world " + In(dir, "out/1abc.wrl") +
                             " would overwrite the output of " + In(dir, "x/1abc.pdb") + "\n");
  }
  const auto first = CoreOutputs(In(dir, "x/1abc.pdb"), Settings{}, In(dir, "out/1abc.wrl"),
                                 In(dir, "out/1abc.htm"), In(dir, "out/1abc.txt"));
  EXPECT_TRUE(ReadFile(In(dir, "out/1abc.txt")) == first[2]);

  const Outcome other = RunBatch({"-q", In(dir, "a.pdb"), In(dir, "a.htm")});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err, "tessaline-batch: " + In(dir, "a.pdb") + ": the HTML report " + In(dir, "a.htm") +
                           " would overwrite the input " + In(dir, "a.htm") + "\n" + "tessaline-batch: " +
                           In(dir, "a.htm") + ": the HTML report " + In(dir, "a.htm") +
                           " would overwrite the input itself\n");
  EXPECT_EQ(ReadFile(In(dir, "a.htm")), ReadFile(Sample("pept")));
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.htm", "a.pdb", "out", "x", "y"}));
}

TEST(CliBatch, AnOutputThatCannotBeWrittenIsReportedAndTheOthersAreWritten) {
  TempDir dir;
  fs::create_directories(In(dir, "out/small02.wrl"));
  const Outcome run = RunBatch({"-o", In(dir, "out"), Sample("small02")});
  EXPECT_EQ(run.status, 1);
  const std::string expected =
      "tessaline-batch: " + In(dir, "out/small02.wrl") + ": cannot replace it: Is a directory\n";
  ASSERT_EQ(run.err.substr(0, expected.size()), expected);
  EXPECT_TRUE(SummaryLine(run.err.substr(expected.size()), "0 files converted, 1 failed")) << run.err;
  EXPECT_TRUE(fs::is_directory(In(dir, "out/small02.wrl")));
  EXPECT_EQ(Entries(In(dir, "out")), (std::vector<std::string>{"small02.htm", "small02.txt", "small02.wrl"}));
}

TEST(CliBatch, AFullDiskLeavesTheGoodOutputsAndNoTemporary) {
  TempDir dir;
  Settings s;
  s.maxBondLength = 1.7f;
  const std::vector<std::string> names = {"il2.wrl", "il2.htm", "il2.txt"};
  const auto core = CoreOutputs(Sample("il2"), s, In(dir, names[0]), In(dir, names[1]), In(dir, names[2]));
  const std::size_t kLimit = 8192;  // ulimit -f 16 in blocks of 512 bytes
  if (std::none_of(core.begin(), core.end(), [&](const std::string& bytes) { return bytes.size() > kLimit; }))
    GTEST_SKIP() << "the writers write too little yet to reach the limit";
  for (const std::string& name : names) WriteFile(In(dir, name), "GOOD");
  // A file size limit fails a write as a full disk does.
  const Outcome run = RunBatch({"-q", "--max-bond-length", "1.7", "-o", dir.path().string(), Sample("il2")},
                               "ulimit -f 16; exec ");
  EXPECT_EQ(run.status, 1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string message = In(dir, names[i]) + ": cannot write: File too large\n";
    if (core[i].size() > kLimit) {
      EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
      EXPECT_EQ(ReadFile(In(dir, names[i])), "GOOD");
    } else {
      EXPECT_EQ(run.err.find(message), std::string::npos) << run.err;
      EXPECT_TRUE(ReadFile(In(dir, names[i])) == core[i]) << names[i];
    }
  }
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"il2.htm", "il2.txt", "il2.wrl"}));
}

// The world on standard output, a pipe or a file the shell opened: written in
// place, never renamed over, and /dev keeps its links.
TEST(CliBatch, AWorldOnStandardOutputTakesOnlyTheWorld) {
  if (!fs::is_symlink("/dev/stdout") || !fs::is_symlink("/dev/fd")) GTEST_SKIP() << "no /dev/stdout link";
  const std::string world = CoreOutputs(Sample("small02"), Settings{}, "", "", "")[0];
  const Outcome piped =
      RunShell("(" + BatchCommand({"-q", "--only", "vrml", "--vrml-out", "/dev/stdout", Sample("small02")}) + " | cat)");
  EXPECT_TRUE(piped.out == world);
  const Outcome file = RunBatch({"-q", "--only", "vrml", "--vrml-out", "/dev/fd/1", Sample("small02")});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_TRUE(file.out == world);
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

TEST(CliBatch, ADeviceAsTheWorldIsWrittenInPlace) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Settings s;
  const auto core = CoreOutputs(Sample("small02"), s, "/dev/full", "/dev/fhtm", "/dev/ftxt");
  if (core[0].empty()) GTEST_SKIP() << "the scene writer writes nothing yet";
  const Outcome full = RunBatch({"--only", "vrml", "--vrml-out", "/dev/full", Sample("small02")});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err.rfind("tessaline-batch: /dev/full: cannot write: No space left on device\n", 0), 0u) << full.err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  const Outcome null = RunBatch({"-q", "--only", "vrml", "--vrml-out", "/dev/null", Sample("small02")});
  EXPECT_EQ(null.status, 0) << null.err;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Names met by planning, not given: a link there is replaced by the output,
// never written through (to a file, a device or a pipe), and a pipe or socket
// there is refused with its line, never opened, while the run goes on.
TEST(CliBatch, PlannedNamesThatAreNotFilesAreNeverWrittenThrough) {
  TempDir dir;
  const std::string out = In(dir, "out");
  fs::create_directory(out);
  WriteFile(In(dir, "victim"), "KEEP");
  ASSERT_EQ(mkfifo(In(dir, "fifo").c_str(), 0600), 0);
  fs::create_symlink(In(dir, "victim"), out + "/small02.wrl");
  fs::create_symlink("/dev/full", out + "/small02.htm");
  fs::create_symlink(In(dir, "fifo"), out + "/small02.txt");
  ASSERT_EQ(mkfifo((out + "/pept.wrl").c_str(), 0600), 0);

  const Outcome run = RunBatch({"-q", "-o", out, Sample("small02"), Sample("pept")}, "timeout 60 ");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err, "tessaline-batch: " + out + "/pept.wrl: is a device, pipe or socket, not a file; not written\n");
  EXPECT_EQ(ReadFile(In(dir, "victim")), "KEEP");
  for (const char* name : {"small02.wrl", "small02.htm", "small02.txt", "pept.htm", "pept.txt"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out + "/" + name))) << name;
  EXPECT_TRUE(fs::is_fifo(out + "/pept.wrl"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// On Linux a backslash is part of a name: evil\\pept.pdb beside pept.pdb links
// its own report, never pept's, from its world.
TEST(CliBatch, ABackslashInANameLinksItsOwnReport) {
  TempDir dir;
  fs::copy_file(SamplePath("pept.pdb"), In(dir, "pept.pdb"));
  fs::copy_file(SamplePath("pept.pdb"), In(dir, "evil\\pept.pdb"));
  ASSERT_EQ(RunBatch({"-q", "--anchor-atoms", "--link-html", In(dir, "pept.pdb"), In(dir, "evil\\pept.pdb")}).status, 0);
  const std::string world = ReadFile(In(dir, "evil\\pept.wrl"));
  EXPECT_NE(world.find("url \"evil%5Cpept.htm#A1\""), std::string::npos);
  EXPECT_EQ(world.find("url \"pept.htm#"), std::string::npos);
  EXPECT_TRUE(fs::exists(In(dir, "evil\\pept.htm")));
}

// A name with a newline or an escape sequence forges no line and drives no
// terminal: such a message is shown in the shell's $'...' quoting; any other
// stays as it is.
TEST(CliBatch, MessagesShowControlCharactersInNamesVisibly) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"a.pdb: cannot open", "a.pdb: cannot open"},
      {"caf\xc3\xa9 \xd0\xbc.pdb: x", "caf\xc3\xa9 \xd0\xbc.pdb: x"},
      {"a\nb.pdb: x", "$'a\\nb.pdb: x'"},
      {"\x1b[31mred.pdb", "$'\\e[31mred.pdb'"},
      {"it's\tback\\slash", "$'it\\'s\\tback\\\\slash'"},
      {"bad\xff\xc3.pdb", "$'bad\\xff\\xc3.pdb'"},
      {"c1\xc2\x85.pdb", "$'c1\\xc2\\x85.pdb'"},
      {"del\x7f", "$'del\\x7f'"},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::Shown(c.text), c.shown) << c.text;

  TempDir dir;
  const Outcome run = RunBatch({"-q", In(dir, "forged\ntessaline-batch: 1 file converted.pdb")});
  EXPECT_EQ(run.err, "tessaline-batch: $'" + In(dir, "forged\\ntessaline-batch: 1 file converted.pdb") +
                         ": cannot open: No such file or directory'\n");
}

TEST(CliBatch, AReadOnlyFolderKeepsItsOutputs) {
  TempDir dir;
  WriteFile(In(dir, "small02.wrl"), "GOOD");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const bool stillWritable = std::ofstream(In(dir, "probe")).good();
  if (stillWritable) {
    fs::permissions(dir.path(), fs::perms::owner_all);
    GTEST_SKIP() << "a read-only folder is writable for this user (root); a folder in the way covers the failure";
  }
  const Outcome run = RunBatch({"-q", "-o", dir.path().string(), Sample("small02")});
  fs::permissions(dir.path(), fs::perms::owner_all);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("tessaline-batch: " + In(dir, "small02.wrl") + ": cannot create a file beside it: Permission denied\n", 0), 0u)
      << run.err;
  EXPECT_EQ(ReadFile(In(dir, "small02.wrl")), "GOOD");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"small02.wrl"});
}

// Each input whose outputs have legal names converts, whatever its name;
// a message names the problem the input really has.
TEST(CliBatch, NamesAsUsersGiveThem) {
  TempDir dir;
  const std::string longAscii = std::string(240, 'a') + ".pdb";  // 244 bytes, and so are its outputs
  std::string longCyrillic;
  for (int i = 0; i < 120; ++i) longCyrillic += "я";
  const std::string longCyrillicPdb = longCyrillic + ".pdb";  // 244 bytes; a temporary cut by bytes would split a letter
  fs::create_directories(In(dir, "sub"));
  fs::create_directories(In(dir, "Данные"));
  for (const std::string& name : {longAscii, longCyrillicPdb, std::string("молекула.пдб"), std::string("Данные/café.pdb")})
    fs::copy_file(Sample("small02"), In(dir, name));

  const struct {
    std::string input;
    std::string error;                // "" when it converts
    std::vector<std::string> outputs;  // beside the input
  } kCases[] = {
      {longAscii, "", {std::string(240, 'a') + ".wrl", std::string(240, 'a') + ".htm", std::string(240, 'a') + ".txt"}},
      {longCyrillicPdb, "", {longCyrillic + ".wrl", longCyrillic + ".htm", longCyrillic + ".txt"}},
      {"молекула.пдб", "", {"молекула.wrl", "молекула.htm", "молекула.txt"}},
      {"Данные/café.pdb", "", {"Данные/café.wrl", "Данные/café.htm", "Данные/café.txt"}},
      {"sub/", "is a folder, not a PDB file", {}},
      {"sub", "is a folder, not a PDB file", {}},
      {"ab", "cannot open: No such file or directory", {}},
      {"no/", "cannot open: No such file or directory", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.input);
    const Outcome run = RunBatch({"-q", In(dir, c.input)});
    if (c.error.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "tessaline-batch: " + In(dir, c.input) + ": " + c.error + "\n");
    }
    for (const std::string& output : c.outputs)
      EXPECT_TRUE(ReadFile(In(dir, output)) == CoreOutputs(Sample("small02"), Settings{}, "", "", "")[
                      output.back() == 'l' ? 0 : output.back() == 'm' ? 1 : 2]) << output;
  }
  for (const std::string& folder : {dir.path().string(), In(dir, "Данные")})
    for (const std::string& name : Entries(folder)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// Conversions that succeed but look unlike what was meant say so on standard
// error, are counted in the summary, and leave the exit status 0.
TEST(CliBatch, ConversionsThatLookLikeSuccessWarn) {
  TempDir dir;
  const std::string atoms = ReadFile(Sample("small02"));
  std::string crOnly = atoms;
  std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
  crOnly.erase(std::remove(crOnly.begin(), crOnly.end(), '\r'), crOnly.end());  // drop CR LF's CR first...
  crOnly = atoms;
  for (std::size_t at = 0; (at = crOnly.find("\r\n", at)) != std::string::npos;) crOnly.erase(at + 1, 1);
  for (char& c : crOnly)
    if (c == '\n') c = '\r';
  const std::string line99 = "REMARK" + std::string(93, '-') + "\n";  // one line of the file, not two
  const struct {
    const char* name;
    std::string bytes;
    std::string warning;  // "" for none
  } kCases[] = {
      {"packed.pdb", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "\xcb\x48\xcd\xc9", "looks compressed (gzip), not PDB text"},
      {"zipped.pdb", std::string("PK\x03\x04\x14\x00", 6), "looks compressed (zip), not PDB text"},
      {"binary.pdb", std::string("ATOM\0\0\0\x01\x02", 9) + atoms, "looks binary, not PDB text"},
      {"mac.pdb", crOnly, "its lines end in CR alone and were read as one long line"},
      {"ctrlz.pdb", line99 + AtomLine(1, " C  ", 0, 0, 0) + "\n\x1a" + atoms, "stopped at a Ctrl-Z on line 3 with " +
                                                                             std::to_string(atoms.size()) + " bytes after it"},
      {"remarks.pdb", "REMARK nothing else\n", "no atom records"},
      {"empty.pdb", "", "no atom records"},
      {"noserial.pdb", AtomLine(1, " C  ", 0, 0, 0) + "\n" + "ATOM  A000   C   MTH A   1       1.000   0.000   0.000\n" +
                           "HETATM!!!!!  C   MTH A   1       2.000   0.000   0.000\n",
       "2 atom records passed over: no serial number in columns 7-11 (the first on line 2)"},
      {"good.pdb", atoms, ""},
      {"dosend.pdb", atoms + "\x1a", ""},  // a Ctrl-Z at the very end marks the end
  };
  std::vector<std::string> args = {"--only", "text"};
  std::string expected;
  int warnings = 0;
  for (const auto& c : kCases) {
    WriteFile(In(dir, c.name), c.bytes);
    args.push_back(In(dir, c.name));
    if (!c.warning.empty()) {
      expected += "tessaline-batch: " + In(dir, c.name) + ": warning: " + c.warning + "\n";
      ++warnings;
    }
  }
  const Outcome run = RunBatch(args);
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.err.substr(0, expected.size()), expected);
  EXPECT_TRUE(SummaryLine(run.err.substr(expected.size()),
                          "10 files converted, 0 failed, " + std::to_string(warnings) + " warnings"))
      << run.err;
  EXPECT_TRUE(fs::exists(In(dir, "ctrlz.txt")));
  const Outcome quiet = RunBatch({"-q", "--only", "text", In(dir, "remarks.pdb")});
  EXPECT_EQ(quiet.err, "tessaline-batch: " + In(dir, "remarks.pdb") + ": warning: no atom records\n");
}

// A run under nohup or in the background of a script keeps going when the
// signal it inherited as ignored comes; other signals end it with their own
// status. The world goes into a pipe that the test reads only after the
// signal, so the program is sure to be mid-run when it comes.
TEST(CliBatch, SignalsAsTheCallerLeftThem) {
  TempDir dir;
  const std::string fifo = In(dir, "world.fifo");
  const struct {
    int signal;
    bool ignored;
  } kCases[] = {{SIGHUP, true}, {SIGINT, true}, {SIGUSR1, false}, {SIGQUIT, false}, {SIGTERM, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.ignored ? " (ignored)" : ""));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      std::signal(c.signal, c.ignored ? SIG_IGN : SIG_DFL);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDERR_FILENO);
      execl(TESSALINE_BATCH, TESSALINE_BATCH, "-q", "--only", "vrml", "--vrml-out", fifo.c_str(),
            Sample("big4999").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const int reader = open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    char first[16];
    ASSERT_GT(read(reader, first, sizeof first), 0);  // the program is writing: past its start
    kill(child, c.signal);
    std::size_t total = sizeof first;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) total += static_cast<std::size_t>(n);
    close(reader);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.ignored) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      EXPECT_EQ(total, CoreOutputs(Sample("big4999"), Settings{}, "", "", "")[0].size());
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), c.signal);
    }
    fs::remove(fifo);
  }
}

}  // namespace
#endif
