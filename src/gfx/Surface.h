// The window's side of the graphics layer: the drawing surface that owns the OpenGL context.
#pragma once

namespace moxtrell::gfx {

class DeviceCore;

// The window implements this and hands it to device creation. It owns an OpenGL 4.5 core
// context (created current, on the main thread). The layer never includes the window's
// toolkit; it reaches the window only through these calls.
class Surface {
 public:
  Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  virtual ~Surface();

  virtual bool MakeCurrent() = 0;
  virtual void SwapBuffers() = 0;
  // 0 presents at once, 1 waits for the vertical blank.
  virtual bool SetSwapInterval(int interval) = 0;
  // Size of the window's framebuffer in pixels.
  virtual void DrawableSize(int& width, int& height) const = 0;
  virtual bool SetFullscreen(bool fullscreen) = 0;

  // The window calls this right before it deletes its OpenGL context. From then on no
  // object of the layer calls OpenGL; objects released later only free their memory.
  void ContextDestroyed();

 private:
  friend class DeviceCore;
  DeviceCore* core_ = nullptr;
};

}  // namespace moxtrell::gfx
