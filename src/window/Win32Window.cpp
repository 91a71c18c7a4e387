// The engine's one window on SDL2.
//
// Win32 runs the window procedure synchronously from inside window creation and SetWindowPos;
// X11 delivers its events later. The effects the engine relies on are therefore made here by
// hand: the first size message at the end of Initialise (it is what first creates the render
// device, which fixes the device's place in the exit order) and the size message inside
// SetSize. SDL's later echo of a size the window already has is dropped.
#include "window/Win32Window.h"

#include <atomic>
#include <csignal>
#include <ctime>

#include <SDL.h>

#include "core/GameNotifications.h"
#include "core/Log.h"
#include "core/SharedPtr.h"
#include "d3d11/D3D11RenderDevice.h"
#include "gfx/Surface.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "js/ScriptGuard.h"
#include "window/VirtualKeys.h"
#include "window/Win32WindowSurface.h"

namespace moxtrell {

namespace {

// Set by SIGINT and SIGTERM, read by the message pump: a stop from the terminal takes the same
// path as the close button. The handler does nothing else but wake the script guard, which
// stops a script that does not return to the pump.
volatile std::sig_atomic_t g_quit_signal = 0;
bool g_signals_caught = false;
struct sigaction g_previous_int {};
struct sigaction g_previous_term {};
// When the first quit signal came, in nanoseconds of the monotonic clock; 0 before it.
std::atomic<long long> g_first_signal_at{0};

long long MonotonicNanoseconds() {
  timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec + 1;
}

extern "C" void OnQuitSignal(int signal) {
  const long long now = MonotonicNanoseconds();
  long long first = 0;
  if (!g_first_signal_at.compare_exchange_strong(first, now)) {
    // GNU timeout and many supervisors send SIGTERM to the game and then to its group at once:
    // within the grace that is the same quit. Past it the game has hung beyond what the
    // script guard stops, and the sender insists.
    if (now - first >= ScriptGuard::kQuitGraceSeconds * 1000000000LL) {
      struct sigaction fallback {};
      fallback.sa_handler = SIG_DFL;
      sigemptyset(&fallback.sa_mask);
      sigaction(signal, &fallback, nullptr);
      raise(signal);
    }
    return;
  }
  g_quit_signal = 1;
  ScriptGuard::NoteQuitSignal(signal);
}

void RestoreSignalHandlers() {
  if (!g_signals_caught) {
    return;
  }
  g_signals_caught = false;
  sigaction(SIGINT, &g_previous_int, nullptr);
  sigaction(SIGTERM, &g_previous_term, nullptr);
  g_first_signal_at = 0;
}

void LogSDLError(const std::string& call) {
  Log(LogSeverity::Error, "(" + call + ") " + SDL_GetError());
}

int MouseButtonOf(const Uint8& button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return static_cast<int>(MouseButton::Left);
    case SDL_BUTTON_RIGHT: return static_cast<int>(MouseButton::Right);
    case SDL_BUTTON_MIDDLE: return static_cast<int>(MouseButton::Middle);
    default: return -1;
  }
}

}  // namespace

Win32Window::Win32Window(const int& x, const int& y, const int& width, const int& height,
                         const std::string& name)
    : x_(x), y_(y), width_(width), height_(height), name_(name) {
  Initialise();
}

Win32Window::~Win32Window() {
  if (handle_ == nullptr) {
    Assert(kNullPointerMessage, "Win32Window::~Win32Window", 425);
  }
  RestoreSignalHandlers();
  AllocatedMemory::Destruct(surface_);
  surface_ = nullptr;
  SDL_GL_DeleteContext(gl_context_);
  SDL_SetWindowMouseGrab(handle_, SDL_FALSE);
  SDL_DestroyWindow(handle_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  Log(LogSeverity::Info, "Destroyed the window with name '" + name_ + "'");
}

void Win32Window::Initialise() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Win32's double-click box is 4 by 4 pixels around the first click.
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogSDLError("SDL_InitSubSystem");
    Assert("Unable to register window class!", "Win32Window::Initialise", 163);
  }

  // The renderer draws into textures of its own, so the window needs no depth buffer.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // With an alpha channel the window's framebuffer matches the swap chain's buffer, and the
  // renderer draws straight into it.
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  // The frame is not known before the window manager has framed the window, so creation
  // centres the client area; SetSize later centres the whole frame.
  int centred_x = 0;
  int centred_y = 0;
  CentredPosition(width_, height_, centred_x, centred_y);
  if (x_ == -1) x_ = centred_x;
  if (y_ == -1) y_ = centred_y;

  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  handle_ = SDL_CreateWindow(name_.c_str(), x_, y_, width_, height_, flags);
  if (handle_ == nullptr) {
    // A display without such a visual gets a window without alpha; the renderer copies.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    handle_ = SDL_CreateWindow(name_.c_str(), x_, y_, width_, height_, flags);
  }
  if (handle_ == nullptr) {
    LogSDLError("SDL_CreateWindow");
    Assert("Unable to create window!", "Win32Window::Initialise", 183);
  }
  gl_context_ = SDL_GL_CreateContext(handle_);
  if (gl_context_ == nullptr) {
    LogSDLError("SDL_GL_CreateContext");
    Assert("Unable to create an OpenGL 4.5 core context for the window!",
           "Win32Window::Initialise", __LINE__);
  }
  // Keys arrive as key events only, never through an input method.
  SDL_StopTextInput();
  CatchQuitSignals();

  int width = 0;
  int height = 0;
  SDL_GetWindowSize(handle_, &width, &height);
  OnSize(width, height);
}

void Win32Window::Show() {
  SDL_ShowWindow(handle_);
  SDL_RaiseWindow(handle_);
}

void Win32Window::SetSize(const int& width, const int& height) {
  if (width < kMinSize || width > kMaxSize || height < kMinSize || height > kMaxSize) {
    Log(LogSeverity::Error, "The window cannot be resized to " + std::to_string(width) + " x " +
                                std::to_string(height) + ", each side must lie between " +
                                std::to_string(kMinSize) + " and " + std::to_string(kMaxSize));
    return;
  }
  width_ = width;
  height_ = height;

  int before_width = 0;
  int before_height = 0;
  SDL_GetWindowSize(handle_, &before_width, &before_height);
  int x = 0;
  int y = 0;
  CentredPosition(width, height, x, y);
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  FrameBorders(top, left, bottom, right);
  SDL_SetWindowSize(handle_, width, height);
  SDL_SetWindowPosition(handle_, x + left, y + top);
  SDL_RaiseWindow(handle_);

  // SDL has waited for the window manager: the size it reports is the one the window got.
  int actual_width = 0;
  int actual_height = 0;
  SDL_GetWindowSize(handle_, &actual_width, &actual_height);
  if (actual_width != before_width || actual_height != before_height) {
    OnSize(actual_width, actual_height);
  }
  D3D11RenderDevice::Instance()->ResizeBuffers(width, height);
}

void Win32Window::CatchQuitSignals() {
  if (g_signals_caught) {
    return;
  }
  g_signals_caught = true;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // Both stay caught for the whole run: a second signal must not take the default action
  // while Game.Shutdown saves.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &g_previous_int);
  sigaction(SIGTERM, &action, &g_previous_term);
}

void Win32Window::SetName(const std::string& name) {
  SDL_SetWindowTitle(handle_, name.c_str());
  if (&name != &name_) {
    name_ = name;
  }
}

void Win32Window::ProcessMessages() {
  if (handle_ == nullptr) {
    return;
  }
  ApplyCursorClip();
  if (g_quit_signal != 0) {
    g_quit_signal = 0;
    OnClose();
  }
  // Only what has arrived by now is taken, so a flood of events cannot hold up the frame.
  SDL_PumpEvents();
  SDL_Event events[64];
  int count = 0;
  while ((count = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
    for (int i = 0; i < count; ++i) {
      WndProc(events[i]);
    }
  }
}

void Win32Window::OnClose() { NotifyGame(GameNotifications::Quit); }

void Win32Window::OnSize(const int& width, const int& height) {
  // A minimised window has no client area: the renderer and the mouse keep the last real size
  // rather than dividing by zero.
  if (width <= 0 || height <= 0) {
    return;
  }
  width_ = width;
  height_ = height;
  D3D11RenderDevice::Instance()->ResizeBuffers(width_, height_);
  Log(LogSeverity::Info, "The window was resized to " + std::to_string(width_) + " x " +
                             std::to_string(height_));
}

void Win32Window::WndProc(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (event.window.data1 != width_ || event.window.data2 != height_) {
            OnSize(event.window.data1, event.window.data2);
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          Log(LogSeverity::Info, "The window regained focus");
          ApplyCursorClip();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          Log(LogSeverity::Info, "The window lost focus");
          ApplyCursorClip();
          break;
        case SDL_WINDOWEVENT_CLOSE: OnClose(); break;
        default: break;
      }
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      const SDL_Keysym& key = event.key.keysym;
      const int virtual_key = VirtualKeyFromScancode(key.scancode, (key.mod & KMOD_NUM) != 0);
      if (virtual_key == 0 || IsSystemKey(virtual_key, down, (key.mod & KMOD_ALT) != 0)) {
        break;
      }
      KeyData data;
      data.type = down ? 0 : 1;
      data.key = virtual_key;
      Keyboard::Instance()->ReceiveEvent(data);
      break;
    }

    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: {
      MouseData data;
      if (event.type == SDL_MOUSEMOTION) {
        mouse_x_ = event.motion.x;
        mouse_y_ = event.motion.y;
        data.type = 5;
      } else if (event.type == SDL_MOUSEWHEEL) {
        mouse_x_ = event.wheel.mouseX;
        mouse_y_ = event.wheel.mouseY;
        float delta = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
        // A purely horizontal scroll is a message the window does not handle.
        if (delta == 0.0f) break;
        data.type = delta > 0.0f ? 3 : 2;
      } else {
        data.button = MouseButtonOf(event.button.button);
        if (data.button < 0) break;  // extra buttons are not handled
        mouse_x_ = event.button.x;
        mouse_y_ = event.button.y;
        // Win32 turns every second click of a quick series into a double click in place of
        // its button-down.
        const bool double_click = event.button.clicks >= 2 && event.button.clicks % 2 == 0;
        data.type = event.type == SDL_MOUSEBUTTONUP ? 1 : (double_click ? 4 : 0);
      }
      data.x = mouse_x_;
      data.y = mouse_y_;
      Mouse::Instance()->ReceiveEvent(data);
      break;
    }

    default: break;
  }
}

void Win32Window::ApplyCursorClip() {
  const bool clip = focused_ && clip_cursor_;
  if (clip == cursor_clipped_) {
    return;
  }
  SDL_SetWindowMouseGrab(handle_, clip ? SDL_TRUE : SDL_FALSE);
  cursor_clipped_ = clip;
}

void Win32Window::FrameBorders(int& top, int& left, int& bottom, int& right) const {
  top = left = bottom = right = 0;
  if (handle_ == nullptr || SDL_GetWindowBordersSize(handle_, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
}

void Win32Window::CentredPosition(const int& width, const int& height, int& x, int& y) const {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  FrameBorders(top, left, bottom, right);
  const int outer_width = width + left + right;
  const int outer_height = height + top + bottom;
  // The primary display, as the screen metrics give it; a window larger than the screen gets
  // a negative position and overhangs both edges equally.
  SDL_Rect screen{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &screen);
  x = screen.x + (screen.w - outer_width) / 2;
  y = screen.y + (screen.h - outer_height) / 2;
}

bool Win32Window::MakeCurrent() { return SDL_GL_MakeCurrent(handle_, gl_context_) == 0; }

void Win32Window::SwapBuffers() { SDL_GL_SwapWindow(handle_); }

bool Win32Window::SetSwapInterval(const int& interval) {
  return SDL_GL_SetSwapInterval(interval) == 0;
}

void Win32Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(handle_, &width, &height);
}

bool Win32Window::SetFullscreen(const bool& fullscreen) {
  return SDL_SetWindowFullscreen(handle_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

gfx::Surface* Win32Window::DrawingSurface() { return Win32WindowSurface::Of(*this); }

void Win32Window::set_surface(gfx::Surface* surface) {
  if (surface_ != surface) {
    AllocatedMemory::Destruct(surface_);
  }
  surface_ = surface;
}

}  // namespace moxtrell
