#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "conversion/output_file.h"
#include "conversion/interrupt_cleanup.h"
#include "support/fixtures.h"
#include "textio/text_writer.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using testing_support::Entries;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

void WriteLines(textio::ByteSink& sink) {
  textio::TextWriter out(sink);
  out << "one\n" << 2 << "\n";
}

TEST(CliOutputFile, WritesOrReplacesTheTargetAndLeavesNothingElse) {
  TempDir dir;
  EXPECT_TRUE(tessaline::WriteOutputFile(dir.file("a.wrl"), WriteLines).ok());
  EXPECT_EQ(ReadFile(dir.file("a.wrl")), "one\r\n2\r\n");
  WriteFile(dir.file("b.wrl"), "old and longer than the new text");
  EXPECT_TRUE(tessaline::WriteOutputFile(dir.file("b.wrl"), WriteLines).ok());
  EXPECT_EQ(ReadFile(dir.file("b.wrl")), "one\r\n2\r\n");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.wrl", "b.wrl"}));
}

TEST(CliOutputFile, AFolderInTheWayIsReportedAndKept) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("a.wrl"));
  WriteFile(dir.file("a.wrl/inside"), "x");
  const std::string error = tessaline::WriteOutputFile(dir.file("a.wrl"), WriteLines).reason();
  EXPECT_EQ(error.rfind("cannot replace it: ", 0), 0u) << error;
  EXPECT_EQ(ReadFile(dir.file("a.wrl/inside")), "x");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.wrl"});
}

// A writer that runs out of memory halfway leaves the old file and no
// temporary; the exception goes on to the caller, which reports it.
// Also when the file is reached through /proc, planned or named.
TEST(CliOutputFile, AWriterThatThrowsKeepsTheOldFileAndRemovesTheTemporary) {
  TempDir dir;
  const auto throwing = [](textio::ByteSink& sink) {
    textio::TextWriter out(sink);
    out << std::string(100000, 'x');
    throw std::bad_alloc();
  };
  std::vector<std::string> paths = {dir.file("a.wrl")};
  if (std::filesystem::exists("/proc/self/root")) paths.push_back("/proc/self/root" + dir.file("a.wrl"));
  for (const std::string& path : paths) {
    for (const auto name : {tessaline::OutputName::kPlanned, tessaline::OutputName::kNamed}) {
      WriteFile(dir.file("a.wrl"), "old");
      EXPECT_THROW((void)tessaline::WriteOutputFile(path, throwing, name), std::bad_alloc);
      EXPECT_EQ(ReadFile(dir.file("a.wrl")), "old") << path;
      EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.wrl"}) << path;
    }
  }
}

TEST(CliOutputFile, AMissingFolderIsReported) {
  TempDir dir;
  const std::string error = tessaline::WriteOutputFile(dir.file("no/a.wrl"), WriteLines).reason();
  EXPECT_EQ(error.rfind("cannot create a file beside it: ", 0), 0u) << error;
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{});
}

#ifndef _WIN32
// Named devices are written in place; planned names that are devices are
// refused.
TEST(CliOutputFile, DevicesAreWrittenInPlaceNeverReplaced) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  using tessaline::OutputName;
  EXPECT_TRUE(tessaline::WriteOutputFile("/dev/null", WriteLines, OutputName::kNamed).ok());
  EXPECT_EQ(tessaline::WriteOutputFile("/dev/full", WriteLines, OutputName::kNamed).reason(),
            "cannot write: No space left on device");
  EXPECT_EQ(tessaline::WriteOutputFile("/dev/null", WriteLines).reason(),
            "is a device, pipe or socket, not a file; not written");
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
    const std::string error = tessaline::WriteOutputFile(dir.file("a.wrl"), [](textio::ByteSink& sink) {
      textio::TextWriter out(sink);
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

// Every signal a user or a job system commonly sends to end a run (Ctrl-C,
// Ctrl-\\, a hangup, kill, the warnings of batch schedulers, a CPU time limit)
// removes the temporary and ends the program with the signal's own status.
TEST(CliOutputFile, AnInterruptMidWriteRemovesTheTemporary) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGXCPU, SIGALRM, SIGPIPE}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    WriteFile(dir.file("a.wrl"), "good old world");
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      rlimit noCore{0, 0};  // SIGQUIT's default action would dump core
      setrlimit(RLIMIT_CORE, &noCore);
      tessaline::InstallInterruptCleanup();
      (void)tessaline::WriteOutputFile(dir.file("a.wrl"), [signal](textio::ByteSink& sink) {
        textio::TextWriter out(sink);
        out << "half a world\n";
        out.flush();
        raise(signal);
      });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the signal did not end the program";
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(ReadFile(dir.file("a.wrl")), "good old world");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"a.wrl"});
  }
}

// nohup, or a background job of a script: a signal the program inherits as
// ignored stays ignored, and the write goes on to its end.
TEST(CliOutputFile, ASignalInheritedAsIgnoredStaysIgnored) {
  for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      std::signal(signal, SIG_IGN);
      tessaline::InstallInterruptCleanup();
      const bool written = tessaline::WriteOutputFile(dir.file("a.wrl"), [signal](textio::ByteSink& sink) {
        textio::TextWriter out(sink);
        out << "half a world\n";
        out.flush();
        raise(signal);
        out << "the other half\n";
      }).ok();
      _exit(written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(dir.file("a.wrl")), "half a world\r\nthe other half\r\n");
  }
}
#endif

}  // namespace
