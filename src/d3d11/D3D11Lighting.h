// The lighting system ("Lighting"): every light that exists, the ambient and shadow colours, and
// the additive pass that adds one screen quad per activated light.
#pragma once

#include <vector>

#include <v8.h>

#include "core/SharedPtr.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "js/JSObject.h"
#include "math/Math.h"

namespace moxtrell {

class D3D11BlendState;
class D3D11Light;
class D3D11VertexBuffer;
struct D3D11Frame;

class D3D11Lighting : public JSObject {
 public:
  static D3D11Lighting* Instance();

  D3D11Lighting();
  ~D3D11Lighting() override;

  void AddLight(D3D11Light* light);
  void RemoveLight(D3D11Light* light);
  // The record a post-processing pass composes the target with: no light, and the shadow
  // colour only where the target is lit (black elsewhere).
  void SetComposition(const D3D11Frame& frame, const bool& lit) const;
  // Shades each activated light with whatever the current post-processing pass bound, scissored
  // to the frame's window.
  void Draw(const D3D11Frame& frame, D3D11VertexBuffer* quad);

  const std::vector<D3D11Light*>& lights() const { return lights_; }
  math::XMFLOAT4& ambient_colour() { return ambient_colour_; }
  math::XMFLOAT4& shadow_colour() { return shadow_colour_; }

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  static void JSSetAmbientColour(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSAmbientColour(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetShadowColour(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSShadowColour(const v8::FunctionCallbackInfo<v8::Value>& args);

  // The colours and the y sign every record of a frame shares.
  LightBuffer Shared() const;

  std::vector<D3D11Light*> lights_;
  math::XMFLOAT4 ambient_colour_{0.0f, 0.0f, 0.0f, 1.0f};
  math::XMFLOAT4 shadow_colour_{0.0f, 0.0f, 0.0f, 1.0f};
  SharedPtr<D3D11BlendState> blend_state_;
};

}  // namespace moxtrell
