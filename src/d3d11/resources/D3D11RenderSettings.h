// The settings scripts change through "RenderSettings": vertical sync, the render resolution and
// invert-Y, plus the full-screen switch it forwards to the render device.
#pragma once

#include <v8.h>

#include "js/JSObject.h"
#include "math/Math.h"

namespace moxtrell {

class D3D11RenderSettings : public JSObject {
 public:
  static D3D11RenderSettings* Instance();

  bool& vsync() { return vsync_; }
  // The picture's size in the engine's own units (x the width, y the height), independent of
  // the window: cameras project with it and the letterbox keeps its aspect ratio.
  math::XMFLOAT2& resolution() { return resolution_; }
  // While false, every y a script gives or reads in world space is negated.
  bool& invert_y() { return invert_y_; }

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  static void JSSetVsync(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSVsync(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetResolution(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSResolution(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetInvertY(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSInvertY(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetFullscreen(const v8::FunctionCallbackInfo<v8::Value>& args);

  bool vsync_ = false;
  math::XMFLOAT2 resolution_{640.0f, 480.0f};
  bool invert_y_ = false;
};

// A world y as scripts give and read it: negated unless the render settings invert it.
inline float ScriptY(const float& y) { return D3D11RenderSettings::Instance()->invert_y() ? y : -y; }

}  // namespace moxtrell
