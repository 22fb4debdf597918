// Inputs that are not files.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixtures.h"

using namespace testing_support;

namespace {

// Found by failure injection: a folder opens for reading on POSIX systems
// and its first read fails. Taken for the end of an empty file, it cleared
// the molecule and reported success; it must fail at the open and change
// nothing, as for a missing file.
TEST(ReaderRobustness, AFolderAsInputChangesNothing) {
  auto m = NewMolecule();
  TempDir dir;
  m->useConect = true;
  ASSERT_EQ(ReadPdbText(*m, dir, ReadFile(SamplePath("small02.pdb"))), 1);
  m->pdbPath = dir.file("folder.pdb");
  std::filesystem::create_directory(m->pdbPath);
  EXPECT_EQ(m->ReadPdb(), 0);
  EXPECT_EQ(m->atomCount, 36);
  EXPECT_EQ(m->element[1], 17);
  EXPECT_EQ(m->highestSerial, 36);
}

}  // namespace
