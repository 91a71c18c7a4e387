// Shapes the wrap files share: getters and setters of one member of the receiver, calls of one
// engine function, and the {x, y, z} and {r, g, b} results.
#pragma once

#include <cstdint>
#include <string>

#include <v8.h>

#include "js/JSWrapper.h"
#include "script/ScriptValues.h"

namespace moxtrell {

inline void ReturnResult(JSWrapper& wrapper, const bool& value) { wrapper.ReturnBoolean(value); }
inline void ReturnResult(JSWrapper& wrapper, const std::int32_t& value) { wrapper.ReturnNumber(value); }
inline void ReturnResult(JSWrapper& wrapper, const float& value) { wrapper.ReturnNumber(value); }
inline void ReturnResult(JSWrapper& wrapper, const std::string& value) { wrapper.ReturnValue(value); }

// A getter of one member: T names the receiver's class, which may be derived from the class
// that declares the member.
template <typename T, typename Class, typename Member>
void ReturnMember(const v8::FunctionCallbackInfo<v8::Value>& args, Member Class::*member) {
  JSWrapper wrapper(args);
  if (T* self = wrapper.Self<T>()) {
    ReturnResult(wrapper, self->*member);
  }
}

// A function that only calls one engine function of the receiver, without arguments.
template <typename T, typename Class>
void CallMember(const v8::FunctionCallbackInfo<v8::Value>& args, void (Class::*function)()) {
  JSWrapper wrapper(args);
  if (T* self = wrapper.Self<T>()) {
    (self->*function)();
  }
}

template <typename Member>
struct SetterDefault {
  using type = Member;
};

// A setter of one member from argument 0, once the receiver is a T and the arguments pass the
// check format.
template <typename T, typename Class, typename Member>
void SetMember(const v8::FunctionCallbackInfo<v8::Value>& args, const char* format, Member Class::*member,
               const typename SetterDefault<Member>::type& default_value) {
  JSWrapper wrapper(args);
  if (T* self = Receiver<T>(wrapper, format)) {
    self->*member = wrapper.GetValue<Member>(0, default_value);
  }
}

inline v8::Local<v8::Object> NewXYZ(const float& x, const float& y, const float& z) {
  return NewNumberObject({{"x", x}, {"y", y}, {"z", z}});
}

// As NewXYZ, with a zero component read as 0, never as -0.
inline v8::Local<v8::Object> NewUnsignedZeroXYZ(const float& x, const float& y, const float& z) {
  return NewXYZ(x + 0.0f, y + 0.0f, z + 0.0f);
}

inline v8::Local<v8::Object> NewRGB(const float& r, const float& g, const float& b) {
  return NewNumberObject({{"r", r}, {"g", g}, {"b", b}});
}

}  // namespace moxtrell
