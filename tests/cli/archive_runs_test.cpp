// Runs over many inputs as archive users make them: lists on standard input,
// ids in a local mirror, shards of one list, a run stopped and started again,
// and the JSON Lines log, read back by Python's json module.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/run_log.h"
#include "support/fixtures.h"
#include "support/shell_run.h"

namespace {

TEST(CliLogText, StringsAreJsonForAnyBytes) {
  const struct {
    std::string bytes;
    std::string json;
    bool valid;
  } kCases[] = {
      {"plain.pdb", "\"plain.pdb\"", true},
      {"a\"b\\c/d", "\"a\\\"b\\\\c/d\"", true},
      {std::string("\b\f\n\r\t\x01\x1f\x7f", 8), "\"\\b\\f\\n\\r\\t\\u0001\\u001f\\u007f\"", true},
      {std::string("nul\0x", 5), "\"nul\\u0000x\"", true},
      {"caf\xC3\xA9 \xD0\xBC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xD0\xBC \xF0\x9F\x98\x80\"", true},
      {"\xE2\x80\xA8\xE2\x80\xA9", "\"\\u2028\\u2029\"", true},
      {"x\xFFy", "\"x\\ufffdy\"", false},
      {"\xC0\x80", "\"\\ufffd\\ufffd\"", false},           // an overlong NUL
      {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\"", false},  // a surrogate
      {"\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\"", false},  // past U+10FFFF
      {"end\xE2\x82", "\"end\\ufffd\\ufffd\"", false},       // cut short
  };
  for (const auto& c : kCases) {
    bool valid = true;
    EXPECT_EQ(cli::JsonString(c.bytes, &valid), c.json) << c.json;
    EXPECT_EQ(valid, c.valid) << c.json;
  }
  EXPECT_EQ(cli::HexOf(std::string("\0\xFFz", 3)), "00ff7a");
}

TEST(CliLogText, AReasonsLineIsSplitFromIt) {
  const cli::Reason withLine = cli::SplitLine("line 812: the file could not be read further");
  EXPECT_EQ(withLine.text, "the file could not be read further");
  EXPECT_EQ(withLine.line, std::optional<std::uint64_t>(812));
  for (const char* plain : {"cannot open: No such file or directory", "line x: y", "line 3 without colon", "line : 1"}) {
    const cli::Reason reason = cli::SplitLine(plain);
    EXPECT_EQ(reason.text, plain);
    EXPECT_FALSE(reason.line) << plain;
  }
}

}  // namespace

#ifndef _WIN32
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

// Reads a log as its users would: every line strict UTF-8 and JSON, every
// output's size that of the file on disk, and the files of the output folder
// (when given) exactly those the records list. Prints one tab-separated line
// per record: position, the input's bytes in hex, status, reason, line,
// warnings, formats written, atoms, bonds; and for the run its counts.
constexpr const char* kLogReader = R"(
import json, os, sys
log, out = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 else None)
listed = set()
lines = []
def name(record, key):
    return bytes.fromhex(record[key + '_bytes']) if key + '_bytes' in record else os.fsencode(record[key])
with open(log, 'rb') as f:
    data = f.read()
assert data.endswith(b'\n'), 'the log ends in a newline'
for raw in data.split(b'\n')[:-1]:
    r = json.loads(raw.decode('utf-8'))
    if r['record'] == 'run':
        lines.append('run\t%d\t%d\t%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d' % (r['listed'], r['inputs'], r['shard'], r['converted'],
                     r['skipped'], r['refused'], r['failed'], r['warnings'], r['exit'], r['seconds'] >= 0))
        continue
    assert r['seconds'] >= 0
    formats = []
    for o in r['outputs']:
        path = name(o, 'path')
        assert os.path.getsize(path) == o['size'], (path, o['size'])
        listed.add(os.path.abspath(path))
        formats.append(o['format'])
    def text(v):
        return '-' if v is None else str(v)
    lines.append('\t'.join([str(r['position']), name(r, 'input').hex(), r['status'], text(r['reason']), text(r['line']),
                            '|'.join(r['warnings']), ','.join(formats), text(r['atoms']), text(r['bonds'])]))
if out is not None:
    present = set()
    for top, dirs, files in os.walk(os.fsencode(out)):
        present.update(os.path.abspath(os.path.join(top, f)) for f in files)
    assert present == listed, (sorted(present - listed), sorted(listed - present))
sys.stdout.buffer.write(('\n'.join(lines) + '\n').encode('utf-8'))
)";

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The log's records as kLogReader prints them; out: the output folder the
// records must account for ("" to skip that check); cwd: where the run was.
std::vector<std::string> ReadLog(const TempDir& dir, const std::string& log, const std::string& out = "",
                                 const std::string& cwd = ".") {
  const std::string reader = dir.file("read_log.py");
  if (!fs::exists(reader)) WriteFile(reader, kLogReader);
  const Outcome run = RunShell("cd " + ShellQuote(cwd) + " && python3 " + ShellQuote(reader) + " " + ShellQuote(log) +
                               (out.empty() ? "" : " " + ShellQuote(out)));
  EXPECT_EQ(run.status, 0) << run.err;
  return SplitLines(run.out);
}

std::string Hex(const std::string& bytes) { return cli::HexOf(bytes); }

std::string Batch(const std::vector<std::string>& args) { return testing_support::CommandLine(TESSALINE_BATCH, args); }

std::string WithoutSeconds(const std::string& log) {
  return std::regex_replace(log, std::regex("\"seconds\":[0-9]+\\.[0-9]{3}"), "\"seconds\":S");
}

// Every file under folder, by path relative to it, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadFile(entry.path().string());
  return files;
}

void CopyFile(const std::string& from, const std::string& to) {
  fs::create_directories(fs::path(to).parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void Copy(const std::string& sample, const std::string& to) { CopyFile(SamplePath(sample), to); }

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// 20,000 names on standard input, a line each or NUL-ended, between inputs
// named on the command line: each is an input in its place, the few that
// exist convert and the rest fail as missing files do.
TEST(CliLists, TwentyThousandNamesFromStandardInput) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    char end;
  } kCases[] = {{"lines", {}, '\n'}, {"NUL-ended names", {"--null"}, '\0'}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string in = dir.file("in");
    const std::string first = in + "/first.pdb", last = in + "/last.pdb";
    Copy("small02.pdb", first);
    Copy("pept.pdb", last);
    std::vector<std::string> names;
    std::string list;
    for (int i = 0; i < 20000; ++i) {
      std::string name = in + "/" + std::to_string(i);
      if (i % 2000 == 0) {
        // What ends a name in one kind of list is part of a name in the other.
        name += c.end == '\0' ? " line\nbreak.pdb" : " tab\t.pdb";
        Copy("small02.pdb", name);
      } else {
        name += " gone.pdb";
      }
      names.push_back(name);
      list += name;
      // Lists written on Windows end their lines in CR LF; empty lines are no names.
      if (c.end == '\n' && i % 3 == 0) list += '\r';
      list += c.end;
      if (i % 5000 == 0) list += c.end;
    }
    WriteFile(dir.file("list"), list);
    const std::string out = dir.file("out");
    fs::create_directory(out);
    const std::string log = dir.file("log.jsonl");
    std::vector<std::string> args = {"-q", "-j", "2", "-o", out, "--log", log, first, "--files-from", "-"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(last);
    const Outcome run = RunShell(Batch(args) + " < " + ShellQuote(dir.file("list")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 19990);

    names.insert(names.begin(), first);
    names.push_back(last);
    const std::vector<std::string> records = ReadLog(dir, log);
    ASSERT_EQ(records.size(), names.size() + 1);
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::vector<std::string> expected = {
          std::to_string(k + 1), Hex(names[k])};
      const std::string& record = records[k];
      ASSERT_EQ(record.rfind(expected[0] + "\t" + expected[1] + "\t", 0), 0u) << k << ": " << record;
      const bool exists = fs::exists(names[k]);
      EXPECT_NE(record.find(exists ? "\tconverted\t-\t-\t\tvrml,html,text\t"
                                   : "\tfailed\tcannot open: No such file or directory\t-\t\t\t-\t-"),
                std::string::npos)
          << record;
    }
    EXPECT_EQ(records.back(), "run\t20002\t20002\t1/1\t12\t0\t0\t19990\t0\t1\t1");
  }
}

// The log of a run of every kind of outcome: each line parses, each output's
// size is that of its file, each record says what happened to its input; the
// bytes are the same for 1, 2 and 8 jobs, to standard output or a file, but
// for the times.
TEST(CliLog, EachInputsRecordSaysWhatHappenedWhateverTheJobs) {
  TempDir dir;
  const std::string in = dir.file("in");
  const struct {
    std::string name;
    std::string sample;  // "" for text of its own
    std::string text;
    std::string expected;  // status, reason, line, warnings, formats, atoms, bonds
  } kInputs[] = {
      {"a.pdb", "small02.pdb", "", "converted\t-\t-\t\tvrml,html,text\t36\t40"},
      {"quote\"back\\slash.pdb", "pept.pdb", "", "converted\t-\t-\t\tvrml,html,text\t107\t0"},
      {"bad\xFF\xFE name\x01.pdb", "small02.pdb", "", "converted\t-\t-\t\tvrml,html,text\t36\t40"},
      {"empty.pdb", "", "", "converted\t-\t-\tno atom records\tvrml,html,text\t0\t0"},
      {"gone.pdb", "", "", "failed\tcannot open: No such file or directory\t-\t\t\t-\t-"},
      {"plain.pdb.gz", "", "ATOM\n", "failed\tnot gzip data\t1\t\t\t-\t-"},
      {"sub/a.pdb", "il2.pdb", "",
       "refused\tthe world " + dir.file("out") + "/a.wrl would overwrite the output of " + in + "/a.pdb\t-\t\t\t-\t-"},
      {"ab", "", "x", "refused\tthe file name is too short to name the outputs (three characters at least)\t-\t\t\t-\t-"},
  };
  std::vector<std::string> args = {"-q", "-o", dir.file("out")};
  for (const auto& input : kInputs) {
    const std::string path = in + "/" + input.name;
    fs::create_directories(fs::path(path).parent_path());
    if (!input.sample.empty()) Copy(input.sample, path);
    else if (input.name != "gone.pdb") WriteFile(path, input.text);
    args.push_back(path);
  }

  std::string first;
  for (const char* jobs : {"1", "2", "8"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    fs::remove_all(dir.file("out"));
    fs::create_directory(dir.file("out"));
    const bool toStdout = std::string(jobs) == "8";
    std::vector<std::string> run_args = args;
    run_args.insert(run_args.begin(), {"-j", jobs, "--log", toStdout ? "-" : dir.file("log.jsonl")});
    const Outcome run = RunShell(Batch(run_args));
    EXPECT_EQ(run.status, 1);
    if (toStdout) WriteFile(dir.file("log.jsonl"), run.out);
    else EXPECT_EQ(run.out, "");
    const std::string log = ReadFile(dir.file("log.jsonl"));
    if (first.empty()) first = WithoutSeconds(log);
    EXPECT_EQ(WithoutSeconds(log), first);

    const std::vector<std::string> records = ReadLog(dir, dir.file("log.jsonl"), dir.file("out"));
    ASSERT_EQ(records.size(), std::size(kInputs) + 1);
    for (std::size_t k = 0; k < std::size(kInputs); ++k)
      EXPECT_EQ(records[k], std::to_string(k + 1) + "\t" + Hex(in + "/" + kInputs[k].name) + "\t" + kInputs[k].expected);
    EXPECT_EQ(records.back(), "run\t8\t8\t1/1\t4\t0\t2\t2\t1\t1\t1");
  }
  // An output over the size limit is refused; the others are written and listed.
  const std::string big = dir.file("limit/pept.pdb");
  Copy("pept.pdb", big);
  fs::create_directory(dir.file("limited"));
  const Outcome limited = RunShell(Batch({"-q", "--max-output-size", "1K", "-o", dir.file("limited"), "--log",
                                          dir.file("limit.jsonl"), big}));
  EXPECT_EQ(limited.status, 1);
  const std::vector<std::string> limitRecords = ReadLog(dir, dir.file("limit.jsonl"), dir.file("limited"));
  ASSERT_EQ(limitRecords.size(), 2u);
  EXPECT_EQ(limitRecords[0], "1\t" + Hex(big) + "\trefused\tthe world " + dir.file("limited/pept.wrl") +
                                 " would be about 11.9 KiB, above the limit of 1 KiB (--max-output-size raises it); "
                                 "not written\t-\t\thtml,text\t107\t0");
  // A name that is not UTF-8 is flagged with its bytes; the text stays JSON.
  EXPECT_NE(first.find("\"input\":\"" + in + "/bad\\ufffd\\ufffd name\\u0001.pdb\",\"input_bytes\":\"" +
                       Hex(in + "/bad\xFF\xFE name\x01.pdb") + "\""),
            std::string::npos);
}

// Shards 1/3, 2/3 and 3/3 of a tree, run in any order into one folder, give
// the outputs and the records of one run of the whole tree; a name two
// shards' inputs want is refused in the later one as the whole run refuses it.
TEST(CliShards, TheShardsTogetherAreTheWholeRun) {
  TempDir dir;
  const std::string tree = dir.file("tree");
  Copy("small02.pdb", tree + "/a/1abc.pdb");
  Copy("pept.pdb", tree + "/b/1abc.pdb");  // the next shard: its outputs meet those of a/1abc.pdb
  Copy("il2.pdb", tree + "/c/2abc.pdb");
  fs::create_symlink("missing", tree + "/c/gone.pdb");
  fs::create_directories(tree + "/d");
  WriteFile(tree + "/d/empty.ent", "");
  for (const char* name : {"e/f.pdb", "e/g.pdb", "h.pdb"}) Copy("small02.pdb", tree + "/" + name);
  CopyFile(testing_support::TestDataPath("archive/small02.cif"), tree + "/i.cif");

  auto run = [&](const std::string& out, const std::string& log, std::vector<std::string> extra) {
    fs::create_directories(out);
    std::vector<std::string> args = {"-q", "-r", "-o", out, "--log", log};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(tree);
    return RunShell(Batch(args));
  };
  const Outcome whole = run(dir.file("whole"), dir.file("whole.jsonl"), {});
  EXPECT_EQ(whole.status, 1);
  std::vector<std::string> expected = ReadLog(dir, dir.file("whole.jsonl"), dir.file("whole"));
  ASSERT_EQ(expected.size(), 10u);
  expected.pop_back();  // the run's own record
  EXPECT_NE(expected[1].find("refused\tthe world " + dir.file("whole") + "/1abc.wrl would overwrite the output of " +
                             tree + "/a/1abc.pdb"),
            std::string::npos)
      << expected[1];

  std::vector<std::string> merged;
  // 1/3 holds the missing input, 2/3 the refused one.
  const std::pair<const char*, int> kShards[] = {{"3/3", 0}, {"1/3", 1}, {"2/3", 1}};
  for (const auto& [shard, status] : kShards) {
    const std::string log = dir.file(std::string("shard") + shard[0] + ".jsonl");
    EXPECT_EQ(run(dir.file("shards"), log, {"--shard", shard, "-j", "2"}).status, status) << shard;
    std::vector<std::string> records = ReadLog(dir, log);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().rfind(std::string("run\t9\t3\t") + shard + "\t", 0), 0u) << records.back();
    records.pop_back();
    merged.insert(merged.end(), records.begin(), records.end());
  }
  std::sort(merged.begin(), merged.end(), [](const std::string& a, const std::string& b) {
    return std::stoul(a.substr(0, a.find('\t'))) < std::stoul(b.substr(0, b.find('\t')));
  });
  // The records name their outputs by path: the same folder, the same text.
  for (std::string& record : merged) record = Replaced(record, dir.file("shards"), dir.file("whole"));
  EXPECT_EQ(merged, expected);
  EXPECT_EQ(Tree(dir.file("shards")), Tree(dir.file("whole")));
}

// A run ended by TERM, wherever it was, and started again with
// --skip-existing ends with the outputs of a run that was never stopped; the
// second run converts only what the first did not finish. An input changed
// since its outputs were written is converted again.
TEST(CliResume, ARunStoppedAndStartedAgainConvertsOnlyTheRest) {
  TempDir dir;
  std::vector<std::string> inputs;
  for (int i = 0; i < 10; ++i) {
    inputs.push_back(dir.file("in/" + std::to_string(i) + ".pdb"));
    fs::create_directories(dir.file("in"));
    testing_support::WriteTiledSample("big4999.pdb", 3, 5000, inputs.back());
  }
  const std::string out = dir.file("out"), whole = dir.file("whole");
  fs::create_directory(out);
  fs::create_directory(whole);
  std::vector<std::string> args = {"-q", "-j", "2"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = args;
    all.insert(all.end(), more.begin(), more.end());
    all.insert(all.end(), inputs.begin(), inputs.end());
    return all;
  };
  ASSERT_EQ(RunShell(Batch(with({"-o", whole}))).status, 0);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const std::vector<std::string> argv_text = with({"-o", out});
    std::vector<const char*> argv = {TESSALINE_BATCH};
    for (const std::string& arg : argv_text) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    execv(TESSALINE_BATCH, const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  // Stopped once something is written; if it ends first, the rest still holds.
  int status = 0;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!fs::exists(out + "/0.txt") && !(ended = waitpid(child, &status, WNOHANG) == child) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (!ended) {
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
  }
  ASSERT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == SIGTERM : WEXITSTATUS(status) == 0) << status;

  // What the stopped run left whole, an input at a time.
  std::vector<bool> done;
  std::size_t finished = 0;
  for (int i = 0; i < 10; ++i) {
    bool all = true;
    for (const char* suffix : {".wrl", ".htm", ".txt"}) all = all && fs::exists(out + "/" + std::to_string(i) + suffix);
    done.push_back(all);
    finished += all ? 1 : 0;
  }
  const Outcome again = RunShell(Batch(with({"-o", out, "--skip-existing", "--log", dir.file("again.jsonl")})));
  EXPECT_EQ(again.status, 0) << again.err;
  const std::vector<std::string> records = ReadLog(dir, dir.file("again.jsonl"), out);
  ASSERT_EQ(records.size(), 11u);
  for (int i = 0; i < 10; ++i)
    EXPECT_NE(records[i].find(done[i] ? "\tskipped\t-\t-\t\tvrml,html,text\t-\t-"
                                      : "\tconverted\t-\t-\t\tvrml,html,text\t"),
              std::string::npos)
        << records[i];
  EXPECT_EQ(records.back(), "run\t10\t10\t1/1\t" + std::to_string(10 - finished) + "\t" + std::to_string(finished) +
                                "\t0\t0\t0\t0\t1");
  EXPECT_EQ(Tree(out), Tree(whole));

  // An input newer than its outputs is converted; the rest are skipped.
  fs::last_write_time(inputs[4], fs::last_write_time(out + "/4.wrl") + std::chrono::hours(1));
  const Outcome third = RunShell(Batch(with({"-o", out, "--skip-existing", "--log", dir.file("third.jsonl")})));
  EXPECT_EQ(third.status, 0);
  EXPECT_EQ(third.err, "");
  const std::vector<std::string> thirdRecords = ReadLog(dir, dir.file("third.jsonl"), out);
  ASSERT_EQ(thirdRecords.size(), 11u);
  for (int i = 0; i < 10; ++i)
    EXPECT_NE(thirdRecords[i].find(i == 4 ? "\tconverted\t" : "\tskipped\t"), std::string::npos) << thirdRecords[i];
  const Outcome summary = RunShell(Batch({"--skip-existing", "-o", out, inputs[0], inputs[1]}));
  EXPECT_EQ(std::regex_replace(summary.err, std::regex("[0-9]+\\.[0-9]+ s"), "T s"),
            "tessaline-batch: 0 files converted, 2 skipped, 0 failed, T s\n");
  EXPECT_EQ(Tree(out), Tree(whole));
}

// Ids in a mirror laid out as the archive serves it: the mmCIF file first,
// then the PDB file; a file of the id's name wins; without a mirror an id is
// a file name as any other.
TEST(CliMirror, IdsAreFoundInTheMirrorsLayouts) {
  TempDir dir;
  const std::string mirror = dir.file("mirror");
  const std::string mmcif = mirror + "/structures/divided/mmCIF/", pdb = mirror + "/structures/divided/pdb/";
  auto pack = [&](const std::string& from, const std::string& to) {
    fs::create_directories(fs::path(to).parent_path());
    ASSERT_EQ(RunShell("gzip -n -c " + ShellQuote(from) + " > " + ShellQuote(to)).status, 0);
  };
  const std::string cif = testing_support::TestDataPath("archive/small02.cif");
  pack(SamplePath("pept.pdb"), pdb + "ab/pdb1abc.ent.gz");
  pack(cif, mmcif + "bc/1bcd.cif.gz");
  pack(cif, mmcif + "de/1def.cif.gz");
  pack(SamplePath("pept.pdb"), pdb + "de/pdb1def.ent.gz");
  const std::string work = dir.file("work");
  fs::create_directories(work);
  Copy("small02.pdb", work + "/7xyz");

  const std::string missing = "not in the mirror (looked for " + mmcif + "zz/9zzz.cif.gz and " + pdb +
                              "zz/pdb9zzz.ent.gz)";
  const struct {
    std::string environment;
    std::vector<std::string> args;
    std::string input;     // as the log names it
    std::string expected;  // status, reason
    std::string output;    // the world written, in work; "" for none
  } kCases[] = {
      {"", {"--mirror", mirror, "1ABC"}, pdb + "ab/pdb1abc.ent.gz", "converted\t-", "1abc.wrl"},
      {"", {"--mirror", mirror + "/", "pdb_00001bcd"}, mmcif + "bc/1bcd.cif.gz", "converted\t-", "1bcd.wrl"},
      {"", {"--mirror=" + mirror, "1def"}, mmcif + "de/1def.cif.gz", "converted\t-", "1def.wrl"},
      {"PDB_DIR=" + ShellQuote(mirror), {"PDB_00001ABC"}, pdb + "ab/pdb1abc.ent.gz", "converted\t-", "1abc.wrl"},
      {"", {"--mirror", mirror, "9zzz"}, "9zzz", "failed\t" + missing, ""},
      {"", {"--mirror", mirror, "7xyz"}, "7xyz", "converted\t-", "7wrl"},
      {"", {"1abc"}, "1abc", "failed\tcannot open: No such file or directory", ""},
      {"", {"--mirror", mirror, "pdb_10001abc"}, "pdb_10001abc", "failed\tcannot open: No such file or directory", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.args.back());
    for (const auto& entry : fs::directory_iterator(work))
      if (entry.path().filename() != "7xyz") fs::remove(entry.path());
    std::vector<std::string> args = {"-q", "--log", dir.file("log.jsonl")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = RunShell("cd " + ShellQuote(work) + " && env -u PDB_DIR " + c.environment + " " + Batch(args));
    const bool converted = c.expected.rfind("converted", 0) == 0;
    EXPECT_EQ(run.status, converted ? 0 : 1) << run.err;
    const std::vector<std::string> records = ReadLog(dir, dir.file("log.jsonl"), "", work);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].rfind("1\t" + Hex(c.input) + "\t" + c.expected + "\t", 0), 0u) << records[0];
    if (!converted) {
      EXPECT_EQ(run.err, "tessaline-batch: " + c.input + ": " + c.expected.substr(7) + "\n");
    }
    if (!c.output.empty()) {
      EXPECT_TRUE(fs::exists(work + "/" + c.output)) << c.output;
    }
  }
}

}  // namespace
#endif
