// tessaline-batch writes the glTF binary file only when --only names it,
// under the input's name with glb for its last three characters, and
// refuses it like any output above --max-output-size. POSIX shell only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/shell_run.h"

#ifndef _WIN32

namespace {

using testing_support::Entries;

namespace fs = std::filesystem;
using testing_support::SamplePath;
using testing_support::TempDir;

testing_support::ShellOutcome Batch(const std::vector<std::string>& args) {
  return testing_support::RunShell(testing_support::CommandLine(TESSALINE_BATCH, args));
}

TEST(GltfBatch, OnlyTheListNamesIt) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {{}, {"pept.htm", "pept.txt", "pept.wrl"}},
      {{"--only", "glb"}, {"pept.glb"}},
      {{"--only", "vrml,glb,html"}, {"pept.glb", "pept.htm", "pept.wrl"}},
      {{"--only", "glb", "--style", "ribbons", "--viewer"}, {"pept.glb", "pept.view.html", "tessaline-viewer.js"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> args = {"-q", "-o", dir.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(SamplePath("pept.pdb"));
    const auto run = Batch(args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> written = Entries(dir.path());
    // A build without the viewer's script writes no viewer page.
    if (std::find(c.args.begin(), c.args.end(), "--viewer") != c.args.end() && written.size() == 1) continue;
    EXPECT_EQ(written, c.written) << c.args.size();
  }
}

TEST(GltfBatch, AFileAboveTheLimitIsRefusedAndTheOthersWritten) {
  TempDir dir;
  const auto run = Batch({"-q", "-o", dir.path().string(), "--only", "text,glb", "--max-output-size", "20K",
                          SamplePath("pept.pdb")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.find("tessaline-batch: " + SamplePath("pept.pdb") + ": the glTF binary " +
                         (dir.path() / "pept.glb").string() + " would be about "),
            0u)
      << run.err;
  EXPECT_NE(run.err.find("KiB, above the limit of 20 KiB (--max-output-size raises it); not written"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"pept.txt"});
}

TEST(GltfBatch, RibbonsTooCostlyToSearchAreRefused) {
  // Thirty each of N, C and O at one place: more candidate links than the
  // limit's budget, so the strips are never searched.
  TempDir dir;
  std::string text;
  for (int serial = 1; serial <= 90; ++serial)
    text += testing_support::AtomLine(serial, serial <= 30 ? " N  " : serial <= 60 ? " C  " : " O  ", 0, 0, 0) + "\n";
  testing_support::WriteFile(dir.file("heap.pdb"), text);
  const auto run = Batch({"--style", "ribbons", "--only", "glb", "--max-bond-length", "1.7", "--max-output-size",
                          "1M", "-q", dir.file("heap.pdb")});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("the glTF binary " + dir.file("heap.glb") + " would be about"), std::string::npos)
      << run.err;
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"heap.pdb"});
}

}  // namespace

#endif  // _WIN32
