// The script objects "MouseButton" and "MousePosition" (the enumerations) and "Mouse" (the
// buttons, the wheel and the cursor).
#include "input/Mouse.h"

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptArguments.h"
#include "script/ScriptValues.h"

namespace moxtrell {

void Mouse::RegisterFunctions(v8::Local<v8::Object>& object) {
  // The script values 0, 1 and 2 are the numbers that Button casts to MouseButton.
  RegisterEnumeration("MouseButton", {{"Left", 0}, {"Right", 1}, {"Middle", 2}});
  // The entries are not listed in numeric order: Screen is 0, so it is what JSPosition uses when
  // its argument is missing.
  RegisterEnumeration("MousePosition", {{"Absolute", 2}, {"Screen", 0}, {"Relative", 1}});

  static const JSFunctionRegister rows[] = {
      {"isDown", JSIsDown},
      {"isPressed", JSIsPressed},
      {"isReleased", JSIsReleased},
      {"isDoubleClicked", JSIsDoubleClicked},
      {"wheelDown", JSWheelDown},
      {"wheelUp", JSWheelUp},
      {"position", JSPosition},
      {"movement", JSMovement},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

namespace {

// The number is cast as given, so each MouseButton value reaches Mouse as the enumerator with that
// same underlying value.
MouseButton Button(const int& code) { return static_cast<MouseButton>(code); }

}  // namespace

void Mouse::JSIsDown(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // As with the keyboard, AnswerForCode supplies the code; the lambda turns it into a button
  // first.
  AnswerForCode(args, [](const int& code) { return Instance()->is_down(Button(code)); });
}

void Mouse::JSIsPressed(const v8::FunctionCallbackInfo<v8::Value>& args) {
  AnswerForCode(args, [](const int& code) { return Instance()->is_pressed(Button(code)); });
}

void Mouse::JSIsReleased(const v8::FunctionCallbackInfo<v8::Value>& args) {
  AnswerForCode(args, [](const int& code) { return Instance()->is_released(Button(code)); });
}

void Mouse::JSIsDoubleClicked(const v8::FunctionCallbackInfo<v8::Value>& args) {
  AnswerForCode(args, [](const int& code) { return Instance()->is_double_clicked(Button(code)); });
}

void Mouse::JSWheelDown(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // This returns the wheel_down_ flag as it is; no arguments are read.
  JSWrapper(args).ReturnBoolean(Instance()->wheel_down_);
}

void Mouse::JSWheelUp(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper(args).ReturnBoolean(Instance()->wheel_up_);
}

void Mouse::JSPosition(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Mouse is reached through Instance(), so only the argument is checked and there is no receiver
  // to look up.
  if (!wrapper.Check("N")) {
    return;
  }
  // The fallback 0 is MousePosition.Screen.
  const auto mode = static_cast<MousePosition>(wrapper.GetValue<int>(0, 0));
  const MousePoint point = Instance()->Position(mode);
  wrapper.ReturnValue(NewNumberObject({{"x", point.x}, {"y", point.y}}));
}

void Mouse::JSMovement(const v8::FunctionCallbackInfo<v8::Value>& args) {
  const Mouse* mouse = Instance();
  // The deltas are read as doubles before they are handed to NewNumberObject.
  const double dx = mouse->dx_;
  const double dy = mouse->dy_;
  // No argument is checked or read; the movement is returned as {x, y}.
  JSWrapper(args).ReturnValue(NewNumberObject({{"x", dx}, {"y", dy}}));
}

}  // namespace moxtrell
