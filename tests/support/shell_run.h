// Runs programs as a user would from a POSIX shell: the tests of
// tessaline-batch and of the tools it works with (gzip, gemmi).
#pragma once
#include <string>
#include <vector>

namespace testing_support {

struct ShellOutcome {
  int status = -1;  // the exit status; -1 when a signal ended the shell
  std::string out;
  std::string err;
};

// text in single quotes, for sh.
std::string ShellQuote(const std::string& text);

// program and each of args quoted, separated by blanks.
std::string CommandLine(const std::string& program, const std::vector<std::string>& args);

// Runs command (which may be several commands, "ulimit -f 16; exec ...") in
// sh with no input, collecting what it writes on standard output and error.
ShellOutcome RunShell(const std::string& command);

}  // namespace testing_support
