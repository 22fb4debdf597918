// Folders (-r) and several conversions at once (-j): which files a folder
// stands for and in what order, and runs of the built tessaline-batch whose
// messages and outputs must not depend on the number of jobs. POSIX only.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli/input_list.h"
#include "support/fixtures.h"
#include "support/shell_run.h"

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

namespace fs = std::filesystem;
using Outcome = testing_support::ShellOutcome;
using testing_support::ReadFile;
using testing_support::RunShell;
using testing_support::SamplePath;
using testing_support::ShellQuote;
using testing_support::TempDir;
using testing_support::WriteFile;

// Runs tessaline-batch with args (after prefix, shell text such as
// "setpriv ... "); standard output must stay empty.
Outcome RunBatch(const std::vector<std::string>& args, const std::string& prefix = "") {
  const Outcome run = RunShell(prefix + testing_support::CommandLine(TESSALINE_BATCH, args));
  EXPECT_EQ(run.out, "");
  return run;
}

// Every file under folder, by path relative to it, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && !entry.is_symlink())
      files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path().string());
  return files;
}

std::string WithoutTime(const std::string& err) {
  return std::regex_replace(err, std::regex(", [0-9]+\\.[0-9][0-9] s\n$"), ", T s\n");
}

void Copy(const std::string& sample, const std::string& to) {
  fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(SamplePath(sample), to);
}

TEST(CliInputList, AFolderStandsForItsStructureFilesDepthFirstInByteOrder) {
  TempDir dir;
  const fs::path t = dir.path();
  for (const char* name : {"B.PDB", "a.pdb", "a.pdb.bak", "c.Ent", "d.CIF.GZ", "e.mmCIF", "f.ent.gz", "g.pdb.GZ",
                           "notes.txt", "pdb", "x.gz", ".pdb", "m/z.pdb", "m/n/y.cif", "m/n/y.cif~",
                           "zz.pdb/w.pdb", "n-o.pdb"}) {
    fs::create_directories((t / name).parent_path());
    WriteFile((t / name).string(), "");
  }
  fs::create_directory_symlink("..", t / "m" / "loop");  // back to the top
  fs::create_directory_symlink(".", t / "m" / "n" / "self");
  fs::create_symlink("a.pdb", t / "link.pdb");
  fs::create_symlink("missing", t / "gone.ent");  // listed: its conversion says it cannot be opened

  const std::string top = t.string();
  const std::vector<std::string> expected = {
      top + "/B.PDB",  top + "/a.pdb",     top + "/c.Ent",        top + "/d.CIF.GZ", top + "/e.mmCIF",
      top + "/f.ent.gz", top + "/g.pdb.GZ", top + "/gone.ent",    top + "/link.pdb", top + "/m/n/y.cif",
      top + "/m/z.pdb",  top + "/n-o.pdb",  top + "/zz.pdb/w.pdb"};
  std::vector<std::string> listed;
  for (const cli::BatchInput& input : cli::ListInputs({top}, true)) {
    EXPECT_EQ(input.error, "") << input.path;
    listed.push_back(input.path);
  }
  EXPECT_EQ(listed, expected);

  // Arguments keep their order; a file named on the command line is an
  // input whatever its name; without -r a folder is an input as given.
  const auto mixed = cli::ListInputs({top + "/notes.txt", top + "/m/", top + "/a.pdb"}, true);
  ASSERT_EQ(mixed.size(), 4u);
  EXPECT_EQ(mixed[0].path, top + "/notes.txt");
  EXPECT_EQ(mixed[1].path, top + "/m/n/y.cif");
  EXPECT_EQ(mixed[2].path, top + "/m/z.pdb");
  EXPECT_EQ(mixed[3].path, top + "/a.pdb");
  const auto plain = cli::ListInputs({top, top + "/a.pdb"}, false);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].path, top);
}

TEST(CliFolders, ConvertsTheTreeBesideEachInputAndAFolderWithoutRIsRefused) {
  TempDir dir;
  const std::string tree = dir.file("tree");
  Copy("small02.pdb", tree + "/one.pdb");
  Copy("pept.pdb", tree + "/deep/er/Two.PDB");
  WriteFile(tree + "/deep/notes.txt", "notes");
  const auto before = Tree(tree);

  const Outcome refused = RunBatch({"-q", tree});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "tessaline-batch: " + tree + ": is a folder, not a PDB file\n");
  EXPECT_EQ(Tree(tree), before);

  const Outcome run = RunBatch({"-r", tree});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(WithoutTime(run.err), "tessaline-batch: 2 files converted, 0 failed, T s\n");
  auto after = Tree(tree);
  for (const char* name : {"one.wrl", "one.htm", "one.txt", "deep/er/Two.wrl", "deep/er/Two.htm", "deep/er/Two.txt"})
    EXPECT_EQ(after.erase(name), 1u) << name;
  EXPECT_EQ(after, before);
}

// A subfolder the user may not read is one failed input; the rest converts.
TEST(CliFolders, AnUnreadableSubfolderIsAMessageAndTheRunGoesOn) {
  TempDir dir;
  const std::string tree = dir.file("tree");
  Copy("small02.pdb", tree + "/a.pdb");
  Copy("small02.pdb", tree + "/locked/b.pdb");
  Copy("small02.pdb", tree + "/z.pdb");
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(tree, fs::perms::all);
  fs::permissions(tree + "/locked", fs::perms::none);
  // root reads any folder: the program then runs as nobody.
  std::string prefix;
  if (geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "root, and no setpriv";
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    if (std::system((prefix + ShellQuote(TESSALINE_BATCH) + " --version >/dev/null 2>&1").c_str()) != 0)
      GTEST_SKIP() << "the program cannot run as nobody here";
  }
  const Outcome run = RunBatch({"-r", tree}, prefix);
  fs::permissions(tree + "/locked", fs::perms::owner_all);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(WithoutTime(run.err), "tessaline-batch: " + tree + "/locked: cannot read the folder: Permission denied\n" +
                                      "tessaline-batch: 2 files converted, 1 failed, T s\n");
  EXPECT_TRUE(fs::exists(tree + "/a.wrl") && fs::exists(tree + "/z.wrl"));
}

// A chain of depth folders named "d" under top, made and removed one level
// at a time from a descriptor, as no path reaches its bottom; the file named
// file is put at its bottom.
void MakeChain(const std::string& top, int depth, const std::string& file, const std::string& bytes) {
  int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  for (int level = 0; level < depth; ++level) {
    ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
    const int inner = openat(fd, "d", O_RDONLY | O_DIRECTORY);
    close(fd);
    ASSERT_GE(fd = inner, 0);
  }
  const int out = openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(out, 0);
  ASSERT_EQ(write(out, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(out);
  close(fd);
}

// Lifts each level's folder in place of its parent until one level is left.
void RemoveChain(const std::string& top) {
  const int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  while (renameat(fd, "d/d", fd, "lifted") == 0) {
    const int level = openat(fd, "d", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(level, 0);
    DIR* listing = fdopendir(level);
    while (const dirent* entry = readdir(listing))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
        unlinkat(dirfd(listing), entry->d_name, 0);
    closedir(listing);
    ASSERT_EQ(unlinkat(fd, "d", AT_REMOVEDIR), 0);
    ASSERT_EQ(renameat(fd, "lifted", fd, "d"), 0);
  }
  close(fd);
  fs::remove_all(top);
}

// Under a folder deeper than a path can name, the first folder whose path is
// too long fails with its reason, once; what lies above it converts. The
// walk reaches it through descriptors, however deep.
TEST(CliFolders, AFolderBeyondThePathLimitIsOneFailedInput) {
  TempDir dir;
  const std::string tree = dir.file("tree");
  Copy("small02.pdb", tree + "/a.pdb");
  const std::string molecule = ReadFile(SamplePath("small02.pdb"));
  MakeChain(tree, 4999, "deep.pdb", molecule);
  std::string tooLong = tree;
  while (tooLong.size() < PATH_MAX) tooLong += "/d";

  const Outcome run = RunBatch({"-r", "-q", tree});
  RemoveChain(tree);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tessaline-batch: " + tooLong + ": cannot read the folder: its path is longer than the system allows (" +
                         std::to_string(PATH_MAX - 1) + " bytes)\n");
  const auto listed = cli::ListInputs({tree}, true);
  ASSERT_EQ(listed.size(), 1u);  // the chain is gone
}

// Inputs whose outcome depends on earlier ones, slow ones first so that later
// ones finish earlier when jobs run at once: a large input owns 1abc's
// outputs and a small one after it is refused; an input that cannot be read
// owns nothing, so the next 2abc converts and the one after is refused.
TEST(CliJobs, MessagesAndOutputsAreTheSameWhateverTheNumberOfJobs) {
  TempDir dir;
  const std::string tree = dir.file("tree");
  fs::create_directories(tree + "/a");
  testing_support::WriteTiledSample("big4999.pdb", 8, 5000, tree + "/a/1abc.pdb");
  Copy("small02.pdb", tree + "/b/1abc.pdb");
  fs::create_directories(tree + "/c");
  const bool unreadable = fs::exists("/proc/self/mem");
  fs::create_symlink(unreadable ? "/proc/self/mem" : "missing", tree + "/c/2abc.pdb");
  Copy("pept.pdb", tree + "/d/2abc.pdb");
  Copy("small02.pdb", tree + "/e/2abc.pdb");
  WriteFile(tree + "/empty.pdb", "");
  fs::create_symlink("missing", tree + "/gone.pdb");
  Copy("il2.pdb", tree + "/z.ent");

  const std::string p = "tessaline-batch: " + tree + "/";
  const std::string out = dir.file("out");
  const std::string expected =
      p + "b/1abc.pdb: the world " + out + "/1abc.wrl would overwrite the output of " + tree + "/a/1abc.pdb\n" +
      p + "c/2abc.pdb: " +
      (unreadable ? "is a file of the system (/proc/), not a structure file" : "cannot open: No such file or directory") +
      "\n" +
      p + "e/2abc.pdb: the world " + out + "/2abc.wrl would overwrite the output of " + tree + "/d/2abc.pdb\n" +
      p + "empty.pdb: warning: no atom records\n" +
      p + "gone.pdb: cannot open: No such file or directory\n" +
      "tessaline-batch: 4 files converted, 4 failed, 1 warning, T s\n";

  std::map<std::string, std::string> first;
  for (const char* jobs : {"1", "2", "8"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    fs::remove_all(out);
    fs::create_directory(out);
    const Outcome run = RunBatch({"-r", "-j", jobs, "-o", out, tree});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(WithoutTime(run.err), expected);
    const auto written = Tree(out);
    EXPECT_EQ(written.size(), 4u * 3u);
    if (first.empty()) first = written;
    EXPECT_TRUE(written == first) << "outputs differ from -j 1";
  }
  // 2abc's outputs are those of the input that owns them.
  const tessaline::PdbReadResult pept = tessaline::ReadPdbFile(SamplePath("pept.pdb"), testing_support::AnySizeRead());
  EXPECT_TRUE(first["2abc.txt"] == testing_support::TextReportOf(pept.molecule));
}

// Every job's temporary goes when the run is ended: the program is stopped
// while at least two jobs are writing theirs. On a busy machine a run can end
// before two jobs write at once; it is then tried again on larger inputs.
TEST(CliJobs, ATerminationRemovesEveryJobsTemporary) {
  for (int tiles = 60; tiles <= 960; tiles *= 2) {
    TempDir dir;
    std::vector<std::string> inputs;
    for (const char* name : {"a.pdb", "b.pdb", "c.pdb"}) {
      inputs.push_back(dir.file(name));
      testing_support::WriteTiledSample("big4999.pdb", tiles, 5000, inputs.back());
    }
    const std::string out = dir.file("out");
    fs::create_directory(out);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      std::vector<const char*> argv = {TESSALINE_BATCH, "-q", "-j", "3", "-o", out.c_str()};
      for (const std::string& input : inputs) argv.push_back(input.c_str());
      argv.push_back(nullptr);
      execv(TESSALINE_BATCH, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    auto temporaries = [&] {
      std::size_t count = 0;
      for (const auto& entry : fs::directory_iterator(out))
        count += entry.path().filename().string().find(".tmp") != std::string::npos ? 1 : 0;
      return count;
    };
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (temporaries() < 2 && !(ended = waitpid(child, &status, WNOHANG) == child) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (ended) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      continue;
    }
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(temporaries(), 0u);
    return;
  }
  FAIL() << "every run ended before two jobs were writing at once";
}

// Runs interrupted at moments spread over their whole length, by each
// signal in turn: whenever the signal comes, no temporary survives it and
// every output left is whole.
TEST(CliJobs, RunsInterruptedAtAnyMomentLeaveNoTemporary) {
  TempDir dir;
  std::vector<std::string> inputs;
  for (int k = 0; k < 8; ++k) {
    inputs.push_back(dir.file("in" + std::to_string(k) + ".pdb"));
    fs::copy_file(SamplePath(k % 2 == 0 ? "pept.pdb" : "big4999.pdb"), inputs.back());
  }
  const std::string whole = dir.file("whole");
  fs::create_directory(whole);
  std::vector<std::string> args = {"-q", "-o", whole};
  args.insert(args.end(), inputs.begin(), inputs.end());
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(RunBatch(args).status, 0);
  const auto length = std::chrono::steady_clock::now() - start;

  const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGXCPU, SIGALRM};
  for (int run = 0; run < 40; ++run) {
    const std::string out = dir.file("out" + std::to_string(run));
    fs::create_directory(out);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      std::vector<const char*> argv = {TESSALINE_BATCH, "-q", "-j", run % 2 == 0 ? "1" : "2", "-o", out.c_str()};
      for (const std::string& input : inputs) argv.push_back(input.c_str());
      argv.push_back(nullptr);
      execv(TESSALINE_BATCH, const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    std::this_thread::sleep_for(length * ((run * 7) % 40) / 40);
    kill(child, signals[run % 8]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (const auto& entry : fs::directory_iterator(out)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(fs::exists(whole + "/" + name) && ReadFile(entry.path().string()) == ReadFile(whole + "/" + name))
          << "run " << run << ", signal " << signals[run % 8] << ": " << name << " is left and is not a whole output";
    }
  }
}

#ifdef TESSALINE_SIGNAL_SHIM
// The moment the n-th temporary has just been created, before the program
// can note that it exists: a signal then, taken by the creating thread
// itself or by another, still removes it, and the program ends by that
// signal. An output finished and renamed into place in the meantime is whole.
TEST(CliJobs, ATerminationRightAfterATemporaryIsCreatedRemovesIt) {
  TempDir dir;
  std::vector<std::string> inputs;
  for (const char* name : {"a.pdb", "b.pdb", "c.pdb", "d.pdb"}) {
    inputs.push_back(dir.file(name));
    fs::copy_file(SamplePath("pept.pdb"), inputs.back());
  }
  std::vector<std::string> whole = {"-q", "-o", dir.file("whole")};
  whole.insert(whole.end(), inputs.begin(), inputs.end());
  fs::create_directory(dir.file("whole"));
  ASSERT_EQ(RunBatch(whole).status, 0);

  const struct {
    const char* how;
    int signal;
    int at;
  } cases[] = {{"thread", SIGTERM, 1}, {"process", SIGTERM, 1}, {"thread", SIGINT, 2},   {"process", SIGHUP, 3},
               {"thread", SIGXCPU, 5}, {"process", SIGUSR1, 7}, {"process", SIGPIPE, 12}};
  for (const auto& c : cases) {
    for (const char* jobs : {"1", "2"}) {
      const std::string what = std::string(c.how) + ", signal " + std::to_string(c.signal) + " after temporary " +
                               std::to_string(c.at) + ", -j " + jobs;
      const std::string out = dir.file("out " + what);
      fs::create_directory(out);
      std::vector<std::string> args = {"-q", "-j", jobs, "-o", out};
      args.insert(args.end(), inputs.begin(), inputs.end());
      const Outcome run = RunShell(std::string("LD_PRELOAD=") + ShellQuote(TESSALINE_SIGNAL_SHIM) +
                                   " TESSALINE_SHIM_SIGNAL=" + c.how + " TESSALINE_SHIM_SIGNO=" +
                                   std::to_string(c.signal) + " TESSALINE_SHIM_AT=" + std::to_string(c.at) + " " +
                                   testing_support::CommandLine(TESSALINE_BATCH, args));
      EXPECT_EQ(run.status, 128 + c.signal) << what << ": " << run.err;
      for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(fs::exists(dir.file("whole/" + name)) &&
                    ReadFile(entry.path().string()) == ReadFile(dir.file("whole/" + name)))
            << what << ": " << name << " is left and is not a whole output";
      }
    }
  }
}
#endif

}  // namespace
#endif
