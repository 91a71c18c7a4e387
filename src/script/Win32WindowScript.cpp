// The script object "Window": the game window's size, title and cursor clip. The functions act
// on the window the game holds, not on anything the script object holds.
#include "window/Win32Window.h"

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptValues.h"

namespace moxtrell {

void Win32Window::RegisterFunctions(v8::Local<v8::Object>& object) {
  // Registered on a plain object, not a prototype. The receiver is never consulted; each function
  // reaches the window through GameWindow.
  static const JSFunctionRegister rows[] = {
      {"setSize", JSSetSize},
      {"size", JSSize},
      {"setName", JSSetName},
      {"name", JSName},
      {"setCursorClip", JSSetCursorClip},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

namespace {

// Casts the held window to Win32Window; a null result stays null, and each function below tests
// for it.
Win32Window* GameWindow() { return static_cast<Win32Window*>(HeldWindow()); }

}  // namespace

void Win32Window::JSSetSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  Win32Window* window = GameWindow();
  // Check runs before the null test, so bad arguments are reported even without a window. SetSize
  // itself refuses any side outside kMinSize to kMaxSize, logging an error.
  if (!wrapper.Check("NN") || window == nullptr) {
    return;
  }
  window->SetSize(wrapper.GetValue<int>(0, 640), wrapper.GetValue<int>(1, 480));
}

void Win32Window::JSSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  Win32Window* window = GameWindow();
  if (window != nullptr) {
    // The stored size is returned, which OnSize keeps at the last non-zero client size, so a
    // minimised 800 by 600 window still answers {w: 800, h: 600}.
    wrapper.ReturnValue(NewNumberObject({{"w", window->width_}, {"h", window->height_}}));
  }
}

void Win32Window::JSSetName(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  Win32Window* window = GameWindow();
  if (!wrapper.Check("S") || window == nullptr) {
    return;
  }
  // The current name is the fallback, so an unreadable value rewrites the title unchanged.
  window->SetName(wrapper.GetValue<std::string>(0, window->name_));
}

void Win32Window::JSName(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  Win32Window* window = GameWindow();
  if (window != nullptr) {
    wrapper.ReturnValue(window->name_);
  }
}

void Win32Window::JSSetCursorClip(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  Win32Window* window = GameWindow();
  if (!wrapper.Check("B") || window == nullptr) {
    return;
  }
  // Only the flag is passed here. ApplyCursorClip grabs the mouse only while the window is also
  // focused, and it runs at each ProcessMessages and on each focus change.
  window->set_clip_cursor(wrapper.GetValue<bool>(0, false));
}

}  // namespace moxtrell
