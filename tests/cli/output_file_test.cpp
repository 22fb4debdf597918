#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/output_file.h"
#include "cli/interrupt_cleanup.h"
#include "support/fixtures.h"
#include "textio/out_file.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void WriteLines(textio::OutFile& out) { out << "one\n" << 2 << "\n"; }

TEST(CliOutputFile, WritesOrReplacesTheTargetAndLeavesNothingElse) {
  TempDir dir;
  EXPECT_TRUE(cli::WriteOutputFile(dir.file("a.wrl"), WriteLines).ok());
  EXPECT_EQ(ReadFile(dir.file("a.wrl")), "one\r\n2\r\n");
  WriteFile(dir.file("b.wrl"), "old and longer than the new text");
  EXPECT_TRUE(cli::WriteOutputFile(dir.file("b.wrl"), WriteLines).ok());
  EXPECT_EQ(ReadFile(dir.file("b.wrl")), "one\r\n2\r\n");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.wrl", "b.wrl"}));
}

TEST(CliOutputFile, AFolderInTheWayIsReportedAndKept) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("a.wrl"));
  WriteFile(dir.file("a.wrl/inside"), "x");
  const std::string error = cli::WriteOutputFile(dir.file("a.wrl"), WriteLines).reason();
  EXPECT_EQ(error.rfind("cannot replace it: ", 0), 0u) << error;
  EXPECT_EQ(ReadFile(dir.file("a.wrl/inside")), "x");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.wrl"});
}

TEST(CliOutputFile, AMissingFolderIsReported) {
  TempDir dir;
  const std::string error = cli::WriteOutputFile(dir.file("no/a.wrl"), WriteLines).reason();
  EXPECT_EQ(error.rfind("cannot create a file beside it: ", 0), 0u) << error;
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{});
}

#ifndef _WIN32
TEST(CliOutputFile, DevicesAreWrittenInPlaceNeverReplaced) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_TRUE(cli::WriteOutputFile("/dev/null", WriteLines).ok());
  EXPECT_EQ(cli::WriteOutputFile("/dev/full", WriteLines).reason(), "cannot write: No space left on device");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  for (const std::string& name : Entries("/dev")) EXPECT_NE(name.rfind(".full.", 0), 0u) << name;
}

// A file size limit fails writes as a full disk does (EFBIG in place of
// ENOSPC); the child process carries the limit so the tests do not.
TEST(CliOutputFile, AFullDiskKeepsTheOldFileAndRemovesTheTemporary) {
  TempDir dir;
  WriteFile(dir.file("a.wrl"), "good old world");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string error = cli::WriteOutputFile(dir.file("a.wrl"), [](textio::OutFile& out) {
      for (int i = 0; i < 100000; ++i) out << "line " << i << "\n";
    }).reason();
    _exit(error.rfind("cannot write: File too large", 0) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with the expected reason";
  EXPECT_EQ(ReadFile(dir.file("a.wrl")), "good old world");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.wrl"});
}

TEST(CliOutputFile, AnInterruptMidWriteRemovesTheTemporary) {
  TempDir dir;
  WriteFile(dir.file("a.wrl"), "good old world");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    cli::InstallInterruptCleanup();
    (void)cli::WriteOutputFile(dir.file("a.wrl"), [](textio::OutFile& out) {
      out << "half a world\n";
      out.flush();
      raise(SIGTERM);
    });
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the interrupt did not end the program";
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(ReadFile(dir.file("a.wrl")), "good old world");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.wrl"});
}
#endif

}  // namespace
