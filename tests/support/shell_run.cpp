#include "support/shell_run.h"

#include <cstdlib>

#include "support/fixtures.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace testing_support {

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string CommandLine(const std::string& program, const std::vector<std::string>& args) {
  std::string command = ShellQuote(program);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  return command;
}

ShellOutcome RunShell(const std::string& command) {
  TempDir io;
  // The braces give every command of a list the same input and outputs.
  const int raw = std::system(("{ " + command + "\n} </dev/null >" + ShellQuote(io.file("out")) + " 2>" +
                               ShellQuote(io.file("err")))
                                  .c_str());
  ShellOutcome run;
#ifndef _WIN32
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#else
  run.status = raw;
#endif
  run.out = ReadFile(io.file("out"));
  run.err = ReadFile(io.file("err"));
  return run;
}

}  // namespace testing_support
