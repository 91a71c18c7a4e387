// The per-call helper of every native script function: argument checks, reads and results.
#pragma once

#include <cstddef>
#include <string>
#include <typeinfo>

#include <v8.h>

#include "js/JSObject.h"

namespace moxtrell {

enum class JSTypes : int {
  Void = 0,
  Number = 1,
  Boolean = 2,
  String = 3,
  Object = 4,
  Array = 5,
  Function = 6,
  Null = 7,
  Undefined = 8,
  Unknown = 9,
};

class JSWrapper {
 public:
  explicit JSWrapper(const v8::FunctionCallbackInfo<v8::Value>& args) : args_(&args) {}

  bool Check(const char* format);
  void set_error_checks(const bool& on) { error_checks_ = on; }

  template <typename T>
  T GetValue(const int& index, const T& default_value);

  v8::Local<v8::Value> Argument(const int& index) const;
  void ReturnValue(const std::string& value);
  void ReturnValue(const v8::Local<v8::Value>& value) { args_->GetReturnValue().Set(value); }
  void ReturnNumber(const double& value) { args_->GetReturnValue().Set(value); }
  void ReturnBoolean(const bool& value) { args_->GetReturnValue().Set(value); }

  static v8::Local<v8::Array> CreateArray();
  static v8::Local<v8::Object> CreateObject();

  static JSTypes TypeOf(const v8::Local<v8::Value>& value);
  static std::string TypeToString(const JSTypes& type);
  void TypeError(const JSTypes& expected, const JSTypes& given, const int& index);

  // The engine object behind a script object, or null when the object was not made by a
  // script constructor of T (or a class derived from it).
  template <typename T>
  static T* GetPointer(v8::Local<v8::Value> object);

  // The receiver's engine object; logs and gives null when the receiver is not a T, so a
  // method moved onto a foreign object never reaches engine memory.
  template <typename T>
  T* Self();

  // The engine object behind argument index, or null (without a message) when it is not a T.
  template <typename T>
  T* Object(const int& index) {
    return GetPointer<T>(Argument(index));
  }

  // "(" receiver "." function ") ": the prefix of every message about a script call.
  std::string CallName() const;
  const v8::FunctionCallbackInfo<v8::Value>& args() const { return *args_; }

 private:
  static JSObject* GetObject(v8::Local<v8::Value> object);

  const v8::FunctionCallbackInfo<v8::Value>* args_;
  bool error_checks_ = true;
};

template <>
double JSWrapper::GetValue<double>(const int& index, const double& default_value);
template <>
int JSWrapper::GetValue<int>(const int& index, const int& default_value);
template <>
float JSWrapper::GetValue<float>(const int& index, const float& default_value);
template <>
bool JSWrapper::GetValue<bool>(const int& index, const bool& default_value);
template <>
std::string JSWrapper::GetValue<std::string>(const int& index, const std::string& default_value);

template <typename T>
T* JSWrapper::GetPointer(v8::Local<v8::Value> object) {
  JSObject* base = GetObject(object);
  if (base == nullptr) {
    return nullptr;
  }
  // Scripts call one class's methods in long runs, and the way from the JSObject part to the
  // T part is the same for every object of one most-derived class: remember it for the class
  // seen last instead of searching the hierarchy on every call.
  static const std::type_info* last_class = nullptr;
  static std::ptrdiff_t last_offset = 0;
  const std::type_info* object_class = &typeid(*base);
  char* const bytes = reinterpret_cast<char*>(base);
  if (object_class == last_class) {
    return reinterpret_cast<T*>(bytes + last_offset);
  }
  T* cast = dynamic_cast<T*>(base);
  if (cast != nullptr) {
    last_class = object_class;
    last_offset = reinterpret_cast<char*>(cast) - bytes;
  }
  return cast;
}

// The receiver of a script function when it is a T and the arguments pass the check, null
// otherwise (after the message of whichever failed): the one check every wrap file uses.
template <typename T>
T* Receiver(JSWrapper& wrapper, const char* format) {
  T* self = wrapper.Self<T>();
  if (self == nullptr || !wrapper.Check(format)) {
    return nullptr;
  }
  return self;
}

template <typename T>
T* JSWrapper::Self() {
  T* self = GetPointer<T>(args_->This());
  if (self == nullptr) {
    void ReportForeignReceiver(const JSWrapper& wrapper);
    ReportForeignReceiver(*this);
  }
  return self;
}

}  // namespace moxtrell
