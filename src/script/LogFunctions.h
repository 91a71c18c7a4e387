// The script object "Log".
#pragma once

#include <v8.h>

namespace moxtrell {

struct LogFunctions {
  static void RegisterFunctions(v8::Local<v8::Object>& object);
};

}  // namespace moxtrell
