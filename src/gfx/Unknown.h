// Base of every object the graphics layer hands out: reference counted, freed by Release.
#pragma once

#include <cstdint>

namespace moxtrell::gfx {

// An object starts with one reference, owned by whoever created it. Whatever binds or
// views an object takes a reference of its own, so an object released while bound lives
// until it is unbound.
class Unknown {
 public:
  Unknown(const Unknown&) = delete;
  Unknown& operator=(const Unknown&) = delete;

  std::uint32_t AddRef() { return ++references_; }
  std::uint32_t Release();

 protected:
  Unknown() = default;
  virtual ~Unknown() = default;

 private:
  std::uint32_t references_ = 1;
};

// Takes a reference on the new object and drops the one on the old, in that order, so
// that assigning an object to itself is safe.
template <typename T>
void ReplaceReference(T*& slot, T* object) {
  if (slot == object) return;
  if (object != nullptr) object->AddRef();
  T* old = slot;
  slot = object;
  if (old != nullptr) old->Release();
}

template <typename T>
void ReleaseReference(T*& slot) {
  if (slot != nullptr) {
    T* old = slot;
    slot = nullptr;
    old->Release();
  }
}

}  // namespace moxtrell::gfx
