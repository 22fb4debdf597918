#include "cli/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Items finish out of order (later ones are quicker) and every third waits
// for the one before it to finish: results still arrive in order, no more
// than two per job wait to be delivered, and no item waits for ever.
TEST(CliOrderedJobs, DeliversInOrderHoldingFewResults) {
  for (unsigned jobs : {1u, 2u, 5u}) {
    SCOPED_TRACE(jobs);
    constexpr std::size_t kCount = 120;
    std::vector<bool> finished(kCount, false);
    std::mutex lock;
    std::condition_variable changed;
    std::atomic<int> waiting{0};
    int mostWaiting = 0;
    std::vector<std::size_t> delivered;
    cli::RunInOrder<std::size_t>(
        kCount, jobs,
        [&](std::size_t k) {
          std::this_thread::sleep_for(std::chrono::microseconds(50 * ((kCount - k) % 7)));
          std::unique_lock<std::mutex> guard(lock);
          if (k % 3 == 0 && k > 0) changed.wait(guard, [&] { return finished[k - 1]; });
          finished[k] = true;
          changed.notify_all();
          ++waiting;
          return k * 10;
        },
        [&](std::size_t k, std::size_t result) {
          EXPECT_EQ(result, k * 10);
          mostWaiting = std::max(mostWaiting, waiting.load());
          --waiting;
          delivered.push_back(k);
        });
    ASSERT_EQ(delivered.size(), kCount);
    for (std::size_t k = 0; k < kCount; ++k) EXPECT_EQ(delivered[k], k);
    EXPECT_LE(mostWaiting, static_cast<int>(2 * jobs));
  }
}

}  // namespace
