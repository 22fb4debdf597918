#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/interrupt_cleanup.h"
#include "cli/options.h"
#include "cli/platform.h"
#include "molecule/molecule.h"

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
  const std::string problem = cli::CheckOutputPlaces(command.options);
  if (!problem.empty()) return UsageError(problem);

  cli::InstallInterruptCleanup();
  // About 25 MB: one store for every input.
  auto molecule = std::make_unique<CMolecule>();
  return cli::RunBatch(*molecule, command.options, std::cerr, cli::StderrIsTerminal());
}
