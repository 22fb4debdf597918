#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "conversion/interrupt_cleanup.h"
#include "conversion/settings.h"

namespace cli {

constexpr const char* kProgramName = "tessaline-batch";
constexpr const char* kVersionLine = "tessaline-batch 1.0.0.1";

// The most inputs converted at once (-j).
using tessaline::kMaxJobs;

// Everything the command line can set. The defaults are the dialog's.
struct BatchOptions : tessaline::ConversionSettings {
  std::string outDir;   // empty: each output beside its input
  std::string vrmlOut;  // empty: worlds named after their inputs
  bool quiet = false;
  bool recursive = false;  // a folder stands for the structure files under it
  unsigned jobs = 0;       // inputs converted at once; 0: one per core
  std::vector<std::string> inputs;
  // --files-from: each list's names stand where inputs[first] would come
  // next, so that lists and named inputs keep the command line's order.
  std::vector<std::pair<std::size_t, std::string>> lists;
  bool nullSeparated = false;  // the lists' names end in NUL rather than a newline
  std::string mirror;          // the archive's mirror for ids; empty: PDB_DIR
  std::uint64_t shard = 1;     // this run converts the inputs at positions shard modulo shards
  std::uint64_t shards = 1;
  bool skipExisting = false;
  std::string log;  // JSON Lines record of the run; "-" for standard output
};

struct ParsedCommand {
  enum Action { kRun, kHelp, kVersion, kUsageError };
  Action action = kRun;
  BatchOptions options;
  std::string error;  // one line naming the problem, for kUsageError
};

// Parses the arguments after the program name. Checks every value but
// touches no file; --help and --version end the parse where they stand.
ParsedCommand ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

// A whole number of bytes above zero, with an optional K, M, G or T (either
// case) for units of 1024; false for anything else or a value that does
// not fit.
bool ParseOutputSize(const std::string& text, std::uint64_t& size);

// "a number" in the classic locale, the whole text but for blanks around it,
// finite as a float.
bool ParseBondLength(const std::string& text, float& length);

// "K/N" in digits, 1 <= K <= N.
bool ParseShard(const std::string& text, std::uint64_t& shard, std::uint64_t& shards);

}  // namespace cli
