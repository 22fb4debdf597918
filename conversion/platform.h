#pragma once
#include <cstdio>
#include <string>

// The few calls that differ between Windows and POSIX systems.
namespace tessaline {

// Whether the standard error stream goes to a terminal (for the progress line).
bool StderrIsTerminal();

// Creates path as a new empty file and returns it open for binary writing;
// fails when the name exists. On failure returns null with error set to the
// errno value (EEXIST when the name is taken). Writing through this stream,
// rather than opening the name again, spares the file a truncation, which
// some file systems answer with a flush to disk when it is closed.
std::FILE* CreateNewFile(const std::string& path, int& error);

// Whether writing to path reaches a device or a pipe rather than a file that
// a rename could replace: a device or a FIFO, a name of the program's own
// streams (/dev/stdout, /dev/fd/N, anything under /proc) wherever they lead,
// and on Windows the reserved names (NUL, CON, COM1, ...) in any folder and
// with any extension, as NUL.wrl.
bool IsDeviceOrPipe(const std::string& path);

// Whether path itself, not what a link there leads to, is a device, a
// FIFO or a socket; on Windows also a reserved name (NUL.wrl).
bool IsSpecialFile(const std::string& path);

// Whether name (one path component) is short enough for the file system of
// folder ("" for the current one): 255 bytes on most, fewer on some.
bool NameFits(const std::string& folder, const std::string& name);

}  // namespace tessaline
