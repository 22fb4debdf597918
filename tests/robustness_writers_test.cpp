// Failure injection for the three writers: outputs that cannot be opened, a
// full disk, and an input that vanishes before it is read. In each case no
// crash, the specified result, and nothing that was there before is lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/fixtures.h"
#include "textio/out_file.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

struct Writer {
  const char* name;
  std::string CMolecule::*path;
  // WriteVrml's result; -1 for the reports, which return nothing.
  int (*write)(const CMolecule&);
  bool (*writeTo)(const CMolecule&, textio::OutFile&);
};

const Writer kWriters[] = {
    {"World", &CMolecule::vrmlPath, [](const CMolecule& m) { return m.WriteVrml(); },
     [](const CMolecule& m, textio::OutFile& out) { return m.WriteVrml(out); }},
    {"HtmlReport", &CMolecule::htmlPath,
     [](const CMolecule& m) {
       m.WriteHtmlReport();
       return -1;
     },
     [](const CMolecule& m, textio::OutFile& out) { return m.WriteHtmlReport(out); }},
    {"TextReport", &CMolecule::textPath,
     [](const CMolecule& m) {
       m.WriteTextReport();
       return -1;
     },
     [](const CMolecule& m, textio::OutFile& out) { return m.WriteTextReport(out); }},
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
    m->useConect = true;
    m->pdbPath = SamplePath("small02.pdb");
    ASSERT_EQ(m->ReadPdb(), 1);
    m->anchorAtoms = m->anchorBonds = m->linkToHtml = true;
  }

  // Runs the writer on path and checks the result that a failed open gives.
  void WriteExpectingNoOpen(const std::string& path) {
    m.get()->*GetParam().path = path;
    const int result = GetParam().write(*m);
    if (result != -1) {
      EXPECT_EQ(result, 0);
    }
  }

  std::unique_ptr<CMolecule> m = NewMolecule();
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
  // The file opens, so the world reports 1 as specified; the loss shows in
  // the stream, which the batch tool checks.
  m.get()->*GetParam().path = "/dev/full";
  const int result = GetParam().write(*m);
  if (result != -1) {
    EXPECT_EQ(result, 1);
  }

  textio::OutFile small("/dev/full");
  const bool stayedGood = GetParam().writeTo(*m, small);
  EXPECT_FALSE(stayedGood && small.close());

  // Output larger than the stream's buffer fails while it is written.
  m->pdbPath = SamplePath("il2.pdb");
  m->useMaxBondLength = true;
  m->maxBondLength = 1.7f;
  ASSERT_EQ(m->ReadPdb(), 1);
  textio::OutFile large("/dev/full");
  EXPECT_FALSE(GetParam().writeTo(*m, large));
  EXPECT_FALSE(large.close());
}

INSTANTIATE_TEST_SUITE_P(EachWriter, WriterFailure, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) { return info.param.name; });

// The three outputs of the store as they stand.
std::string WriteAll(CMolecule& m, const TempDir& dir) {
  m.vrmlPath = dir.file("out.wrl");
  m.htmlPath = dir.file("out.htm");
  m.textPath = dir.file("out.txt");
  std::string all;
  for (const Writer& writer : kWriters) {
    fs::remove(m.*writer.path);
    writer.write(m);
    all += fs::exists(m.*writer.path) ? ReadFile(m.*writer.path) : "(none)";
    all += '\0';
  }
  return all;
}

TEST(InputFailure, AnInputThatVanishesBeforeTheReadLeavesTheMoleculeToWrite) {
  auto m = NewMolecule();
  TempDir dir;
  m->useConect = true;
  ASSERT_EQ(ReadPdbText(*m, dir, ReadFile(SamplePath("small02.pdb"))), 1);
  const std::string before = WriteAll(*m, dir);
  const auto snapshot = NewMolecule();
  std::memcpy(snapshot->bonded, m->bonded, sizeof m->bonded);

  // Chosen, then removed before the read.
  m->pdbPath = dir.file("chosen.pdb");
  WriteFile(m->pdbPath, AtomLine(1, " N  ", 0, 0, 0) + "\n");
  fs::remove(m->pdbPath);
  EXPECT_EQ(m->ReadPdb(), 0);
  EXPECT_EQ(m->highestSerial, 36);
  EXPECT_EQ(m->atomCount, 36);
  EXPECT_EQ(std::memcmp(snapshot->bonded, m->bonded, sizeof m->bonded), 0);
  EXPECT_EQ(WriteAll(*m, dir), before);
}

}  // namespace
