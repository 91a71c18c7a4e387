// The script object "Game": quitting, the game time, the fixed step, rendering and collecting.
#include "app/Game.h"

#include "d3d11/D3D11Camera.h"
#include "d3d11/D3D11RenderTarget.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"

namespace moxtrell {

void Game::RegisterFunctions(v8::Local<v8::Object>& object) {
  // Maps each script-side name on the "Game" object to its static handler.
  static const JSFunctionRegister rows[] = {
      {"quit", JSQuit},
      {"time", JSTime},
      {"setTime", JSSetTime},
      {"fixedStep", JSFixedStep},
      {"setFixedStep", JSSetFixedStep},
      {"render", JSRender},
      {"cleanUp", JSCleanUp},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

void Game::JSQuit(const v8::FunctionCallbackInfo<v8::Value>&) { Instance()->Quit(); }

void Game::JSTime(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // The game time in seconds: Update adds each frame's delta while the loop runs.
  JSWrapper(args).ReturnNumber(Instance()->clock_.time);
}

void Game::JSSetTime(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  wrapper.Check("N");
  Instance()->clock_.time = wrapper.GetValue<double>(0, 0.0);
}

void Game::JSFixedStep(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper(args).ReturnNumber(Instance()->fixed_step_);
}

void Game::JSSetFixedStep(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  wrapper.Check("N");
  // This is the rate that FixedUpdate turns into a step of 1000 / value milliseconds: 50 gives 20
  // ms, and 0 stops fixed updates.
  Instance()->fixed_step_ = wrapper.GetValue<double>(0, 0.0);
}

void Game::JSRender(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  wrapper.Check("OO");
  // Argument 0 is the camera and argument 1 is the render target; Render checks both for null.
  Instance()->Render(wrapper.Object<D3D11Camera>(0), wrapper.Object<D3D11RenderTarget>(1));
}

void Game::JSCleanUp(const v8::FunctionCallbackInfo<v8::Value>&) {
  // Asks V8 to collect garbage at once, through its low-memory notification.
  JSStateWrapper::Instance()->LowMemoryNotification();
}

}  // namespace moxtrell
