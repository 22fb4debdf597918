#include "cli/interrupt_cleanup.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace cli {

namespace {

// The handler may only read plain data: a fixed buffer and a flag.
char g_temporary[4096];
volatile std::sig_atomic_t g_watching = 0;

extern "C" void RemoveTemporaryAndEnd(int signal) {
  // Still open: Windows allows it because CreateNewFile shares it for deletion.
  if (g_watching) std::remove(g_temporary);
  // The signal is blocked while its handler runs: raised again with its
  // default action, it ends the program once the handler returns, and the
  // parent sees the signal's own status.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

#ifdef _WIN32
void CleanUpOn(int signal) { std::signal(signal, RemoveTemporaryAndEnd); }
#else
// A signal that the program inherited as ignored (nohup, a background job of
// a script) stays ignored: the caller asked for the run to outlive it.
void CleanUpOn(int signal) {
  struct sigaction old;
  if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction now;
  std::memset(&now, 0, sizeof now);
  now.sa_handler = RemoveTemporaryAndEnd;
  sigemptyset(&now.sa_mask);
  sigaction(signal, &now, nullptr);
}
#endif

}  // namespace

void InstallInterruptCleanup() {
  for (int signal : kCleanedUpSignals) CleanUpOn(signal);
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void WatchTemporary(const std::string& path) {
  g_watching = 0;
  if (path.size() >= sizeof g_temporary) return;
  std::memcpy(g_temporary, path.c_str(), path.size() + 1);
  g_watching = 1;
}

void ReleaseTemporary() { g_watching = 0; }

}  // namespace cli
