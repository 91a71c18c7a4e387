// The counting allocator: every engine object on the heap is made and destroyed here, so that
// the check at exit can report what was never released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace moxtrell {

class AllocatedMemory {
 public:
  static AllocatedMemory& Instance();

  template <typename T, typename... Args>
  static T* Construct(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    AllocatedMemory& memory = Instance();
    memory.IncrementAllocations();
    memory.AddAllocated(sizeof(T));
    memory.live_sizes_[MostDerived(object)] = sizeof(T);
    return object;
  }

  // Takes off the size counted for this object, also when it is destroyed through a base.
  template <typename T>
  static void Destruct(T* object) {
    if (object == nullptr) {
      return;
    }
    AllocatedMemory& memory = Instance();
    auto found = memory.live_sizes_.find(MostDerived(object));
    if (found != memory.live_sizes_.end()) {
      memory.DecrementAllocations();
      memory.SubtractAllocated(found->second);
      memory.live_sizes_.erase(found);
    }
    delete object;
  }

  void IncrementAllocations() { ++allocations_; }
  void DecrementAllocations() { --allocations_; }
  void AddAllocated(const size_t& size) { allocated_ += size; }
  void SubtractAllocated(const size_t& size) { allocated_ -= size; }

  void CheckForLeaks();
  // Hands the pages of freed heap blocks back to the system. The C library keeps a freed block
  // that sat between live ones resident for reuse; after a large structure is replaced by one
  // too big to reuse it, that would only add to the process's peak.
  static void ReturnFreedPages();
  // The bytes the C heap has handed out and not yet had back, whoever asked (the engine, the
  // graphics driver, the libraries); 0 where the C library cannot say. It walks the heap's
  // free lists: for an occasional look, not for every allocation.
  static size_t HeapInUse();

  uint32_t allocations() const { return allocations_; }
  size_t allocated() const { return allocated_; }

  ~AllocatedMemory();

 private:
  AllocatedMemory() = default;

  template <typename T>
  static const void* MostDerived(T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<const void*>(object);
    } else {
      return object;
    }
  }

  uint32_t allocations_ = 0;
  size_t allocated_ = 0;
  std::unordered_map<const void*, size_t> live_sizes_;
};

}  // namespace moxtrell
