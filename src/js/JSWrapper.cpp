// Argument checks and conversions for native script functions.
#include "js/JSWrapper.h"

#include <cctype>
#include <cmath>

#include "core/Log.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

// Logged directly, not through TypeError, so the message appears even when a wrapper has error
// checks turned off.
void ReportForeignReceiver(const JSWrapper& wrapper) {
  Log(LogSeverity::Error,
      wrapper.CallName() + "Called on an object that this function does not belong to");
}

v8::Local<v8::Value> JSWrapper::Argument(const int& index) const {
  // A missing or negative index reads as undefined, the same value a script gets for an argument
  // it left out.
  if (index < 0 || index >= args_->Length()) {
    return v8::Undefined(args_->GetIsolate());
  }
  return (*args_)[index];
}

JSTypes JSWrapper::TypeOf(const v8::Local<v8::Value>& value) {
  // Functions and arrays are also objects, so they are tested before IsObject; null is not an
  // object in V8, so it reaches its own test.
  if (value->IsFunction()) return JSTypes::Function;
  if (value->IsArray()) return JSTypes::Array;
  if (value->IsObject()) return JSTypes::Object;
  if (value->IsNumber()) return JSTypes::Number;
  if (value->IsNull()) return JSTypes::Null;
  if (value->IsBoolean()) return JSTypes::Boolean;
  if (value->IsUndefined()) return JSTypes::Undefined;
  if (value->IsString()) return JSTypes::String;
  return JSTypes::Unknown;
}

std::string JSWrapper::TypeToString(const JSTypes& type) {
  switch (type) {
    case JSTypes::Void: return "void";
    case JSTypes::Number: return "number";
    case JSTypes::Boolean: return "boolean";
    case JSTypes::String: return "string";
    case JSTypes::Object: return "object";
    case JSTypes::Array: return "array";
    case JSTypes::Function: return "function";
    case JSTypes::Null: return "null";
    case JSTypes::Undefined: return "undefined";
    case JSTypes::Unknown: return "unknown";
  }
  return "unknown";
}

std::string JSWrapper::CallName() const {
  v8::Isolate* isolate = args_->GetIsolate();
  // V8 no longer hands the callee to a callback: the registration keeps each function's
  // name in its data.
  const std::string function = JSStateWrapper::FunctionName(*args_);
  // ToText of the receiver gives the left part, so a call reads like "(Receiver.move) ".
  return "(" + JSStateWrapper::ToText(isolate, args_->This()) + "." + function + ") ";
}

void JSWrapper::TypeError(const JSTypes& expected, const JSTypes& given, const int& index) {
  if (!error_checks_) {
    return;
  }
  // Arguments are numbered from 1 here, so index 0 is reported as "argument 1". The trailing
  // newline and tab are part of the logged message.
  Log(LogSeverity::Error, CallName() + "Expected '" + TypeToString(expected) + "', but got '" +
                              TypeToString(given) + "' for argument " +
                              std::to_string(index + 1) + "\n\t");
}

// Character i of format checks argument i, ignoring case. A 'v' accepts whatever follows. For
// example, "nS" needs a number first and a string second, and a call with only one argument fails
// on the second because the missing argument is undefined.
bool JSWrapper::Check(const char* format) {
  JSTypes expected = JSTypes::Void;
  for (size_t i = 0; format[i] != '\0'; ++i) {
    switch (std::tolower(static_cast<unsigned char>(format[i]))) {
      case 'n': expected = JSTypes::Number; break;
      case 'b': expected = JSTypes::Boolean; break;
      case 's': expected = JSTypes::String; break;
      case 'o': expected = JSTypes::Object; break;
      case 'a': expected = JSTypes::Array; break;
      case 'f': expected = JSTypes::Function; break;
      case 'v': return true;
      // An unknown character before any type letter ends the check successfully. After a type
      // letter, it checks its own argument against the previous type, so "n?" wants two numbers.
      default:
        if (expected == JSTypes::Void) {
          return true;
        }
        break;
    }
    const v8::Local<v8::Value> argument = Argument(static_cast<int>(i));
    // A number is never an object: the one test settles the common case.
    if (expected == JSTypes::Number && argument->IsNumber()) {
      continue;
    }
    const JSTypes given = TypeOf(argument);
    if (given != expected) {
      TypeError(expected, given, static_cast<int>(i));
      // Only the first failing argument is reported. With error checks off no message is logged,
      // but the check still fails.
      return false;
    }
  }
  return true;
}

template <>
double JSWrapper::GetValue<double>(const int& index, const double& default_value) {
  v8::Local<v8::Value> value = Argument(index);
  // Only a real number is read; a numeric string such as "3" gives the default.
  if (!value->IsNumber()) {
    return default_value;
  }
  return value.As<v8::Number>()->Value();
}

template <>
int JSWrapper::GetValue<int>(const int& index, const int& default_value) {
  v8::Local<v8::Value> value = Argument(index);
  if (!value->IsNumber()) {
    return default_value;
  }
  const double number = value.As<v8::Number>()->Value();
  // NaN and anything outside the int range give INT_MIN instead of being cast. For example, 3e9
  // gives -2147483648, while -2147483648.7 passes the test and truncates to -2147483648. In range,
  // 2.9 truncates to 2.
  if (std::isnan(number) || number >= 2147483648.0 || number <= -2147483649.0) {
    return -2147483647 - 1;
  }
  return static_cast<int>(number);
}

template <>
float JSWrapper::GetValue<float>(const int& index, const float& default_value) {
  v8::Local<v8::Value> value = Argument(index);
  if (!value->IsNumber()) {
    return default_value;
  }
  return static_cast<float>(value.As<v8::Number>()->Value());
}

template <>
bool JSWrapper::GetValue<bool>(const int& index, const bool& default_value) {
  v8::Local<v8::Value> value = Argument(index);
  // Only true or false count; a truthy 1 or "yes" gives the default.
  if (!value->IsBoolean()) {
    return default_value;
  }
  return value->IsTrue();
}

template <>
std::string JSWrapper::GetValue<std::string>(const int& index, const std::string& default_value) {
  v8::Local<v8::Value> value = Argument(index);
  // Only null and undefined give the default; any other value is converted, so 3 reads as "3".
  if (value->IsNull() || value->IsUndefined()) {
    return default_value;
  }
  v8::Isolate* isolate = args_->GetIsolate();
  // A toString that throws is caught here, so the call gets the default instead of a pending
  // script exception.
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::String> text;
  if (!value->ToString(isolate->GetCurrentContext()).ToLocal(&text)) {
    return default_value;
  }
  return JSStateWrapper::Utf8(isolate, text);
}

void JSWrapper::ReturnValue(const std::string& value) {
  args_->GetReturnValue().Set(JSStateWrapper::Instance()->NewString(value));
}

v8::Local<v8::Array> JSWrapper::CreateArray() {
  return v8::Array::New(JSStateWrapper::Instance()->isolate(), 0);
}

v8::Local<v8::Object> JSWrapper::CreateObject() {
  return v8::Object::New(JSStateWrapper::Instance()->isolate());
}

JSObject* JSWrapper::GetObject(v8::Local<v8::Value> value) {
  if (value.IsEmpty() || !value->IsObject()) {
    return nullptr;
  }
  v8::Local<v8::Object> object = value.As<v8::Object>();
  // Objects of the engine's constructors hold the pointer in their internal field as well,
  // which is read without a property lookup; anything else is looked up by its key.
  if (object->InternalFieldCount() > 0) {
    // Field 0 is read only when it holds an External. Any other content falls through to the
    // private-key lookup below.
    const v8::Local<v8::Value> field = object->GetInternalField(0);
    if (field->IsExternal()) {
      return static_cast<JSObject*>(field.As<v8::External>()->Value());
    }
  }
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Value> pointer;
  // An object without the key, or with something other than an External under it, is not an engine
  // object.
  if (!object->GetPrivate(state->context(), state->PointerKey()).ToLocal(&pointer) ||
      !pointer->IsExternal()) {
    return nullptr;
  }
  return static_cast<JSObject*>(pointer.As<v8::External>()->Value());
}

}  // namespace moxtrell
