// The script functions of "RenderSettings", in registration order.
#include "d3d11/resources/D3D11RenderSettings.h"

#include <cmath>
#include <string>

#include "core/Log.h"
#include "d3d11/D3D11RenderDevice.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptValues.h"

namespace moxtrell {

// Registers the seven functions on a plain object. Each handler reads or writes the single
// Instance() rather than a receiver.
void D3D11RenderSettings::RegisterFunctions(v8::Local<v8::Object>& object) {
  static const JSFunctionRegister rows[] = {
      {"setVsync", JSSetVsync},
      {"vsync", JSVsync},
      {"setResolution", JSSetResolution},
      {"resolution", JSResolution},
      {"setInvertY", JSSetInvertY},
      {"invertY", JSInvertY},
      {"setFullscreen", JSSetFullscreen},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

namespace {

// Turns a flag into "1" or "0" for the log lines.
std::string Flag(const bool& value) { return std::to_string(static_cast<int>(value)); }

// "setVsync" and "setInvertY": a failed check warns and still stores false.
void SetFlag(const v8::FunctionCallbackInfo<v8::Value>& args, bool& flag, const char* name) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("B")) {
    Log(LogSeverity::Warning, "Unspecified value, defaulting to 'false'");
  }
  // After a failed check this reads the fallback, so for example setVsync() with no argument
  // stores false.
  flag = wrapper.GetValue<bool>(0, false);
  // Every call logs the new value at Info level, for example "Changed vertical sync to 1".
  Log(LogSeverity::Info, std::string("Changed ") + name + " to " + Flag(flag));
}

}  // namespace

void D3D11RenderSettings::JSSetVsync(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetFlag(args, Instance()->vsync_, "vertical sync");
}

void D3D11RenderSettings::JSVsync(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Needs no arguments and returns the stored flag.
  JSWrapper(args).ReturnBoolean(Instance()->vsync_);
}

void D3D11RenderSettings::JSSetResolution(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Without two numbers the call returns silently and the stored resolution stays.
  if (!wrapper.Check("NN")) {
    return;
  }
  // 640 and 480 are only used if a checked number cannot be read.
  const float width = wrapper.GetValue<float>(0, 640.0f);
  const float height = wrapper.GetValue<float>(1, 480.0f);
  math::XMFLOAT2& resolution = Instance()->resolution_;
  // Cameras divide by the resolution and the letterbox takes its aspect ratio: a size
  // without area would turn every matrix into NaN.
  if (!(std::isfinite(width) && std::isfinite(height) && width > 0.0f && height > 0.0f)) {
    // For example, setResolution(0, 480), a negative size or an infinity logs this warning and
    // leaves the old resolution in place.
    Log(LogSeverity::Warning, "Refused the resolution " + std::to_string(width) + "x" +
                                  std::to_string(height) + ", keeping " +
                                  std::to_string(resolution.x) + "x" + std::to_string(resolution.y));
    return;
  }
  // The resolution is stored before the resize, so the buffers are rebuilt after it changes.
  resolution = math::XMFLOAT2(width, height);
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  int window_width = 0;
  int window_height = 0;
  device->WindowSize(window_width, window_height);
  // The buffers are resized to the current window size read back from the device, not to the new
  // resolution.
  device->ResizeBuffers(window_width, window_height);
  Log(LogSeverity::Info,
      "Changed the resolution to " + std::to_string(width) + "x" + std::to_string(height));
}

void D3D11RenderSettings::JSResolution(const v8::FunctionCallbackInfo<v8::Value>& args) {
  const math::XMFLOAT2& resolution = Instance()->resolution_;
  // Returns an object with w and h taken from the stored resolution.
  JSWrapper(args).ReturnValue(NewNumberObject({{"w", resolution.x}, {"h", resolution.y}}));
}

void D3D11RenderSettings::JSSetInvertY(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetFlag(args, Instance()->invert_y_, "invert Y");
}

void D3D11RenderSettings::JSInvertY(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper(args).ReturnBoolean(Instance()->invert_y_);
}

void D3D11RenderSettings::JSSetFullscreen(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // There is no check: a missing argument means false. Each call is passed to the device and
  // logged.
  const bool fullscreen = wrapper.GetValue<bool>(0, false);
  D3D11RenderDevice::Instance()->SetFullscreen(fullscreen);
  Log(LogSeverity::Info, "Set fullscreen to " + Flag(fullscreen));
}

}  // namespace moxtrell
