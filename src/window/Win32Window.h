// The engine's one window, on SDL2: placement, size, title, focus, cursor clip, closing, the
// OpenGL context the renderer draws with, and the event pump that feeds keyboard and mouse.
#pragma once

#include <string>

#include "js/JSObject.h"
#include "platform/IWindowBase.h"

struct SDL_Window;
union SDL_Event;

namespace moxtrell {

namespace gfx {
class Surface;
}

class Win32Window : public IWindowBase, public JSObject {
 public:
  // Sizes a script may ask for; anything else would resize the window or the renderer to
  // nothing, or past what X11 and the renderer can hold.
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 16384;

  // x or y of -1 centres the window on the screen along that axis.
  Win32Window(const int& x, const int& y, const int& width, const int& height,
              const std::string& name);
  ~Win32Window() override;

  void Initialise() override;
  void Show() override;
  void SetSize(const int& width, const int& height) override;
  void SetName(const std::string& name) override;
  void ProcessMessages() override;
  void OnClose() override;

  // The size message: the client area is now width by height.
  void OnSize(const int& width, const int& height);

  const int& width() const override { return width_; }
  const int& height() const override { return height_; }
  gfx::Surface* DrawingSurface() override;
  const std::string& name() const { return name_; }
  SDL_Window* handle() const { return handle_; }
  const bool& focused() const { return focused_; }
  const bool& clip_cursor() const { return clip_cursor_; }
  void set_clip_cursor(const bool& clip) { clip_cursor_ = clip; }

  // The OpenGL 4.5 core context made with the window (double buffered, no depth buffer); it
  // is current on the main thread from creation on.
  void* gl_context() const { return gl_context_; }
  bool MakeCurrent();
  void SwapBuffers();
  // 0 presents at once, 1 waits for the vertical blank.
  bool SetSwapInterval(const int& interval);
  // The framebuffer's size in pixels.
  void DrawableSize(int& width, int& height) const;
  // Fullscreen on the window's display at the desktop's resolution, or back to a window.
  bool SetFullscreen(const bool& fullscreen);

  // The graphics layer's view of this window (see Win32WindowSurface.h). The window owns it
  // and destroys it right before the OpenGL context, which tells the layer the context is gone.
  gfx::Surface* surface() const { return surface_; }
  void set_surface(gfx::Surface* surface);

  // Ctrl+C and SIGTERM quit the game as the close button does, at the next message pump, so
  // Game.Shutdown runs. Start-up calls this first, before anything a signal could cut short;
  // the window calls it too and the last window's end puts the previous handlers back. Signals
  // that come within the script guard's grace of the first are that one quit; one that comes
  // later, the game having hung past it, ends the process as the signal would have.
  static void CatchQuitSignals();

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  // The window procedure: one SDL event, turned into what the Win32 message would do.
  void WndProc(const SDL_Event& event);
  void ApplyCursorClip();
  // Screen position of the outer rectangle that centres a client area of width by height.
  void CentredPosition(const int& width, const int& height, int& x, int& y) const;
  // Frame sizes around the client area, as the window manager reports them (0 without one).
  void FrameBorders(int& top, int& left, int& bottom, int& right) const;

  static void JSSetSize(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSize(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetName(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSName(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetCursorClip(const v8::FunctionCallbackInfo<v8::Value>& args);

  int x_;
  int y_;
  int width_;
  int height_;
  std::string name_;
  SDL_Window* handle_ = nullptr;
  void* gl_context_ = nullptr;
  bool focused_ = true;
  int mouse_x_ = 0;
  int mouse_y_ = 0;
  bool clip_cursor_ = false;
  // Whether SDL was last told to confine the cursor, so it is told only on a change.
  bool cursor_clipped_ = false;
  gfx::Surface* surface_ = nullptr;
};

class Window final : public Win32Window {
 public:
  using Win32Window::Win32Window;
};

}  // namespace moxtrell
