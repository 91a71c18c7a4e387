// The SDL window on a real X display: its OpenGL context, size messages, and the window
// procedure fed with SDL events.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "app/CVar.h"
#include "app/Game.h"
#include "core/AllocatedMemory.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "window/Win32Window.h"

namespace moxtrell {
namespace {

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// One window serves every test: the system's GL driver keeps a little memory each time a
// context is made and the video system is shut down again.
class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("DISPLAY") == nullptr) {
      return;
    }
    CVar::Instance()->Register("src_directory", AllocatedMemory::Construct<CVar::String>("."));
    Game* game = Game::Instance();
    game->set_keyboard(Keyboard::Instance());
    game->set_mouse(Mouse::Instance());
    window_ = AllocatedMemory::Construct<Window>(-1, -1, 640, 480, "unit window");
    game->set_window(window_);
  }

  static void TearDownTestSuite() {
    AllocatedMemory::Destruct(window_);
    window_ = nullptr;
  }

  void SetUp() override {
    if (window_ == nullptr) {
      GTEST_SKIP() << "no X display";
    }
    window_->SetSize(640, 480);
    window_->ProcessMessages();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Keyboard::Instance()->Update();
    Mouse::Instance()->Update();
  }

  // Puts an event on SDL's queue and lets the window's pump take it.
  void Pump(SDL_Event event) {
    event.key.windowID = SDL_GetWindowID(window_->handle());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    window_->ProcessMessages();
  }

  void Key(Uint32 type, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    Pump(event);
  }

  void Button(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = type;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    Pump(event);
  }

  void Wheel(float y, Uint32 direction) {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = y;
    event.wheel.y = static_cast<Sint32>(y);
    event.wheel.direction = direction;
    Pump(event);
  }

  static Window* window_;
};

Window* WindowTest::window_ = nullptr;

TEST_F(WindowTest, OpenGLCoreContext) {
  ASSERT_NE(window_->handle(), nullptr);
  ASSERT_NE(window_->gl_context(), nullptr);
  ASSERT_TRUE(window_->MakeCurrent());
  using GetString = const unsigned char* (*)(unsigned int);
  using GetIntegerv = void (*)(unsigned int, int*);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  auto get_integer = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
  ASSERT_NE(get_string, nullptr);
  ASSERT_NE(get_integer, nullptr);
  int major = 0;
  int minor = 0;
  int profile = 0;
  get_integer(0x821B, &major);    // GL_MAJOR_VERSION
  get_integer(0x821C, &minor);    // GL_MINOR_VERSION
  get_integer(0x9126, &profile);  // GL_CONTEXT_PROFILE_MASK
  EXPECT_TRUE(major > 4 || (major == 4 && minor >= 5)) << get_string(0x1F02);
  EXPECT_EQ(profile & 1, 1) << "not a core profile";
  int double_buffered = 0;
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &double_buffered);
  EXPECT_EQ(double_buffered, 1);
  int width = 0;
  int height = 0;
  window_->DrawableSize(width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  window_->SwapBuffers();
}

TEST_F(WindowTest, SizeMessages) {
  ASSERT_EQ(window_->width(), 640);
  EXPECT_EQ(window_->height(), 480);
  testing::internal::CaptureStdout();
  // A minimised window has no client area: nothing is resized to it.
  window_->OnSize(0, 0);
  window_->OnSize(0, 300);
  EXPECT_EQ(window_->width(), 640);
  EXPECT_EQ(window_->height(), 480);
  window_->SetSize(0, 10);
  window_->SetSize(100, Win32Window::kMaxSize + 1);
  EXPECT_EQ(window_->width(), 640);
  window_->SetSize(700, 500);
  EXPECT_EQ(window_->width(), 700);
  EXPECT_EQ(window_->height(), 500);
  // SDL's own report of the new size is not a second size message.
  window_->ProcessMessages();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Count(out, "The window was resized to"), 1) << out;
  EXPECT_EQ(Count(out, "$ The window was resized to 700 x 500\n"), 1) << out;
  EXPECT_EQ(Count(out, "The window cannot be resized to 0 x 10"), 1) << out;
  EXPECT_EQ(Count(out, "The window cannot be resized to 100 x 16385"), 1) << out;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_->handle(), &width, &height);
  EXPECT_EQ(width, 700);
  EXPECT_EQ(height, 500);
}

TEST_F(WindowTest, KeyEvents) {
  Keyboard* keyboard = Keyboard::Instance();
  Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT);
  Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
  Key(SDL_KEYDOWN, SDL_SCANCODE_F10, KMOD_NONE);
  Key(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LALT);  // a system key: Alt is held
  Key(SDL_KEYDOWN, SDL_SCANCODE_KP_8, KMOD_NONE);
  Key(SDL_KEYDOWN, SDL_SCANCODE_KP_8, KMOD_NUM);
  Key(SDL_KEYDOWN, SDL_SCANCODE_POWER, KMOD_NONE);  // no virtual key
  keyboard->Update();
  EXPECT_TRUE(keyboard->is_pressed(16));
  EXPECT_FALSE(keyboard->is_down(18));
  EXPECT_FALSE(keyboard->is_down(121));
  EXPECT_FALSE(keyboard->is_down('Q'));
  EXPECT_TRUE(keyboard->is_pressed(38));   // Up, without Num Lock
  EXPECT_TRUE(keyboard->is_pressed(104));  // Numpad8
  EXPECT_EQ(keyboard->last_pressed(), 104);
  Key(SDL_KEYUP, SDL_SCANCODE_RSHIFT, KMOD_LALT);
  Key(SDL_KEYUP, SDL_SCANCODE_LALT, KMOD_NONE);
  keyboard->Update();
  EXPECT_TRUE(keyboard->is_released(16));
  EXPECT_FALSE(keyboard->is_down(16));
  EXPECT_EQ(keyboard->last_released(), 16);
}

TEST_F(WindowTest, MouseEvents) {
  Mouse* mouse = Mouse::Instance();
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 10, 20);
  mouse->Update();
  EXPECT_TRUE(mouse->is_pressed(MouseButton::Left));
  EXPECT_TRUE(mouse->is_released(MouseButton::Left));
  EXPECT_EQ(mouse->x(), 10);
  EXPECT_EQ(mouse->y(), 20);
  // The second click of a series is a double click; the third is a plain click again.
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 11, 21);
  mouse->Update();
  EXPECT_TRUE(mouse->is_double_clicked(MouseButton::Left));
  EXPECT_FALSE(mouse->is_pressed(MouseButton::Left));
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 11, 21);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 12, 22);
  mouse->Update();
  EXPECT_TRUE(mouse->is_pressed(MouseButton::Left));
  EXPECT_FALSE(mouse->is_double_clicked(MouseButton::Left));
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 12, 22);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 30, 40);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 50, 60);  // extra buttons are not handled
  mouse->Update();
  EXPECT_TRUE(mouse->is_pressed(MouseButton::Middle));
  EXPECT_EQ(mouse->x(), 30);
  Wheel(1.0f, SDL_MOUSEWHEEL_NORMAL);
  mouse->Update();
  EXPECT_TRUE(mouse->wheel_up());
  EXPECT_FALSE(mouse->wheel_down());
  Wheel(1.0f, SDL_MOUSEWHEEL_FLIPPED);
  mouse->Update();
  EXPECT_TRUE(mouse->wheel_down());
  Wheel(0.0f, SDL_MOUSEWHEEL_NORMAL);  // a horizontal scroll
  mouse->Update();
  EXPECT_FALSE(mouse->wheel_up() || mouse->wheel_down());
}

TEST_F(WindowTest, CloseRequestAndSignalsQuit) {
  testing::internal::CaptureStdout();
  SDL_Event event;
  std::memset(&event, 0, sizeof(event));
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  Pump(event);
  std::raise(SIGTERM);
  window_->ProcessMessages();
  window_->ProcessMessages();  // the signal is taken once
  // Within the grace of the first, as GNU timeout sends its second: the same quit, and the
  // process goes on to its shutdown.
  std::raise(SIGINT);
  std::raise(SIGTERM);
  window_->ProcessMessages();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Count(out, "$ Received quit message\n"), 2) << out;
  EXPECT_FALSE(Game::Instance()->started());
}

}  // namespace
}  // namespace moxtrell
