// The engine's reference-counted owner. Single-threaded by design: the counts are plain integers.
#pragma once

#include "core/AllocatedMemory.h"
#include "core/Log.h"

namespace moxtrell {

inline constexpr const char* kNullPointerMessage = "Attempt to get a null pointer!";

template <typename T>
class RefCount {
 public:
  explicit RefCount(T* object) : count_(1) {
    if (object == nullptr) {
      Assert(kNullPointerMessage, "RefCount::RefCount(T*)", 30);
    }
    ptr_ = object;
  }

  int count_;
  T* ptr_ = nullptr;
};

template <typename T>
class SharedPtr {
 public:
  SharedPtr() = default;

  // The null checks of the constructor, get and -> carry fixed numbers (182, 311, 215), the
  // ones their fatal lines have always shown and that tools match; every other check carries
  // its own line.
  explicit SharedPtr(T* object) {
    if (object == nullptr) {
      Assert(kNullPointerMessage, "SharedPtr::SharedPtr(T*)", 182);
    }
    ptr_ = object;
    ref_ = new RefCount<T>(object);
  }

  SharedPtr(const SharedPtr& other) : ptr_(other.ptr_), ref_(other.ref_) {
    if (ref_ != nullptr) {
      ++ref_->count_;
    }
  }

  SharedPtr(SharedPtr&& other) noexcept : ptr_(other.ptr_), ref_(other.ref_) {
    other.ptr_ = nullptr;
    other.ref_ = nullptr;
  }

  SharedPtr& operator=(const SharedPtr& other) {
    // The other's count goes up first, so assigning a pointer to itself keeps the object.
    T* ptr = other.ptr_;
    RefCount<T>* ref = other.ref_;
    if (ref != nullptr) {
      ++ref->count_;
    }
    Release();
    ptr_ = ptr;
    ref_ = ref;
    return *this;
  }

  SharedPtr& operator=(SharedPtr&& other) noexcept {
    if (this == &other) {
      return *this;
    }
    T* ptr = other.ptr_;
    RefCount<T>* ref = other.ref_;
    other.ptr_ = nullptr;
    other.ref_ = nullptr;
    Release();
    ptr_ = ptr;
    ref_ = ref;
    return *this;
  }

  ~SharedPtr() { Release(); }

  T* get() const {
    if (ptr_ == nullptr) {
      Assert(kNullPointerMessage, "SharedPtr::get", 311);
    }
    return ptr_;
  }

  T* operator->() const {
    if (ptr_ == nullptr) {
      Assert(kNullPointerMessage, "SharedPtr::operator->", 215);
    }
    return ptr_;
  }

  // Non-asserting test, for holders that may legitimately be empty.
  bool empty() const { return ptr_ == nullptr; }
  int use_count() const { return ref_ == nullptr ? 0 : ref_->count_; }

  static void Destroy(RefCount<T>* block) {
    if (block->ptr_ == nullptr) {
      Assert(kNullPointerMessage, "SharedPtr::Destroy", 43);
    }
    AllocatedMemory::Destruct<T>(block->ptr_);
    delete block;
  }

 private:
  void Release() {
    if (ref_ == nullptr) {
      return;
    }
    RefCount<T>* block = ref_;
    ptr_ = nullptr;
    ref_ = nullptr;
    if (--block->count_ == 0) {
      Destroy(block);
    }
  }

  T* ptr_ = nullptr;
  RefCount<T>* ref_ = nullptr;
};

}  // namespace moxtrell
