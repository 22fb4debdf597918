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
  if (g_watching) std::remove(g_temporary);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void InstallInterruptCleanup() {
  std::signal(SIGINT, RemoveTemporaryAndEnd);
  std::signal(SIGTERM, RemoveTemporaryAndEnd);
#ifdef SIGHUP
  std::signal(SIGHUP, RemoveTemporaryAndEnd);
#endif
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
