// The shared workers: every job once per batch, whatever the thread counts, with batches
// started from jobs and from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "jobs/ParallelJobs.h"

namespace moxtrell {
namespace {

// Runs count jobs on at most threads and checks that each ran exactly once.
void ExpectEachOnce(const std::size_t& count, const std::size_t& threads) {
  std::vector<std::atomic<int>> runs(count);
  RunJobs(count, [&](std::size_t i) { runs[i]++; }, threads);
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(runs[i].load(), 1) << "job " << i << " of " << count << " on " << threads << " threads";
  }
}

TEST(ParallelJobs, EachJobRunsOnceForAnyCountAndThreads) {
  // Batches that take fewer workers than the last follow ones that take more, and back.
  const std::size_t cases[][2] = {{0, 8}, {1, 8}, {3, 1}, {7, 64}, {64, 2}, {1000, 64}, {5, 3}, {1000, 1}};
  for (int round = 0; round < 50; ++round) {
    for (const auto& c : cases) {
      ExpectEachOnce(c[0], c[1]);
    }
  }
}

TEST(ParallelJobs, BatchesFromJobsAndFromOtherThreadsRunOnTheirCallers) {
  std::atomic<int> inner{0};
  RunJobs(16, [&](std::size_t) { RunJobs(10, [&](std::size_t) { inner++; }); });
  EXPECT_EQ(inner.load(), 160);

  std::atomic<int> total{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([&] {
      for (int round = 0; round < 100; ++round) {
        RunJobs(20, [&](std::size_t) { total++; });
      }
    });
  }
  for (std::thread& caller : callers) {
    caller.join();
  }
  EXPECT_EQ(total.load(), 4 * 100 * 20);
}

}  // namespace
}  // namespace moxtrell
