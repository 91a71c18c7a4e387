// Base of every script-visible engine class, and the row type of the script function tables.
#pragma once

#include <string>

#include <v8.h>

namespace moxtrell {

class JSObject {
 public:
  JSObject() = default;
  JSObject(const JSObject&) = delete;
  JSObject& operator=(const JSObject&) = delete;
  virtual ~JSObject() = default;

  // Weak handle of the script object that owns this engine object; empty for objects the
  // engine makes itself.
  v8::Persistent<v8::Object> object_;
};

struct JSFunctionRegister {
  std::string name;
  v8::FunctionCallback callback;
};

}  // namespace moxtrell
