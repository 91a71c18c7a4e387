// The script object "CVar": registering, reading and listing console variables.
#include "app/CVar.h"

#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptArguments.h"

namespace moxtrell {

void CVar::RegisterFunctions(v8::Local<v8::Object>& object) {
  // Maps each script-side name on the "CVar" object to its static handler.
  static const JSFunctionRegister rows[] = {
      {"register", JSRegister},
      {"exists", JSExists},
      {"get", JSGet},
      {"log", JSLog},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

namespace {

const char* const kNoNameMessage = "Could not retrieve CVar, no name was given";

}  // namespace

void CVar::JSRegister(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // With checks off, a signature that does not match is not reported, so the three forms can be
  // tried in turn.
  wrapper.set_error_checks(false);
  // The name is read before any signature is known; a first argument that is not a string gives
  // "undefined".
  const std::string name = wrapper.GetValue<std::string>(0, "undefined");
  Value* value = nullptr;
  // Each form is a string name plus a boolean, a string or a number, tried in that order.
  if (wrapper.Check("SB")) {
    value = AllocatedMemory::Construct<Boolean>(wrapper.GetValue<bool>(1, false));
  } else if (wrapper.Check("SS")) {
    value = AllocatedMemory::Construct<String>(wrapper.GetValue<std::string>(1, "undefined"));
  } else if (wrapper.Check("SN")) {
    value = AllocatedMemory::Construct<Number>(wrapper.GetValue<double>(1, 0.0));
  } else {
    // Turning checks back on and checking "SS" again reports the bad call against the string form
    // before the error is logged.
    wrapper.set_error_checks(true);
    wrapper.Check("SS");
    Log(LogSeverity::Error, "Could not register CVar!");
    return;
  }
  Instance()->Register(name, value);
}

void CVar::JSExists(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string name;
  // A result is returned only when a name was given; otherwise kNoNameMessage is the outcome.
  if (TextArgument(wrapper, name, kNoNameMessage)) {
    wrapper.ReturnBoolean(Instance()->Exists(name));
  }
}

void CVar::JSGet(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string name;
  if (!TextArgument(wrapper, name, kNoNameMessage)) {
    return;
  }
  bool found = false;
  Value* value = Instance()->Get(name, found);
  // An unknown name is logged only at Debug, and nothing is set as the return value, so the script
  // gets undefined.
  if (!found) {
    Log(LogSeverity::Debug, "Could not retrieve CVar, no cvar with name '" + name + "' exists");
    return;
  }
  // Any value that is neither boolean nor number is read as a String.
  if (value->IsBoolean()) {
    wrapper.ReturnBoolean(value->As<Boolean>()->value_);
  } else if (value->IsNumber()) {
    wrapper.ReturnNumber(value->As<Number>()->value_);
  } else {
    wrapper.ReturnValue(value->As<String>()->value_);
  }
}

void CVar::JSLog(const v8::FunctionCallbackInfo<v8::Value>&) { Instance()->LogVariables(); }

}  // namespace moxtrell
