// Keyboard state, fed by the window's key messages.
#pragma once

#include "js/JSObject.h"

namespace moxtrell {

class Keyboard : public JSObject {
 public:
  static Keyboard* Instance();
  void Update();
  static void RegisterFunctions(v8::Local<v8::Object>& object);
};

}  // namespace moxtrell
