// Mouse state, fed by the window's mouse messages.
#pragma once

#include "js/JSObject.h"

namespace moxtrell {

class Mouse : public JSObject {
 public:
  static Mouse* Instance();
  void Update();
  static void RegisterFunctions(v8::Local<v8::Object>& object);
};

}  // namespace moxtrell
