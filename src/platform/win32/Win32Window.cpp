// The engine's one window.
#include "platform/win32/Win32Window.h"

#include "core/Game.h"

namespace moxtrell {

Win32Window::Win32Window(const int& x, const int& y, const int& width, const int& height,
                         const std::string& name)
    : x_(x), y_(y), width_(width), height_(height), name_(name) {
  // A virtual call made from a constructor runs Win32Window's own Initialise, even when the object
  // being built is a Window.
  Initialise();
}

Win32Window::~Win32Window() = default;

void Win32Window::Initialise() {}
void Win32Window::Show() {}
void Win32Window::SetSize(const int& width, const int& height) {
  // Only stores the numbers; width() and height() then return them.
  width_ = width;
  height_ = height;
}
void Win32Window::SetName(const std::string& name) { name_ = name; }
void Win32Window::ProcessMessages() {}
// Closing does not destroy the window here; it tells the game to quit.
void Win32Window::OnClose() { Game::Instance()->Notify(GameNotifications::Quit); }

// Registers no script functions on the object.
void Win32Window::RegisterFunctions(v8::Local<v8::Object>& object) {}

}  // namespace moxtrell
