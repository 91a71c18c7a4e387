// An allocator for large buffers that start as zeros: the memory comes zeroed from calloc, so
// the pages nobody writes are never touched and cost no resident memory.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace moxtrell {

template <typename T>
class ZeroedAllocator {
 public:
  using value_type = T;

  ZeroedAllocator() = default;
  template <typename U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}

  T* allocate(std::size_t count) {
    void* memory = std::calloc(count, sizeof(T));
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t) { std::free(memory); }

  // Value-initialised elements are the zeros calloc already gave; writing them again would
  // touch every page.
  template <typename U>
  void construct(U*) {}
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const ZeroedAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const ZeroedAllocator<U>&) const { return false; }
};

}  // namespace moxtrell
