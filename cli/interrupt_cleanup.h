#pragma once
#include <string>

namespace cli {

// Interrupts (Ctrl-C, a termination request) remove the temporary being
// written before the program ends, so that no partial file stays behind.
// Also makes a file size limit show as a write error instead of ending the
// program. Call once at start.
void InstallInterruptCleanup();

// The temporary file now being written, removed on an interrupt.
void WatchTemporary(const std::string& path);
void ReleaseTemporary();

}  // namespace cli
