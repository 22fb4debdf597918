#pragma once
#include <string>

// The few calls that differ between Windows and POSIX systems.
namespace cli {

// Whether the standard error stream goes to a terminal (for the progress line).
bool StderrIsTerminal();

// Creates path as a new empty file; fails when the name exists. Returns 0,
// or the errno value of the failure (EEXIST when the name is taken).
int CreateNewFile(const std::string& path);

}  // namespace cli
