#include <iostream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/interrupt_cleanup.h"
#include "cli/options.h"
#include "cli/platform.h"

namespace {

int UsageError(const std::string& problem) {
  std::cerr << cli::kProgramName << ": " << problem << '\n'
            << "Try '" << cli::kProgramName << " --help' for more information.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const cli::ParsedCommand command = cli::ParseCommandLine(args);
  switch (command.action) {
    case cli::ParsedCommand::kHelp: std::cout << cli::UsageText(); return 0;
    case cli::ParsedCommand::kVersion: std::cout << cli::kVersionLine << '\n'; return 0;
    case cli::ParsedCommand::kUsageError: return UsageError(command.error);
    case cli::ParsedCommand::kRun: break;
  }
  const tessaline::Status places = cli::CheckOutputPlaces(command.options);
  if (!places.ok()) return UsageError(places.reason());

  cli::InstallInterruptCleanup();
  return cli::RunBatch(command.options, std::cerr, cli::StderrIsTerminal());
}
