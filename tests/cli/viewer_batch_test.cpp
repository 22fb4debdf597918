// tessaline-batch --viewer run as a user would: the page carries the scene
// whatever --only leaves out, the shared script is the one built from the
// npm packages and is written once, and never over an input. POSIX shell only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/fixtures.h"
#include "support/shell_run.h"

#ifndef _WIN32

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::SamplePath;
using testing_support::TempDir;
using testing_support::WriteFile;

// Runs tessaline-batch quietly with args (already quoted where needed);
// prefix is shell text run before it.
int Batch(const std::string& args, const std::string& prefix = "") {
  return testing_support::RunShell(prefix + testing_support::ShellQuote(TESSALINE_BATCH) + " -q " + args).status;
}

// The page's scene: from its style to the end of its data.
std::string SceneIn(const std::string& page) {
  const std::size_t from = page.find("  style: ");
  const std::size_t to = page.find("});", from);
  return from == std::string::npos || to == std::string::npos ? "(no scene)" : page.substr(from, to - from);
}

const char kSettings[] = "--max-bond-length 1.7 --anchor-atoms --anchor-bonds --link-html ";

TEST(ViewerBatch, PageHoldsTheSceneWhateverTheRunWrites) {
  TempDir all, some;
  const std::string input = SamplePath("pept.pdb");
  ASSERT_EQ(Batch(std::string(kSettings) + "--viewer -o '" + all.path().string() + "' '" + input + "'"), 0);
  // Without the .wrl and the report: the same scene, no pane, no links.
  ASSERT_EQ(Batch(std::string(kSettings) + "--viewer --only text -o '" + some.path().string() + "' '" + input + "'"),
            0);
  EXPECT_FALSE(fs::exists(some.file("pept.wrl")));
  EXPECT_FALSE(fs::exists(some.file("pept.htm")));
  const std::string page = ReadFile(some.file("pept.view.html"));
  std::string linked = SceneIn(ReadFile(all.file("pept.view.html")));
  const std::size_t links = linked.find("links: true");
  ASSERT_NE(links, std::string::npos);
  linked.replace(links, 11, "links: false");
  EXPECT_TRUE(SceneIn(page) == linked);
  EXPECT_NE(page.find("balls: {count: 107,"), std::string::npos);
  EXPECT_EQ(page.find("<iframe"), std::string::npos);
  EXPECT_TRUE(ReadFile(some.file("tessaline-viewer.js")) == ReadFile(TESSALINE_VIEWER_RUNTIME));
}

TEST(ViewerBatch, SharedScriptIsWrittenOnlyWhenMissingOrDifferent) {
  TempDir out;
  const std::string runtime = out.file("tessaline-viewer.js");
  const std::string run = "--viewer -o '" + out.path().string() + "' '" + SamplePath("small02.pdb") + "'";
  ASSERT_EQ(Batch(run), 0);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(runtime, old);
  ASSERT_EQ(Batch(run), 0);
  EXPECT_EQ(fs::last_write_time(runtime), old) << "an identical script was written again";

  WriteFile(runtime, "stale");
  ASSERT_EQ(Batch(run), 0);
  EXPECT_TRUE(ReadFile(runtime) == ReadFile(TESSALINE_VIEWER_RUNTIME));

  // A pipe of its name is never opened: refused, and the run ends.
  fs::remove(runtime);
  ASSERT_EQ(mkfifo(runtime.c_str(), 0600), 0);
  EXPECT_EQ(Batch(run, "timeout 60 "), 1);
  EXPECT_TRUE(fs::is_fifo(runtime));
}

// A report refused by the size limit leaves the page without a pane, said in
// a line; an older report of that name is never shown beside a new world.
TEST(ViewerBatch, APageNeverPointsAtAReportThatTheRunDidNotWrite) {
  TempDir out;
  std::string heap;
  for (int serial = 1; serial <= 100; ++serial) heap += testing_support::AtomLine(serial, " C  ", 1, 2, 3) + "\n";
  WriteFile(out.file("heap.pdb"), heap);
  WriteFile(out.file("heap.htm"), "an older report");
  const testing_support::ShellOutcome run = testing_support::RunShell(
      testing_support::CommandLine(TESSALINE_BATCH, {"--viewer", "--max-bond-length", "1.7", out.file("heap.pdb")}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(out.file("heap.pdb") + ": the viewer page " + out.file("heap.view.html") +
                         " is written without its report pane: the report " + out.file("heap.htm") +
                         " was not written\n"),
            std::string::npos)
      << run.err;
  const std::string page = ReadFile(out.file("heap.view.html"));
  EXPECT_EQ(page.find("<iframe"), std::string::npos);
  EXPECT_EQ(page.find("heap.htm"), std::string::npos);
  EXPECT_EQ(ReadFile(out.file("heap.htm")), "an older report");
}

TEST(ViewerBatch, AFullDiskKeepsTheGoodPageAndScript) {
  TempDir out;
  const std::string page = out.file("pept.view.html");
  const std::string runtime = out.file("tessaline-viewer.js");
  WriteFile(page, "GOOD");
  WriteFile(runtime, "GOOD");
  // A file size limit of 8 KB fails both writes as a full disk does.
  EXPECT_EQ(Batch("--viewer --max-bond-length 1.7 --only vrml -o '" + out.path().string() + "' '" + SamplePath("pept.pdb") + "'",
                  "ulimit -f 16; exec "),
            1);
  EXPECT_EQ(ReadFile(page), "GOOD");
  EXPECT_EQ(ReadFile(runtime), "GOOD");
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(out.path())) entries += entry.path().extension() != ".wrl";
  EXPECT_EQ(entries, 2u) << "a temporary was left behind";
}

TEST(ViewerBatch, NeverWritesTheScriptOverAnInput) {
  TempDir dir;
  const std::string input = dir.file("tessaline-viewer.js");
  const std::string pdb = ReadFile(SamplePath("small02.pdb"));
  WriteFile(input, pdb);
  EXPECT_EQ(Batch("--viewer '" + input + "'"), 1);
  EXPECT_TRUE(ReadFile(input) == pdb);
  EXPECT_FALSE(fs::exists(dir.file("tessaline-viewerview.html")));
  // Nor a world named like it.
  EXPECT_EQ(Batch("--viewer --vrml-out '" + input + "' '" + SamplePath("small02.pdb") + "'"), 2);
  EXPECT_TRUE(ReadFile(input) == pdb);
}

}  // namespace

#endif
