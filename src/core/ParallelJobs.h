// Running a number of independent jobs on the machine's cores, the calling thread among them.
// Header only, so that the libraries below the engine's (the graphics layer) use it too.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace moxtrell {

// How many jobs of the same size keep every core busy: the number of cores, at least one.
inline std::size_t CoreCount() { return std::max(1u, std::thread::hardware_concurrency()); }

// Calls job(0) .. job(count - 1), each once, on up to as many threads as the machine has cores
// and at most threads (the caller's thread works too), and returns when all have returned.
// Jobs run in no set order and at the same time: each must write only what no other job reads
// or writes. On one thread they run on the caller's, in order.
inline void RunJobs(std::size_t count, const std::function<void(std::size_t)>& job,
                    std::size_t threads = static_cast<std::size_t>(-1)) {
  if (count == 0) {
    return;
  }
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      job(i);
    }
  };
  threads = std::min({count, threads, CoreCount()});
  std::vector<std::thread> workers;
  workers.reserve(threads > 0 ? threads - 1 : 0);
  for (std::size_t t = 1; t < threads; ++t) {
    workers.emplace_back(work);
  }
  work();
  for (std::thread& worker : workers) {
    worker.join();
  }
}

}  // namespace moxtrell
