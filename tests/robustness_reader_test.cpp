// Inputs that are not files.
#include <gtest/gtest.h>

#include <filesystem>

#include "molecule/pdb_reader.h"
#include "support/fixtures.h"

using namespace testing_support;

namespace {

// Found by failure injection: a folder opens for reading on POSIX systems
// and its first read fails. Taken for the end of an empty file, it gave an
// empty molecule as read; it must fail at the open, as for a missing file.
TEST(ReaderRobustness, AFolderAsInputCannotBeOpened) {
  TempDir dir;
  const std::string folder = dir.file("folder.pdb");
  std::filesystem::create_directory(folder);
  for (const auto& options : {DialogRead(), AnySizeRead(1.7f)}) {
    const tessaline::PdbReadResult result = tessaline::ReadPdbFile(folder, options);
    EXPECT_EQ(result.stop, tessaline::PdbReadResult::Stop::kCannotOpen);
    EXPECT_FALSE(result.status.ok());
    EXPECT_TRUE(result.molecule.empty());
  }
}

}  // namespace
