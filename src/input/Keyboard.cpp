// Keyboard state, fed by the window's key messages.
#include "input/Keyboard.h"

#include "core/SharedPtr.h"

namespace moxtrell {

Keyboard* Keyboard::Instance() {
  static SharedPtr<Keyboard> instance(AllocatedMemory::Construct<Keyboard>());
  return instance.get();
}

void Keyboard::Update() {}

void Keyboard::RegisterFunctions(v8::Local<v8::Object>& object) {}

}  // namespace moxtrell
