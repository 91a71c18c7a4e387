// A script light ("Light"): its record for the light constant buffer, listed in the lighting
// system for as long as it exists.
#pragma once

#include <v8.h>

#include "d3d11/resources/LightAttributes.h"
#include "js/JSObject.h"

namespace moxtrell {

class D3D11Light : public JSObject {
 public:
  // The script constructor: argument 0 is the light type (a point light when missing, after
  // the argument check's message).
  explicit D3D11Light(const v8::FunctionCallbackInfo<v8::Value>& args);
  explicit D3D11Light(const LightType& type);
  ~D3D11Light() override;

  LightAttributes& attributes() { return attributes_; }

  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  static void JSSetTranslation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSTranslateBy(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSTranslation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetDirection(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSDirection(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetColour(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSColour(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetSpotAngle(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSpotAngle(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetRadius(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRadius(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetActivated(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSActivated(const v8::FunctionCallbackInfo<v8::Value>& args);

  LightAttributes attributes_;
};

}  // namespace moxtrell
