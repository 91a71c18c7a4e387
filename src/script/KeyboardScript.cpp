// The script objects "Key" (the key codes by name) and "Keyboard" (the state of each key).
#include "input/Keyboard.h"

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptArguments.h"

namespace moxtrell {

void Keyboard::RegisterFunctions(v8::Local<v8::Object>& object) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Object> keys = JSWrapper::CreateObject();
  // Every code from 0 to kKeyCount - 1 gets a property named by KeyName, with the code as its
  // value.
  for (int code = 0; code < kKeyCount; ++code) {
    state->SetProperty(keys, KeyName(code), v8::Number::New(state->isolate(), code));
  }
  // Key is registered as its own global, apart from the object the functions go on.
  state->RegisterGlobal("Key", keys);

  static const JSFunctionRegister rows[] = {
      {"isPressed", JSIsPressed},
      {"isDown", JSIsDown},
      {"isReleased", JSIsReleased},
      {"lastPressed", JSLastPressed},
      {"lastReleased", JSLastReleased},
  };
  // The functions go on the object that was passed in, not on Key.
  state->RegisterFunctions(rows, object);
}

void Keyboard::JSIsPressed(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // AnswerForCode reads the key code and hands it to the lambda, which asks the Keyboard instance.
  AnswerForCode(args, [](const int& code) { return Instance()->is_pressed(code); });
}

void Keyboard::JSIsDown(const v8::FunctionCallbackInfo<v8::Value>& args) {
  AnswerForCode(args, [](const int& code) { return Instance()->is_down(code); });
}

void Keyboard::JSIsReleased(const v8::FunctionCallbackInfo<v8::Value>& args) {
  AnswerForCode(args, [](const int& code) { return Instance()->is_released(code); });
}

void Keyboard::JSLastPressed(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // The stored code is turned back into its KeyName, so the script gets a Key property name rather
  // than a number.
  JSWrapper(args).ReturnValue(KeyName(Instance()->last_pressed_));
}

void Keyboard::JSLastReleased(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper(args).ReturnValue(KeyName(Instance()->last_released_));
}

}  // namespace moxtrell
