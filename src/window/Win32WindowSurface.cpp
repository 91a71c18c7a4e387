// The window's OpenGL context handed to the graphics layer.
#include "window/Win32WindowSurface.h"

#include "core/AllocatedMemory.h"
#include "window/Win32Window.h"

namespace moxtrell {

// Whatever surface the window already holds is returned as it is, so repeated calls hand out one
// object; only the first call builds one and gives it to the window through set_surface.
gfx::Surface* Win32WindowSurface::Of(Win32Window& window) {
  if (window.surface() == nullptr) {
    window.set_surface(AllocatedMemory::Construct<Win32WindowSurface>(window));
  }
  return window.surface();
}

// Each of these forwards to the window, which holds the context; the surface keeps no state beyond
// its reference to the window.
bool Win32WindowSurface::MakeCurrent() { return window_.MakeCurrent(); }
void Win32WindowSurface::SwapBuffers() { window_.SwapBuffers(); }
bool Win32WindowSurface::SetSwapInterval(int interval) { return window_.SetSwapInterval(interval); }
void Win32WindowSurface::DrawableSize(int& width, int& height) const {
  window_.DrawableSize(width, height);
}
bool Win32WindowSurface::SetFullscreen(bool fullscreen) { return window_.SetFullscreen(fullscreen); }

}  // namespace moxtrell
