#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/input_list.h"
#include "conversion/interrupt_cleanup.h"
#include "cli/options.h"
#include "cli/run_log.h"
#include "cli/shown_text.h"
#include "conversion/platform.h"

namespace {

int UsageError(const std::string& problem) {
  std::cerr << cli::kProgramName << ": " << cli::Shown(problem) << '\n'
            << "Try '" << cli::kProgramName << " --help' for more information.\n";
  return 2;
}

// Prints text on standard output; a write that fails (a full disk, a closed
// pipe) is an error with its reason, never a silent success.
int PrintAndEnd(const std::string& text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  const bool flushed = std::fflush(stdout) == 0;
  if (written && flushed) return 0;
  const int error = errno;
  std::cerr << cli::kProgramName << ": cannot write to standard output: "
            << (error != 0 ? std::strerror(error) : "write error") << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const cli::ParsedCommand command = cli::ParseCommandLine(args);
  switch (command.action) {
    case cli::ParsedCommand::kHelp: return PrintAndEnd(cli::UsageText());
    case cli::ParsedCommand::kVersion: return PrintAndEnd(std::string(cli::kVersionLine) + "\n");
    case cli::ParsedCommand::kUsageError: return UsageError(command.error);
    case cli::ParsedCommand::kRun: break;
  }
  const tessaline::Status places = cli::CheckOutputPlaces(command.options);
  if (!places.ok()) return UsageError(places.reason());

  const tessaline::Status logPlace = cli::CheckLog(command.options);
  if (!logPlace.ok()) return UsageError(logPlace.reason());

  // Lists are read and ids looked up before anything is written.
  const cli::ExpandedInputs inputs = cli::ExpandInputs(command.options, cli::MirrorOf(command.options), stdin);
  if (!inputs.problem.empty()) return UsageError(inputs.problem);
  cli::RunLog log;
  if (!command.options.log.empty()) {
    const tessaline::Status opened = log.Open(command.options.log);
    if (!opened.ok()) return UsageError("--log: '" + command.options.log + "': " + opened.reason());
  }

  tessaline::InstallInterruptCleanup();
  return cli::RunBatch(command.options, inputs.inputs, log.open() ? &log : nullptr, std::cerr,
                       tessaline::StderrIsTerminal());
}
