// The shared workers: every job once per batch, whatever the thread counts, with batches
// started from jobs and from several threads at once, and jobs that throw.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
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

// A job that throws ends its batch as any other batch ends: the exception waits until no job of
// the batch runs any more, then leaves RunJobs on the caller, wherever the job ran; and the
// caller's next batch is spread over the workers again.
TEST(ParallelJobs, AJobThatThrowsLeavesOnlyOnceTheBatchIsOver) {
  if (CoreCount() < 2) {
    GTEST_SKIP() << "on one core every batch runs on its caller";
  }
  const std::size_t count = 2 * CoreCount();
  const std::thread::id caller = std::this_thread::get_id();
  for (const bool on_caller : {true, false}) {
    SCOPED_TRACE(on_caller ? "thrown on the caller" : "thrown on a worker");
    std::mutex mutex;
    std::condition_variable changed;
    bool thrown = false;
    bool left = false;
    bool ran_after_leaving = false;
    const std::function<void(std::size_t)> job = [&](std::size_t) {
      const bool here = std::this_thread::get_id() == caller;
      std::unique_lock<std::mutex> lock(mutex);
      if (here == on_caller && !thrown) {
        thrown = true;
        changed.notify_all();
        throw std::runtime_error("the job failed");
      }
      if (here) {
        // The caller's jobs wait for the throw, so that a worker takes one too.
        changed.wait(lock, [&] { return thrown; });
        return;
      }
      // A worker's job goes on for a while, long enough to see a caller that left the batch at
      // once; a caller that waits for the batch is never seen.
      changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return left; });
      ran_after_leaving = ran_after_leaving || left;
    };
    try {
      RunJobs(count, job);
      ADD_FAILURE() << "RunJobs returned";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "the job failed");
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      left = true;
    }
    changed.notify_all();

    bool worker_ran = false;
    bool gave_up = false;
    RunJobs(count, [&](std::size_t) {
      std::unique_lock<std::mutex> lock(mutex);
      if (std::this_thread::get_id() != caller) {
        worker_ran = true;
        changed.notify_all();
        return;
      }
      // Bounded only so that a batch run on the caller alone fails instead of hanging.
      if (!gave_up && !changed.wait_for(lock, std::chrono::seconds(60), [&] { return worker_ran; })) {
        gave_up = true;
      }
    });
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_FALSE(ran_after_leaving);
    EXPECT_TRUE(worker_ran);
  }
}

}  // namespace
}  // namespace moxtrell
