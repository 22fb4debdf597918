// Which names reach the same file. POSIX only: the Windows build is checked
// under Wine by tests/cli/run_wine_batch.sh.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "conversion/file_identity.h"
#include "support/fixtures.h"

#ifndef _WIN32
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using tessaline::IdentityOf;
using testing_support::TempDir;
using testing_support::WriteFile;

// Runs in dir, so that relative spellings are relative to it.
class InFolder {
 public:
  explicit InFolder(const fs::path& dir) : before_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(before_); }

 private:
  fs::path before_;
};

// Whether the temporary folder finds names in any letter case (Linux file
// systems do not; a macOS volume may).
bool IgnoresCase() {
  TempDir dir;
  WriteFile(dir.file("a"), "");
  return fs::exists(dir.file("A"));
}

// dir: x.pdb, copy.pdb (the same bytes), hard (a hard link to x.pdb),
// soft (a symbolic link to it), out/ and folder-link (a link to out/).
void MakeFixture(const TempDir& dir) {
  WriteFile(dir.file("x.pdb"), "ATOM\n");
  WriteFile(dir.file("copy.pdb"), "ATOM\n");
  fs::create_hard_link(dir.file("x.pdb"), dir.file("hard"));
  fs::create_symlink("x.pdb", dir.file("soft"));
  fs::create_directory(dir.file("out"));
  fs::create_directory_symlink("out", dir.file("folder-link"));
}

TEST(CliFileIdentity, EverySpellingOfAFileIsThatFile) {
  TempDir dir;
  MakeFixture(dir);
  InFolder here(dir.path());
  const auto x = IdentityOf("x.pdb");
  EXPECT_EQ(x.missing, "");
  const std::initializer_list<std::string> kSame = {"./x.pdb", "out/../x.pdb", ".//x.pdb", dir.file("x.pdb"),
                                                    "hard",    "soft",         "folder-link/../x.pdb"};
  for (const std::string& same : kSame) {
    EXPECT_TRUE(IdentityOf(same) == x) << same;
  }
  for (const std::string& other : std::initializer_list<std::string>{"copy.pdb", "out", "x.pdb.", "missing.pdb"}) {
    EXPECT_TRUE(IdentityOf(other) != x) << other;
  }
  EXPECT_EQ(IdentityOf("X.PDB") == x, IgnoresCase());
}

// A name not yet written is its folder's file and the name below it.
TEST(CliFileIdentity, AMissingNameIsItsFolderAndTheNameBelow) {
  TempDir dir;
  MakeFixture(dir);
  InFolder here(dir.path());
  const auto world = IdentityOf("out/new.wrl");
  EXPECT_EQ(world.missing, "new.wrl");
  const std::initializer_list<std::string> kSame = {"./out/new.wrl", "folder-link/new.wrl", "out/./new.wrl",
                                                    dir.file("out/new.wrl")};
  for (const std::string& same : kSame) {
    EXPECT_TRUE(IdentityOf(same) == world) << same;
  }
  for (const std::string& other : std::initializer_list<std::string>{"new.wrl", "out/new.wrl.tmp", "out/new.wrl/x"}) {
    EXPECT_TRUE(IdentityOf(other) != world) << other;
  }
  EXPECT_EQ(IdentityOf("out/NEW.WRL") == world, IgnoresCase());
  // Missing folders too: the rest of the path below the nearest existing one.
  EXPECT_EQ(IdentityOf("out/a/b/../c.wrl").missing, "a/c.wrl");
  EXPECT_TRUE(IdentityOf("folder-link/a/c.wrl") == IdentityOf("out/a/b/../c.wrl"));
  EXPECT_TRUE(IdentityOf("out/a/c.wrl") != IdentityOf("out/b/c.wrl"));
}

}  // namespace
#endif
