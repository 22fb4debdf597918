#include "conversion/interrupt_cleanup.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#elif defined(__APPLE__)
#include <pthread.h>
#else
#include <sys/syscall.h>
#include <unistd.h>
#endif


namespace tessaline {

namespace {

// The handler may only read plain data and lock-free atomics: a fixed table
// of names, each slot free, being filled by its job, named with its file
// being created, or watched.
enum SlotState : int { kFree, kFilling, kCreating, kWatched };
struct Slot {
  std::atomic<int> state{kFree};
  std::atomic<std::uint64_t> creator{0};  // the thread that fills the slot
  char path[4096];
};
Slot g_slots[kMaxJobs];
std::atomic<int> g_ending{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' states");

// The calling thread, by a call that a signal handler may make.
std::uint64_t ThisThread() {
#ifdef _WIN32
  return GetCurrentThreadId();
#elif defined(__APPLE__)
  std::uint64_t id = 0;
  pthread_threadid_np(nullptr, &id);
  return id;
#else
  return static_cast<std::uint64_t>(syscall(SYS_gettid));
#endif
}

// Until another job's creation under way has finished: a system call that
// ends soon. The bound only keeps two handlers on two threads, each waiting
// for the other's creation, from waiting for ever.
void AwaitCreation(const Slot& slot) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (slot.state.load() == kCreating && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
}

extern "C" void RemoveTemporariesAndEnd(int signal) {
  g_ending.store(1);
  // A job creating its file on another thread finishes the creation first.
  // When this handler interrupted that very job, the creation is over or
  // not begun (no creation is cut in two) and cannot resume before the
  // program ends: the name is removed whether or not the file came to exist.
  // Still open: Windows allows it because CreateNewFile shares them for
  // deletion.
  const std::uint64_t self = ThisThread();
  for (Slot& slot : g_slots) {
    if (slot.state.load() == kCreating && slot.creator.load() != self) AwaitCreation(slot);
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
    g_slots[k].creator.store(ThisThread());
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
