// The allocator's counters and the leak check that runs as the very last engine code.
#include "core/AllocatedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/Log.h"

namespace moxtrell {

AllocatedMemory& AllocatedMemory::Instance() {
  static AllocatedMemory instance;
  return instance;
}

AllocatedMemory::~AllocatedMemory() {
  Log(LogSeverity::Info, "Checking for leaks");
  CheckForLeaks();
}

void AllocatedMemory::ReturnFreedPages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

size_t AllocatedMemory::HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#else
  return 0;
#endif
}

void AllocatedMemory::CheckForLeaks() {
  if (allocations_ == 0 && allocated_ == 0) {
    Log(LogSeverity::Success, "No memory leaks detected");
    Log(LogSeverity::Success, "Shutdown succesful");
    return;
  }
  // A fixed number, the one the leak line has always shown and that tools match.
  Assert("Detected a memory leak on the heap, allocations: " + std::to_string(allocations_) +
             ", allocated: " + std::to_string(allocated_) + " bytes",
         "AllocatedMemory::CheckForLeaks", 51);
}

}  // namespace moxtrell
