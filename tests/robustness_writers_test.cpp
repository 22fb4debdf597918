// Failure injection for the three writers: outputs that cannot be opened, a
// full disk, and an input that vanishes before it is read. In each case no
// crash, the specified result, and nothing that was there before is lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "conversion/convert.h"
#include "molecule/pdb_reader.h"
#include "formats/report/html_report.h"
#include "formats/report/text_report.h"
#include "support/fixtures.h"
#include "textio/out_file.h"
#include "formats/vrml/vrml_world.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct Writer {
  const char* name;
  tessaline::Status (*write)(const tessaline::Molecule&, textio::TextWriter&);
};

tessaline::SceneOptions Linked() {
  tessaline::SceneOptions options;
  options.anchorAtoms = options.anchorBonds = true;
  options.reportLink = "small02.htm";
  return options;
}

const Writer kWriters[] = {
    {"World", [](const tessaline::Molecule& m, textio::TextWriter& out) { return tessaline::WriteVrml(m, Linked(), out); }},
    {"HtmlReport", tessaline::WriteHtmlReport},
    {"TextReport", tessaline::WriteTextReport},
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

// Whether this process can create a file in a folder without write
// permission, as root can.
bool IgnoresFolderPermissions(const fs::path& folder) {
  const fs::path probe = folder / "probe";
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (file == nullptr) return false;
  std::fclose(file);
  fs::remove(probe);
  return true;
}

class WriterFailure : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    tessaline::PdbReadResult read = tessaline::ReadPdbFile(SamplePath("small02.pdb"), DialogRead());
    ASSERT_TRUE(read.complete());
    m = std::move(read.molecule);
  }

  // Runs the writer on path and checks the result that a failed open gives.
  void WriteExpectingNoOpen(const std::string& path) {
    textio::OutFile out(path);
    const tessaline::Status written = GetParam().write(m, out);
    EXPECT_EQ(written.reason().rfind("cannot open", 0), 0u) << path << ": " << written.reason();
  }

  tessaline::Molecule m;
  TempDir dir;
};

TEST_P(WriterFailure, MissingFolderCreatesNothing) {
  WriteExpectingNoOpen(dir.file("missing/out.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
  WriteExpectingNoOpen("");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_P(WriterFailure, PathThatIsAFolderIsLeftAsItWas) {
  const fs::path taken = dir.path() / "taken.out";
  fs::create_directory(taken);
  WriteFile((taken / "inside").string(), "kept");
  WriteExpectingNoOpen(taken.string());
  EXPECT_TRUE(fs::is_directory(taken));
  EXPECT_EQ(ReadFile((taken / "inside").string()), "kept");
}

TEST_P(WriterFailure, ReadOnlyFolderGetsNoNewFileAndKeepsItsOldOne) {
  const fs::path folder = dir.path() / "read-only";
  fs::create_directory(folder);
  const std::string old = (folder / "old.out").string();
  WriteFile(old, "an earlier report");
  fs::permissions(old, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  if (IgnoresFolderPermissions(folder))
    GTEST_SKIP() << "this process writes into read-only folders (root): case not testable here";

  WriteExpectingNoOpen((folder / "new.out").string());
  EXPECT_FALSE(fs::exists(folder / "new.out"));
  WriteExpectingNoOpen(old);
  EXPECT_EQ(ReadFile(old), "an earlier report");
}

TEST_P(WriterFailure, FullDiskIsNoticedByTheStreamAndCrashesNothing) {
  ASSERT_TRUE(fs::exists("/dev/full"));
  // A small output stays in the stream's buffer: the loss shows at the close.
  textio::OutFile small("/dev/full");
  const tessaline::Status written = GetParam().write(m, small);
  EXPECT_FALSE(written.ok() && small.close());

  // Output larger than the stream's buffer fails while it is written.
  tessaline::PdbReadResult read = tessaline::ReadPdbFile(SamplePath("il2.pdb"), DialogRead(1.7f));
  ASSERT_TRUE(read.complete());
  textio::OutFile large("/dev/full");
  EXPECT_EQ(GetParam().write(read.molecule, large).reason(), "cannot write: No space left on device");
  EXPECT_FALSE(large.close());
}

INSTANTIATE_TEST_SUITE_P(EachWriter, WriterFailure, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) { return info.param.name; });

// An input chosen and then removed before the read: the read fails at the
// open and the molecule read before stays to be written, unchanged.
TEST(InputFailure, AnInputThatVanishesBeforeTheReadLeavesTheMoleculeToWrite) {
  TempDir dir;
  const tessaline::PdbReadOptions options = tessaline::ReadOptionsFor({});
  tessaline::Molecule m = tessaline::ReadInput(SamplePath("small02.pdb"), options).read.molecule;
  ASSERT_EQ(m.size(), 36u);
  const std::string before = WorldOf(m) + HtmlReportOf(m) + TextReportOf(m);

  const std::string chosen = dir.file("chosen.pdb");
  WriteFile(chosen, AtomLine(1, " N  ", 0, 0, 0) + "\n");
  fs::remove(chosen);
  const tessaline::InputRead read = tessaline::ReadInput(chosen, options);
  EXPECT_EQ(read.read.status.reason(), "cannot open: No such file or directory");
  EXPECT_EQ(read.read.stop, tessaline::PdbReadResult::Stop::kCannotOpen);
  EXPECT_EQ(m.size(), 36u);
  EXPECT_TRUE(WorldOf(m) + HtmlReportOf(m) + TextReportOf(m) == before);
}

}  // namespace
