// The engine's one window.
#pragma once

#include <string>

#include "js/JSObject.h"
#include "platform/IWindowBase.h"

namespace moxtrell {

// IWindowBase's destructor is protected, so a window cannot be deleted through that interface.
class Win32Window : public IWindowBase, public JSObject {
 public:
  Win32Window(const int& x, const int& y, const int& width, const int& height,
              const std::string& name);
  ~Win32Window() override;

  void Initialise() override;
  void Show() override;
  void SetSize(const int& width, const int& height) override;
  void SetName(const std::string& name) override;
  void ProcessMessages() override;
  void OnClose() override;

  // These have the same signatures as IWindowBase's pure virtuals and override them. They return
  // references to members, which stay valid while the window lives.
  const int& width() const { return width_; }
  const int& height() const { return height_; }

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  // The position given at construction; none of the methods shown change it.
  int x_;
  int y_;
  int width_;
  int height_;
  std::string name_;
};

// Inherits every Win32Window constructor and adds nothing.
class Window final : public Win32Window {
 public:
  using Win32Window::Win32Window;
};

}  // namespace moxtrell
