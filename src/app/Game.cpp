// One frame of the game loop, the fixed step, quitting and hot reload.
#include "app/Game.h"

#include "app/CVar.h"
#include "core/GameDirectory.h"
#include "core/SharedPtr.h"
#include "d3d11/D3D11RenderDevice.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "media/sound/SoundSystem.h"
#include "platform/IWindowBase.h"

namespace moxtrell {

Game* Game::Instance() {
  // Built on the first call and kept in a function-local static for the rest of the run.
  static SharedPtr<Game> instance(AllocatedMemory::Construct<Game>());
  return instance.get();
}

// Needs the "src_directory" CVar as a string, so ParseCommandLine must have run before the first
// Game::Instance().
Game::Game() {
  bool found = false;
  CVar::Value* value = CVar::Instance()->Get("src_directory", found);
  if (!found) {
    Assert("The 'src_directory' CVar could not be found!", "Game::Game", 50);
  }
  if (!value->IsString()) {
    Assert("The 'src_directory' CVar is corrupt or is not of a string type!", "Game::Game", 51);
  }
  src_directory_ = value->As<CVar::String>()->value_;
  GameDirectory::Set(src_directory_);
  // Quit and reload notifications from the floors below reach this instance through Notify.
  SetGameNotificationReceiver(
      [](const GameNotifications& notification, const ReloadedFile& file) { Instance()->Notify(notification, file); });
}

void Game::set_window(IWindowBase* window) {
  if (window == nullptr) Assert(kNullPointerMessage, "Game::set_window", 298);
  window_ = window;
  SetHeldWindow(window);
}

void Game::set_keyboard(Keyboard* keyboard) {
  if (keyboard == nullptr) Assert(kNullPointerMessage, "Game::set_keyboard", 305);
  keyboard_ = keyboard;
}

void Game::set_mouse(Mouse* mouse) {
  if (mouse == nullptr) Assert(kNullPointerMessage, "Game::set_mouse", 312);
  mouse_ = mouse;
}

void Game::render_device(D3D11RenderDevice* render_device) {
  if (render_device == nullptr) Assert(kNullPointerMessage, "Game::render_device", 319);
  render_device_ = render_device;
}

// set_window, set_keyboard, set_mouse and render_device must all have been called before this.
void Game::Initialise() {
  if (window_ == nullptr) Assert(kNullPointerMessage, "Game::Verify::Window", 66);
  if (keyboard_ == nullptr) Assert(kNullPointerMessage, "Game::Verify::Keyboard", 67);
  if (mouse_ == nullptr) Assert(kNullPointerMessage, "Game::Verify::Mouse", 68);
  if (render_device_ == nullptr) Assert(kNullPointerMessage, "Game::Verify::RenderDevice", 69);
  BindCallbacks(false);
}

void Game::BindCallbacks(const bool& reloading) {
  // The third argument is true on the first binding and, on a reload, only for callbacks that were
  // bound before.
  initialise_callback_.Set("Game", "Initialise", !reloading || initialise_callback_.valid());
  update_callback_.Set("Game", "Update", !reloading || update_callback_.valid());
  fixed_update_callback_.Set("Game", "FixedUpdate", !reloading || fixed_update_callback_.valid());
  draw_callback_.Set("Game", "Draw", !reloading || draw_callback_.valid());
  shutdown_callback_.Set("Game", "Shutdown", !reloading || shutdown_callback_.valid());
  on_reload_callback_.Set("Game", "OnReload", !reloading || on_reload_callback_.valid());
}

void Game::Start() {
  sound_system_ = SoundSystem::Instance();
  // Recorded before the call, so a start without Game.Initialise leaves initialised_ false for
  // Reload to act on.
  initialised_ = initialise_callback_.valid();
  initialise_callback_.Call();
}

int64_t Game::Now() {
  return GameClock::Now();
}

void Game::ResetTimer() { last_time_ = Now(); }

void Game::Update() {
  if (!clock_.started) {
    return;
  }
  sound_system_->Update();
  const int64_t now = Now();
  const int64_t ticks = now - last_time_;
  last_time_ = now;
  // Ticks are 100 ns: dividing by 10000 gives milliseconds and 0.001 gives seconds, so 166700
  // ticks become 16.67 ms and a delta of about 0.01667.
  clock_.delta_time = static_cast<double>(static_cast<float>(ticks) / 10000.0f * 0.001f);

  window_->ProcessMessages();
  keyboard_->Update();
  mouse_->Update();

  update_callback_.Call(clock_.delta_time);
  // Checked again because the script's Update may have called Game.quit, which clears started.
  if (clock_.started) {
    clock_.time += clock_.delta_time;
    FixedUpdate();
  }
  // Clear, then the script's draw, then Draw: the script queues its renders between the two device
  // calls.
  render_device_->Clear();
  draw_callback_.Call(clock_.delta_time);
  render_device_->Draw();
}

void Game::FixedUpdate() {
  // The accumulator is in milliseconds, while delta_time is in seconds.
  accumulated_time_ += clock_.delta_time * 1000.0;
  // fixed_step_ is a rate: the default 16.67 gives a step of about 59.99 ms, and 0 gives an
  // infinite step, so no fixed update runs.
  const double step = 1000.0 / fixed_step_;
  // Capped at two steps, and the loop needs more than one step, so a frame makes at most one fixed
  // call; at exactly 2 steps one call runs and one step is carried over.
  if (accumulated_time_ > 2.0 * step) {
    accumulated_time_ = 2.0 * step;
  }
  int index = 0;
  while (accumulated_time_ > step) {
    ++index;
    // The script gets the call's index, which starts at 1, and the step length in milliseconds.
    fixed_update_callback_.Call(static_cast<double>(index), step);
    accumulated_time_ -= step;
  }
}

void Game::Notify(const GameNotifications& notification, const ReloadedFile& file) {
  switch (notification) {
    case GameNotifications::Quit: Quit(); break;
    case GameNotifications::Reload: Reload(file); break;
  }
}

void Game::Quit() {
  Log(LogSeverity::Info, "Received quit message");
  // Guards against Shutdown re-entering through a nested Game.quit.
  if (!shutting_down_) {
    shutting_down_ = true;
    shutdown_callback_.Call();
    shutting_down_ = false;
  }
  // Clearing started ends the main loop in main after this frame.
  clock_.started = false;
}

void Game::Reload(const ReloadedFile& file) {
  // After a quit, reloads are ignored.
  if (!clock_.started) {
    return;
  }
  // Every reload binds the callbacks again, whatever kind of file changed: a script may have
  // replaced one of them since.
  BindCallbacks(true);
  if (start_failed_ && !initialised_ && initialise_callback_.valid()) {
    // The start never initialised the game; without it Update works on state never made.
    initialised_ = true;
    Log(LogSeverity::Info, "Calling Game.Initialise, which the failed start could not call");
    initialise_callback_.Call();
  }
  on_reload_callback_.Call(file.path);
}

void Game::Render(D3D11Camera* camera, D3D11RenderTarget* target) {
  if (!clock_.started) {
    return;
  }
  // A missing camera only warns; the render is still queued with a null camera.
  if (camera == nullptr) {
    Log(LogSeverity::Warning,
        "No camera was set from rendering, rendering non-ui elements will fail");
  }
  if (target == nullptr) {
    // Said here, while the script's call is on the stack, so that the line names the call's
    // place and a call made every frame is counted; drawn, the pair would only be skipped.
    Log(LogSeverity::Warning, "Attempted to render an invalid render target");
    return;
  }
  if (render_device_ != nullptr) {
    render_device_->QueueRender(camera, target);
  }
}

}  // namespace moxtrell
