#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace cli {

// The number of jobs when none was asked for: one per core, within max.
inline unsigned DefaultJobs(unsigned max) {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 1u, max);
}

// Runs work(k) for k = 0 .. count-1 on up to jobs threads, taking the items
// in order, and hands each result to deliver(k, result) on the calling
// thread strictly in order of k. An item may wait for an earlier one (work
// for k sees only items below k as started), never for a later one. At most
// 2 * jobs results are held at once. With one job everything runs on the
// calling thread.
// A system that refuses more threads gets as many jobs as it started (none:
// everything runs on the calling thread).
template <class Result, class Work, class Deliver>
void RunInOrder(std::size_t count, unsigned jobs, Work work, Deliver deliver) {
  auto oneAtATime = [&] {
    for (std::size_t k = 0; k < count; ++k) {
      Result result = work(k);
      deliver(k, result);
    }
  };
  if (jobs <= 1 || count <= 1) return oneAtATime();
  const std::size_t threads = std::min<std::size_t>(jobs, count);
  const std::size_t window = 2 * threads;
  std::vector<std::optional<Result>> held(window);  // item k in held[k % window]
  std::mutex lock;
  std::condition_variable roomForMore;  // the window moved on
  std::condition_variable resultIn;     // a result was held
  std::size_t next = 0;                 // the next item to start
  std::size_t delivered = 0;            // items handed to deliver

  auto worker = [&] {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
      roomForMore.wait(guard, [&] { return next == count || next < delivered + window; });
      if (next == count) return;
      const std::size_t k = next++;
      guard.unlock();
      Result result = work(k);
      guard.lock();
      held[k % window].emplace(std::move(result));
      resultIn.notify_all();
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    try {
      pool.emplace_back(worker);
    } catch (const std::system_error&) {
      break;
    }
  }
  if (pool.empty()) return oneAtATime();

  for (std::size_t k = 0; k < count; ++k) {
    std::unique_lock<std::mutex> guard(lock);
    resultIn.wait(guard, [&] { return held[k % window].has_value(); });
    Result result = std::move(*held[k % window]);
    held[k % window].reset();
    ++delivered;
    roomForMore.notify_all();
    guard.unlock();
    deliver(k, result);
  }
  for (std::thread& thread : pool) thread.join();
}

}  // namespace cli
