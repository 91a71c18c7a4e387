// The window as the graphics layer's drawing surface.
#pragma once

#include "gfx/Surface.h"

namespace moxtrell {

class Win32Window;

class Win32WindowSurface final : public gfx::Surface {
 public:
  // The window's surface, made on first use; the window owns it from then on and destroys it
  // right before its OpenGL context.
  static gfx::Surface* Of(Win32Window& window);

  explicit Win32WindowSurface(Win32Window& window) : window_(window) {}

  bool MakeCurrent() override;
  void SwapBuffers() override;
  bool SetSwapInterval(int interval) override;
  void DrawableSize(int& width, int& height) const override;
  bool SetFullscreen(bool fullscreen) override;

 private:
  Win32Window& window_;
};

}  // namespace moxtrell
