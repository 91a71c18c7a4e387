// The game loop's work: one frame of window, input, sound, script callbacks and drawing.
#pragma once

#include <cstdint>
#include <string>

#include "core/GameClock.h"
#include "core/GameNotifications.h"
#include "js/JSFunctionCallback.h"
#include "js/JSObject.h"

namespace moxtrell {

class IWindowBase;
class Keyboard;
class Mouse;
class SoundSystem;
class D3D11RenderDevice;
class D3D11Camera;
class D3D11RenderTarget;

class Game : public JSObject {
 public:
  static Game* Instance();

  Game();

  const std::string& src_directory() const { return src_directory_; }
  IWindowBase* window() const { return window_; }
  Keyboard* keyboard() const { return keyboard_; }
  Mouse* mouse() const { return mouse_; }
  D3D11RenderDevice* render_device_ptr() const { return render_device_; }
  double& delta_time() { return clock_.delta_time; }
  double& time() { return clock_.time; }
  bool& started() { return clock_.started; }

  void set_window(IWindowBase* window);
  void set_keyboard(Keyboard* keyboard);
  void set_mouse(Mouse* mouse);
  void render_device(D3D11RenderDevice* render_device);

  void Initialise();
  // main.js did not compile or threw at start: a reload that binds Game.Initialise then runs it.
  void set_start_failed(const bool& failed) { start_failed_ = failed; }
  void Start();
  void ResetTimer();
  void Update();
  void FixedUpdate();
  void Notify(const GameNotifications& notification, const ReloadedFile& file = ReloadedFile());
  void Quit();
  // A watched file was reloaded: a script may have given the game other callbacks, so they are
  // bound again; then the script's OnReload gets the file's path.
  void Reload(const ReloadedFile& file);
  void Render(D3D11Camera* camera, D3D11RenderTarget* target);

  // The system clock in 100-nanosecond ticks since 1970.
  static int64_t Now();

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  // A reload reports only the callbacks it unbinds: those missing before were reported then.
  void BindCallbacks(const bool& reloading);

  static void JSQuit(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSTime(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetTime(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSFixedStep(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetFixedStep(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRender(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSCleanUp(const v8::FunctionCallbackInfo<v8::Value>& args);

  std::string src_directory_;
  IWindowBase* window_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  Mouse* mouse_ = nullptr;
  SoundSystem* sound_system_ = nullptr;
  D3D11RenderDevice* render_device_ = nullptr;
  // Time, frame length and whether the loop runs, kept where the floors below can read them.
  GameClock& clock_ = GameClock::Instance();
  int64_t last_time_ = 0;
  double fixed_step_ = 16.67;
  double accumulated_time_ = 0.0;
  // Shutdown() may call Game.quit() again; that quit must not call Shutdown() once more.
  bool shutting_down_ = false;
  bool start_failed_ = false;
  // Game.Initialise runs once: at start, or after the reload that mends a failed start.
  bool initialised_ = false;

  JSFunctionCallback<> initialise_callback_;
  JSFunctionCallback<double> update_callback_;
  JSFunctionCallback<double, double> fixed_update_callback_;
  JSFunctionCallback<double> draw_callback_;
  JSFunctionCallback<> shutdown_callback_;
  JSFunctionCallback<const std::string&> on_reload_callback_;
};

}  // namespace moxtrell
