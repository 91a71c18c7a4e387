// The runaway-script guard: the heap-limit callback, the quit-signal watcher thread, and the end
// of a stopped call.
#include "js/ScriptGuard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

namespace {

using Clock = std::chrono::steady_clock;

enum class StopReason { Memory, EngineMemory, Signal };

// Shared by the main thread, the watcher thread and the signal handler. The mutex guards every
// field the watcher reads; the signal handler touches only the pipe.
struct GuardState {
  v8::Isolate* isolate = nullptr;
  int depth = 0;  // main thread only
  size_t initial_heap_limit = 0;
  // What Grown objects hold, main thread only; the limit of it with the engine objects that
  // scripts made, as large as the heap limit.
  size_t grown_bytes = 0;
  size_t engine_limit = 0;
  // The engine objects count their own size only, not what they make beneath (a widget's
  // buffers in the graphics driver): each time the count has grown by another step, the C
  // heap itself is looked at, against what it held when the first script call began.
  size_t last_counted = 0;
  size_t counted_since_look = 0;
  size_t heap_at_first_call = 0;

  std::mutex mutex;
  std::condition_variable changed;
  bool closing = false;
  bool running = false;  // an outermost call runs
  uint64_t serial = 0;   // counts outermost calls
  Clock::time_point call_started;
  bool signalled = false;
  int signal = 0;
  Clock::time_point signalled_at;
  // The call a stop was asked for (0: none), and why; set once its interrupt has stopped it.
  uint64_t stop_serial = 0;
  StopReason reason = StopReason::Memory;
  bool stopped = false;
  std::string stack;
  std::string place;

  int pipe_read = -1;
  // Read by the signal handler, on whichever thread the signal lands.
  std::atomic<int> pipe_write{-1};
  // A quit signal that came before the watcher's pipe was made.
  std::atomic<int> early_signal{0};
  std::thread watcher;

  // A process that never shut V8 down (a test of its own, a fatal stop) leaves the watcher
  // blocked on its pipe; the exit must not wait for it.
  ~GuardState() {
    if (watcher.joinable()) {
      watcher.detach();
    }
  }
};

GuardState g_guard;

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    default: return "signal " + std::to_string(signal);
  }
}

// Runs on the main thread at a point where the script may be stopped: the place can be read
// there, which neither the heap callback (inside a collection) nor the watcher thread may do.
void StopInterrupt(v8::Isolate* isolate, void*) {
  {
    std::lock_guard<std::mutex> lock(g_guard.mutex);
    // Asked for a call that has ended since: this one is another.
    if (!g_guard.running || g_guard.stop_serial != g_guard.serial || g_guard.stopped) {
      return;
    }
  }
  JSStateWrapper* state = JSStateWrapper::Instance();
  std::string place = state->ScriptPlace();
  std::string stack = state->StackTrace(20);
  // The log ends the line itself.
  if (!stack.empty() && stack.back() == '\n') {
    stack.pop_back();
  }
  {
    std::lock_guard<std::mutex> lock(g_guard.mutex);
    g_guard.stopped = true;
    g_guard.place = place.empty() ? "an unknown place" : place;
    g_guard.stack = stack;
  }
  isolate->TerminateExecution();
}

// Asks for the running call to be stopped at its next point where it may be; nothing when no
// call runs or a stop was asked for this one already.
void AskStop(StopReason reason) {
  {
    std::lock_guard<std::mutex> lock(g_guard.mutex);
    if (!g_guard.running || g_guard.stop_serial == g_guard.serial) {
      return;
    }
    g_guard.stop_serial = g_guard.serial;
    g_guard.reason = reason;
  }
  g_guard.isolate->RequestInterrupt(StopInterrupt, nullptr);
}

void WriteToWatcher(int write_end, unsigned char byte) {
  if (write(write_end, &byte, 1) < 0) {
    // Nothing to do inside a handler; the message pump still sees the signal.
  }
}

// V8 asks before it would end the process for want of heap. The running call gets one step
// more (a quarter of the limit) to reach a point where it can be stopped.
size_t NearHeapLimit(void*, size_t current_limit, size_t initial_limit) {
  g_guard.initial_heap_limit = initial_limit;
  if (current_limit >= 2 * initial_limit) {
    // The steps given were not enough: a single allocation larger than any step.
    return current_limit;
  }
  AskStop(StopReason::Memory);
  // Outside a call the engine's own allocation must succeed too; the next call that allocates
  // is stopped.
  return current_limit + std::max<size_t>(initial_limit / 4, 1);
}

// After a quit signal, stops every call that runs longer than the grace time from the signal
// or from its own start, whichever is later: the endless loop, and then Shutdown or the last
// frame's callbacks should they hang too.
void WatchQuitSignal() {
  unsigned char byte = 0;
  while (true) {
    const ssize_t n = read(g_guard.pipe_read, &byte, 1);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0 || byte == 0) {
      return;
    }
    break;
  }
  std::unique_lock<std::mutex> lock(g_guard.mutex);
  g_guard.signalled = true;
  g_guard.signal = byte;
  g_guard.signalled_at = Clock::now();
  const auto grace = std::chrono::seconds(ScriptGuard::kQuitGraceSeconds);
  while (!g_guard.closing) {
    if (!g_guard.running || g_guard.stop_serial == g_guard.serial) {
      g_guard.changed.wait(lock);
      continue;
    }
    const uint64_t call = g_guard.serial;
    const Clock::time_point deadline = std::max(g_guard.call_started, g_guard.signalled_at) + grace;
    if (g_guard.changed.wait_until(lock, deadline, [call] {
          return g_guard.closing || !g_guard.running || g_guard.serial != call;
        })) {
      continue;
    }
    g_guard.stop_serial = call;
    g_guard.reason = StopReason::Signal;
    lock.unlock();
    // The one V8 call this thread makes, allowed from any thread.
    g_guard.isolate->RequestInterrupt(StopInterrupt, nullptr);
    lock.lock();
  }
}

}  // namespace

void ScriptGuard::Start(v8::Isolate* isolate) {
  g_guard.isolate = isolate;
  v8::HeapStatistics heap;
  isolate->GetHeapStatistics(&heap);
  g_guard.initial_heap_limit = heap.heap_size_limit();
  g_guard.engine_limit = heap.heap_size_limit();
  isolate->AddNearHeapLimitCallback(NearHeapLimit, nullptr);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    Log(LogSeverity::Warning, "Could not watch for quit signals: a script that never returns then needs SIGKILL");
    return;
  }
  // A full pipe must never block the signal handler.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  g_guard.pipe_read = fds[0];
  g_guard.pipe_write = fds[1];
  g_guard.watcher = std::thread(WatchQuitSignal);
  if (const int early = g_guard.early_signal.exchange(0)) {
    WriteToWatcher(fds[1], static_cast<unsigned char>(early));
  }
}

void ScriptGuard::Stop() {
  if (g_guard.isolate == nullptr) {
    return;
  }
  {
    std::lock_guard<std::mutex> lock(g_guard.mutex);
    g_guard.closing = true;
  }
  g_guard.changed.notify_all();
  if (g_guard.watcher.joinable()) {
    // Only a watcher past its read leaves the pipe full; the condition wakes that one.
    WriteToWatcher(g_guard.pipe_write, 0);
    g_guard.watcher.join();
    // The pipe stays open until the process ends: a signal handler may be writing to it right
    // now, and a closed descriptor could by then name another file.
  }
  g_guard.isolate->RemoveNearHeapLimitCallback(NearHeapLimit, 0);
  g_guard.isolate = nullptr;
}

void ScriptGuard::NoteQuitSignal(int signal) {
  const int byte = signal > 0 && signal < 256 ? signal : 255;
  int write_end = g_guard.pipe_write.load();
  if (write_end < 0) {
    g_guard.early_signal.store(byte);
    // Start may have made the pipe meanwhile, and looked before the store.
    write_end = g_guard.pipe_write.load();
    if (write_end < 0 || g_guard.early_signal.exchange(0) == 0) {
      return;
    }
  }
  const int saved = errno;
  WriteToWatcher(write_end, static_cast<unsigned char>(byte));
  errno = saved;
}

void ScriptGuard::CheckEngineMemory() {
  if (g_guard.isolate == nullptr || g_guard.engine_limit == 0) {
    return;
  }
  const size_t counted = g_guard.grown_bytes + AllocatedMemory::Instance().allocated();
  if (counted > g_guard.last_counted) {
    g_guard.counted_since_look += counted - g_guard.last_counted;
  }
  g_guard.last_counted = counted;
  bool over = counted > g_guard.engine_limit;
  if (!over && g_guard.counted_since_look >= g_guard.engine_limit / 64) {
    g_guard.counted_since_look = 0;
    const size_t heap = AllocatedMemory::HeapInUse();
    over = heap > g_guard.heap_at_first_call && heap - g_guard.heap_at_first_call > g_guard.engine_limit;
  }
  if (over) {
    AskStop(StopReason::EngineMemory);
  }
}

ScriptGuard::Grown::~Grown() { Set(0); }

bool ScriptGuard::Grown::Allows(size_t bytes) const {
  if (g_guard.isolate == nullptr || g_guard.engine_limit == 0 || bytes <= bytes_ ||
      g_guard.grown_bytes - bytes_ + bytes + AllocatedMemory::Instance().allocated() <= g_guard.engine_limit) {
    return true;
  }
  AskStop(StopReason::EngineMemory);
  return false;
}

void ScriptGuard::Grown::Set(size_t bytes) {
  if (bytes == bytes_) {
    return;
  }
  const int64_t change = static_cast<int64_t>(bytes) - static_cast<int64_t>(bytes_);
  g_guard.grown_bytes = g_guard.grown_bytes - bytes_ + bytes;
  bytes_ = bytes;
  if (g_guard.isolate == nullptr) {
    return;
  }
  // So that V8 collects what no script holds before it adds up.
  g_guard.isolate->AdjustAmountOfExternalAllocatedMemory(change);
  if (change > 0) {
    CheckEngineMemory();
  }
}

ScriptGuard::Call::Call() {
  if (g_guard.depth++ > 0 || g_guard.isolate == nullptr) {
    return;
  }
  if (g_guard.heap_at_first_call == 0) {
    g_guard.heap_at_first_call = AllocatedMemory::HeapInUse();
  }
  {
    std::lock_guard<std::mutex> lock(g_guard.mutex);
    g_guard.running = true;
    ++g_guard.serial;
    g_guard.call_started = Clock::now();
  }
  g_guard.changed.notify_all();
}

ScriptGuard::Call::~Call() {
  if (--g_guard.depth > 0 || g_guard.isolate == nullptr) {
    return;
  }
  bool stopped = false;
  StopReason reason = StopReason::Memory;
  std::string place;
  std::string stack;
  int signal = 0;
  {
    std::lock_guard<std::mutex> lock(g_guard.mutex);
    g_guard.running = false;
    stopped = g_guard.stopped;
    g_guard.stopped = false;
    reason = g_guard.reason;
    place.swap(g_guard.place);
    stack.swap(g_guard.stack);
    signal = g_guard.signal;
  }
  g_guard.changed.notify_all();
  if (!stopped) {
    return;
  }
  v8::Isolate* isolate = g_guard.isolate;
  isolate->CancelTerminateExecution();
  if (reason == StopReason::EngineMemory) {
    Log(LogSeverity::Error, "Stopped the script at " + place +
                                ": it was about to run out of memory (the engine objects that scripts made and grew "
                                "reached " +
                                std::to_string(g_guard.engine_limit / (1024 * 1024)) +
                                " MB, the size of the heap limit)" + stack);
    JSStateWrapper::Instance()->LowMemoryNotification();
  } else if (reason == StopReason::Memory) {
    const size_t limit = g_guard.initial_heap_limit;
    Log(LogSeverity::Error, "Stopped the script at " + place + ": it was about to run out of memory (the heap limit is " +
                                std::to_string(limit / (1024 * 1024)) + " MB)" + stack);
    JSStateWrapper::Instance()->LowMemoryNotification();
    // Back to the limit it had; when what the scripts still hold is more, V8 keeps the least
    // limit that holds it, and the next call that allocates is stopped again.
    isolate->RemoveNearHeapLimitCallback(NearHeapLimit, limit);
    isolate->AddNearHeapLimitCallback(NearHeapLimit, nullptr);
  } else {
    Log(LogSeverity::Error, "Stopped the script at " + place + ": it was still running " +
                                std::to_string(kQuitGraceSeconds) + " s after " + SignalName(signal) +
                                " asked the game to quit" + stack);
  }
}

}  // namespace moxtrell
