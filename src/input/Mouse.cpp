// Mouse state, fed by the window's mouse messages.
#include "input/Mouse.h"

#include "core/SharedPtr.h"

namespace moxtrell {

Mouse* Mouse::Instance() {
  static SharedPtr<Mouse> instance(AllocatedMemory::Construct<Mouse>());
  return instance.get();
}

void Mouse::Update() {}

void Mouse::RegisterFunctions(v8::Local<v8::Object>& object) {}

}  // namespace moxtrell
