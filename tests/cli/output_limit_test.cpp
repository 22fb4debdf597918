// tessaline-batch refuses an output that would be larger than
// --max-output-size (2 GiB by default), leaving no file of it, and goes on
// with the other outputs and inputs. POSIX shell only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/viewer/viewer_page.h"
#include "molecule/pdb_reader.h"
#include "support/fixtures.h"
#include "support/shell_run.h"
#include "textio/out_file.h"
#include "formats/vrml/vrml_world.h"

#ifndef _WIN32

namespace {

namespace fs = std::filesystem;
using testing_support::AtomLine;
using Outcome = testing_support::ShellOutcome;
using testing_support::Entries;
using testing_support::ReadFile;
using testing_support::SamplePath;
using testing_support::TempDir;
using testing_support::WriteFile;

// Runs tessaline-batch with args and prefix, shell text run before it.
Outcome Batch(const std::vector<std::string>& args, const std::string& prefix = "") {
  return testing_support::RunShell(prefix + testing_support::CommandLine(TESSALINE_BATCH, args));
}

// n atoms with unknown coordinates, written as 0.000.
std::string AtomsAtOnePlace(int n) {
  std::string text;
  for (int serial = 1; serial <= n; ++serial) text += AtomLine(serial, " C  ", 0, 0, 0) + "\n";
  return text;
}

// A file size limit of about 100 MB for the shell that runs the program: a
// program that ignored the limit would fail its writes there, not fill the
// disk.
const char kFileSizeLimit[] = "ulimit -f 200000; exec ";

TEST(OutputLimit, ReportsAboveTheDefaultLimitAreRefusedAndTheRunGoesOn) {
  TempDir dir;
  WriteFile(dir.file("hundred.pdb"), AtomsAtOnePlace(100));
  fs::copy_file(SamplePath("small02.pdb"), dir.file("good.pdb"));
  fs::create_directory(dir.file("out"));
  const Outcome run =
      Batch({"--max-bond-length", "1.7", "-q", "-o", dir.file("out"), dir.file("hundred.pdb"), dir.file("good.pdb")},
            kFileSizeLimit);
  EXPECT_EQ(run.status, 1);
  // The text report is counted exactly: 4950 bonds of 32 bytes, 470,400
  // angles of 57 and 47,539,800 dihedrals of 75, and 245 bytes of headings,
  // 3.35 GiB. The HTML report's dihedral rows are about 96 bytes each.
  const std::string in = dir.file("hundred.pdb") + ": ";
  const std::string limit = ", above the limit of 2 GiB (--max-output-size raises it); not written\n";
  EXPECT_EQ(run.err, "tessaline-batch: " + in + "the HTML report " + dir.file("out/hundred.htm") +
                         " would be about 4.4 GiB" + limit + "tessaline-batch: " + in + "the text report " +
                         dir.file("out/hundred.txt") + " would be about 3.3 GiB" + limit);
  EXPECT_EQ(Entries(dir.file("out")),
            (std::vector<std::string>{"good.htm", "good.txt", "good.wrl", "hundred.wrl"}));
}

TEST(OutputLimit, ARibbonsWorldAboveTheDefaultLimitIsRefused) {
  // Thirty each of N, C and O heaped at one place: 681 million candidate
  // links of a "#test" line each.
  TempDir dir;
  std::string text;
  for (int serial = 1; serial <= 90; ++serial)
    text += AtomLine(serial, serial <= 30 ? " N  " : serial <= 60 ? " C  " : " O  ", 0, 0, 0) + "\n";
  WriteFile(dir.file("heap.pdb"), text);
  const Outcome run = Batch({"--style", "ribbons", "--only", "vrml", "--max-bond-length", "1.7", "-q",
                             dir.file("heap.pdb")},
                            kFileSizeLimit);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tessaline-batch: " + dir.file("heap.pdb") + ": the world " + dir.file("heap.wrl") +
                         " would be about 4.4 GiB, above the limit of 2 GiB (--max-output-size raises it); not "
                         "written\n");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"heap.pdb"});
}

TEST(OutputLimit, TheLimitIsTheLargestSizeWritten) {
  // The world of small02 as predicted, and one byte less. The world is sized
  // by writing it: one found too large partway leaves the world already
  // there as it was, and no temporary.
  const auto read = tessaline::ReadPdbFile(SamplePath("small02.pdb"), tessaline::PdbReadOptions::AnySize({}));
  ASSERT_TRUE(read.complete());
  const std::uint64_t world = tessaline::VrmlSize(read.molecule, {});
  for (const std::uint64_t limit : {world, world - 1}) {
    TempDir dir;
    WriteFile(dir.file("small02.wrl"), "an older world");
    const Outcome run =
        Batch({"--only", "vrml", "--max-output-size", std::to_string(limit), "-q", "-o", dir.path().string(),
               SamplePath("small02.pdb")});
    const bool fits = limit == world;
    EXPECT_EQ(run.status, fits ? 0 : 1) << run.err;
    EXPECT_EQ(fs::file_size(dir.file("small02.wrl")), fits ? world : 14u);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"small02.wrl"});
    if (!fits) {
      EXPECT_NE(run.err.find("above the limit of " + std::to_string(limit) + " bytes"), std::string::npos) << run.err;
    }
  }
}

TEST(OutputLimit, AViewerPageAboveTheLimitIsRefusedWithItsScript) {
  TempDir dir;
  WriteFile(dir.file("forty.pdb"), AtomsAtOnePlace(40));
  const Outcome run =
      Batch({"--max-output-size", "2K", "--viewer", "--only", "text", "-q", dir.file("forty.pdb")});
  EXPECT_EQ(run.status, 1);
  // Without bonds the text report (a few hundred bytes) fits; the page, with
  // its markup and 40 balls (about 3 KiB), does not.
  EXPECT_EQ(run.err.find("tessaline-batch: " + dir.file("forty.pdb") + ": the viewer page " +
                         dir.file("forty.view.html") + " would be about "),
            0u)
      << run.err;
  EXPECT_EQ(run.err.find("text report"), std::string::npos);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"forty.pdb", "forty.txt"}));
}

}  // namespace

#endif  // _WIN32
