#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "textio/size_tally.h"
#include "vrml/scene_options.h"

namespace cli {

constexpr const char* kProgramName = "tessaline-batch";
constexpr const char* kVersionLine = "tessaline-batch 1.0.0.1";

// The most inputs converted at once (-j): every job may hold a temporary
// file, and the interrupt cleanup watches this many.
constexpr unsigned kMaxJobs = 64;

// Everything the command line can set. The defaults are the dialog's.
struct BatchOptions {
  std::string outDir;   // empty: each output beside its input
  std::string vrmlOut;  // empty: worlds named after their inputs
  bool useConect = true;
  bool useMaxBondLength = false;
  float maxBondLength = 1.7f;
  tessaline::DisplayStyle style = tessaline::DisplayStyle::kBallAndStick;
  bool hideHydrogens = false;
  bool anchorAtoms = false;
  bool anchorBonds = false;
  bool linkToHtml = false;
  bool writeVrml = true;
  bool writeHtml = true;
  bool writeText = true;
  bool writeViewer = false;  // a web page with the world and the report
  bool quiet = false;
  // An output predicted above this many bytes is not written.
  std::uint64_t maxOutputSize = textio::kDefaultMaxOutputSize;
  bool recursive = false;  // a folder stands for the structure files under it
  unsigned jobs = 0;       // inputs converted at once; 0: one per core
  std::vector<std::string> inputs;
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

}  // namespace cli
