// Running a number of independent jobs on the machine's cores, the calling thread among them.
// Header only, so that the libraries below the engine's (the graphics layer) use it too.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace moxtrell {

// How many jobs of the same size keep every core busy: the number of cores, at least one.
// Asked once: the C library reads it from /sys at every call, and a small batch (a text's
// bounds) asks at every run.
inline std::size_t CoreCount() {
  static const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return cores;
}

// Workers started once and kept for the life of the process. Starting threads for every batch
// cost more than some batches' work: each new thread maps, guards and at its end gives back a
// stack, and takes a fresh heap whose pages fault in again.
class JobPool {
 public:
  // Never destroyed: the workers wait on it until the process ends.
  static JobPool& Shared() {
    static JobPool* const pool = new JobPool();
    return *pool;
  }

  void Run(const std::size_t& count, const std::function<void(std::size_t)>& job, std::size_t threads) {
    threads = std::min({count, threads, CoreCount()});
    // A batch started from a job, or while another thread's batch runs, runs on its caller.
    std::unique_lock<std::mutex> batch(batch_mutex_, std::defer_lock);
    if (threads <= 1 || in_batch_ || !batch.try_lock()) {
      for (std::size_t i = 0; i < count; ++i) {
        job(i);
      }
      return;
    }
    in_batch_ = true;
    StartWorkers(threads - 1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job_ = &job;
      count_ = count;
      next_ = 0;
      joining_ = threads - 1;
      working_ = 0;
      ++batch_number_;
    }
    wake_.notify_all();
    Work();
    // The batch is over once its jobs are taken and the workers that took part have returned.
    // A worker that has not woken yet (its core busy with another program) is not waited for:
    // it finds the batch closed and goes back to sleep.
    std::exception_ptr fault;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, [&] { return working_ == 0; });
      job_ = nullptr;
      fault = std::move(fault_);
      fault_ = nullptr;
    }
    in_batch_ = false;
    // A job's exception leaves only now, when no thread runs the job any more.
    if (fault) {
      std::rethrow_exception(fault);
    }
  }

 private:
  JobPool() = default;

  void StartWorkers(const std::size_t& wanted) {
    while (workers_.size() < wanted) {
      const std::size_t index = workers_.size();
      workers_.emplace_back([this, index] { Serve(index); });
      workers_.back().detach();
    }
  }

  // Worker index takes part in the batches that want more than index workers.
  void Serve(const std::size_t& index) {
    in_batch_ = true;
    std::size_t seen = 0;
    while (true) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [&] { return batch_number_ != seen && index < joining_; });
        seen = batch_number_;
        if (job_ == nullptr) {
          continue;
        }
        ++working_;
      }
      Work();
      bool last = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        last = --working_ == 0;
      }
      if (last) {
        done_.notify_one();
      }
    }
  }

  // A job that throws ends the handing out of the batch's jobs; the first exception is kept
  // for the caller, whichever thread it was thrown on.
  void Work() {
    for (std::size_t i = next_++; i < count_; i = next_++) {
      try {
        (*job_)(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fault_) {
          fault_ = std::current_exception();
        }
        next_ = count_;
      }
    }
  }

  // True on the workers, and on a caller while its batch runs.
  static inline thread_local bool in_batch_ = false;
  std::mutex batch_mutex_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t count_ = 0;
  std::atomic<std::size_t> next_{0};
  std::size_t joining_ = 0;
  // Workers inside the current batch's Work.
  std::size_t working_ = 0;
  // The first exception a job of the current batch threw.
  std::exception_ptr fault_;
  std::size_t batch_number_ = 0;
};

// Calls job(0) .. job(count - 1), each once, on up to as many threads as the machine has cores
// and at most threads (the caller's thread works too), and returns when all have returned.
// Jobs run in no set order and at the same time: each must write only what no other job reads
// or writes. On one thread they run on the caller's, in order. When a job throws, the jobs not
// yet started are not, and the first exception leaves RunJobs once the others have returned.
inline void RunJobs(std::size_t count, const std::function<void(std::size_t)>& job,
                    std::size_t threads = static_cast<std::size_t>(-1)) {
  if (count == 0) {
    return;
  }
  JobPool::Shared().Run(count, job, threads);
}

}  // namespace moxtrell
