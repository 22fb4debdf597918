#include "conversion/interrupt_cleanup.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>


namespace tessaline {

namespace {

// The handler may only read plain data and lock-free atomics: a fixed table
// of names, each slot free, being filled by its job, named with its file
// being created, or watched.
enum SlotState : int { kFree, kFilling, kCreating, kWatched };
struct Slot {
  std::atomic<int> state{kFree};
  char path[4096];
};
Slot g_slots[kMaxJobs];
std::atomic<int> g_ending{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' states");

extern "C" void RemoveTemporariesAndEnd(int signal) {
  g_ending.store(1);
  // A job creating its file finishes the creation first (a system call);
  // when this handler interrupted that very job, the wait ends by its bound
  // and the name is removed whether or not the file came to exist. Still
  // open: Windows allows it because CreateNewFile shares them for deletion.
  for (Slot& slot : g_slots) {
    for (long wait = 0; wait < 1000000 && slot.state.load() == kCreating; ++wait) std::this_thread::yield();
    const int state = slot.state.load();
    if (state == kWatched || state == kCreating) std::remove(slot.path);
  }
  // The signal is blocked while its handler runs: raised again with its
  // default action, it ends the program once the handler returns, and the
  // parent sees the signal's own status.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

#ifdef _WIN32
void CleanUpOn(int signal) { std::signal(signal, RemoveTemporariesAndEnd); }
#else
// A signal that the program inherited as ignored (nohup, a background job of
// a script) stays ignored: the caller asked for the run to outlive it.
void CleanUpOn(int signal) {
  struct sigaction old;
  if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction now;
  std::memset(&now, 0, sizeof now);
  now.sa_handler = RemoveTemporariesAndEnd;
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

int WatchTemporary(const std::string& path) {
  if (path.size() >= sizeof g_slots[0].path) return -1;
  for (int k = 0; k < static_cast<int>(kMaxJobs); ++k) {
    int expected = kFree;
    if (!g_slots[k].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(g_slots[k].path, path.c_str(), path.size() + 1);
    g_slots[k].state.store(kCreating);
    // Checked once the name is in place: a handler that set the flag after
    // this sees the slot and waits for the creation.
    if (g_ending.load()) {
      g_slots[k].state.store(kFree);
      return kEnding;
    }
    return k;
  }
  return -1;
}

void TemporaryCreated(int slot) {
  if (slot >= 0 && slot < static_cast<int>(kMaxJobs)) g_slots[slot].state.store(kWatched);
}

void ReleaseTemporary(int slot) {
  if (slot >= 0 && slot < static_cast<int>(kMaxJobs)) g_slots[slot].state.store(kFree);
}

}  // namespace tessaline
