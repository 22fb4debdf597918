#pragma once
#include <cstdio>
#include <string>

// The few calls that differ between Windows and POSIX systems.
namespace cli {

// Whether the standard error stream goes to a terminal (for the progress line).
bool StderrIsTerminal();

// Creates path as a new empty file and returns it open for binary writing;
// fails when the name exists. On failure returns null with error set to the
// errno value (EEXIST when the name is taken). Writing through this stream,
// rather than opening the name again, spares the file a truncation, which
// some file systems answer with a flush to disk when it is closed.
std::FILE* CreateNewFile(const std::string& path, int& error);

}  // namespace cli
