// Non-owning references to content items that notice when an item is unloaded or deleted,
// without ever touching a deleted item.
#pragma once

#include <cstdint>

#include "content/Content.h"

namespace moxtrell {

// The content items that exist now, each under a serial that is never reused. The renderer's
// content classes enter themselves here when made and leave when destroyed.
class ContentLife {
 public:
  static std::uint64_t Born(const Content* item);
  static void Died(const Content* item);
  // The serial of the item living at this address, 0 when none does.
  static std::uint64_t Serial(const Content* item);
  // Grows with every death: a holder has to look again only after one.
  static std::uint64_t deaths();
};

// Holds an item until it is unloaded (no longer valid) or deleted; from then on it is empty
// for good, also when the same path is loaded again (holders take the new item only when
// their own file is read again).
template <typename T>
class ContentRef {
 public:
  ContentRef() = default;
  explicit ContentRef(T* item) { reset(item); }

  void reset(T* item = nullptr) {
    item_ = item;
    serial_ = item == nullptr ? 0 : ContentLife::Serial(item);
    deaths_ = ContentLife::deaths();
    if (serial_ == 0) {
      item_ = nullptr;
    }
  }

  // The item, or null once it is gone or invalid.
  T* get() {
    if (item_ == nullptr) {
      return nullptr;
    }
    if (deaths_ != ContentLife::deaths()) {
      deaths_ = ContentLife::deaths();
      if (ContentLife::Serial(item_) != serial_) {
        item_ = nullptr;
        return nullptr;
      }
    }
    if (!item_->is_valid()) {
      item_ = nullptr;
    }
    return item_;
  }

  bool empty() const { return item_ == nullptr; }

 private:
  T* item_ = nullptr;
  std::uint64_t serial_ = 0;
  std::uint64_t deaths_ = 0;
};

}  // namespace moxtrell
