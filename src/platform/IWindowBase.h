// The platform-neutral window interface that the game holds, and the one window it holds:
// the renderer, the mouse and the window's script functions reach the window through it.
#pragma once

#include <string>

namespace moxtrell {

namespace gfx {
class Surface;
}

class IWindowBase {
 public:
  virtual void Initialise() = 0;
  virtual void Show() = 0;
  virtual void SetSize(const int& width, const int& height) = 0;
  virtual void SetName(const std::string& name) = 0;
  virtual void ProcessMessages() = 0;
  virtual void OnClose() = 0;

  // The client area in pixels.
  virtual const int& width() const = 0;
  virtual const int& height() const = 0;
  // The graphics layer's view of the window, made on first use; the window owns it.
  virtual gfx::Surface* DrawingSurface() = 0;

 protected:
  ~IWindowBase() = default;
};

// The window the game holds: Game::set_window sets it; null before.
IWindowBase* HeldWindow();
void SetHeldWindow(IWindowBase* window);

}  // namespace moxtrell
