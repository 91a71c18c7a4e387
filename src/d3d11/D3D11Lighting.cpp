// The lighting system: the list of lights, the additive lighting pass and the object "Lighting".
#include "d3d11/D3D11Lighting.h"

#include <algorithm>

#include "core/Log.h"
#include "d3d11/D3D11BlendState.h"
#include "d3d11/D3D11ConstantBuffer.h"
#include "d3d11/D3D11Light.h"
#include "d3d11/D3D11RenderDevice.h"
#include "gfx/DeviceContext.h"
#include "d3d11/D3D11ScriptValues.h"
#include "d3d11/D3D11VertexBuffer.h"
#include "d3d11/D3D11Viewport.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"

namespace moxtrell {

using math::XMFLOAT4;

D3D11Lighting* D3D11Lighting::Instance() {
  static SharedPtr<D3D11Lighting> instance(AllocatedMemory::Construct<D3D11Lighting>());
  return instance.get();
}

D3D11Lighting::D3D11Lighting() : blend_state_(AllocatedMemory::Construct<D3D11BlendState>()) {
  blend_state_->CreateFromJSON("{\"SrcBlend\":\"One\",\"DestBlend\":\"One\"}");
  Log(LogSeverity::Success, "Succesfully initialised the Direct3D 11 lighting system");
}

D3D11Lighting::~D3D11Lighting() = default;

void D3D11Lighting::AddLight(D3D11Light* light) {
  if (std::find(lights_.begin(), lights_.end(), light) == lights_.end()) {
    lights_.push_back(light);
  }
}

void D3D11Lighting::RemoveLight(D3D11Light* light) {
  auto found = std::find(lights_.begin(), lights_.end(), light);
  if (found != lights_.end()) {
    lights_.erase(found);
  }
}

void D3D11Lighting::Draw(D3D11ConstantBuffer* constant_buffer, D3D11VertexBuffer* quad) {
  blend_state_->Set();
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  gfx::DeviceContext* context = device->context();
  const D3D11Viewport* window = device->window_viewport();
  gfx::Rect scissor;
  scissor.right = static_cast<std::int32_t>(window->width());
  scissor.bottom = static_cast<std::int32_t>(window->height());

  LightBuffer buffer;
  buffer.ambient = ambient_colour_;
  buffer.shadow = shadow_colour_;
  for (size_t i = 0; i < lights_.size(); ++i) {
    const LightAttributes& attributes = lights_[i]->attributes();
    if (!attributes.activated) {
      continue;
    }
    context->RSSetScissorRects(1, &scissor);
    buffer.light = attributes;
    constant_buffer->UpdateLight(buffer);
    quad->Draw();
  }
}

// Script functions.

void D3D11Lighting::RegisterFunctions(v8::Local<v8::Object>& object) {
  static const JSFunctionRegister rows[] = {
      {"setAmbientColour", JSSetAmbientColour},
      {"ambientColour", JSAmbientColour},
      {"setShadowColour", JSSetShadowColour},
      {"shadowColour", JSShadowColour},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, 4, object);
}

namespace {

// The alpha of both colours stays 1.
void SetColour(const v8::FunctionCallbackInfo<v8::Value>& args, XMFLOAT4& colour) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("NNN")) {
    return;
  }
  colour = XMFLOAT4(wrapper.GetValue<float>(0, 1.0f), wrapper.GetValue<float>(1, 1.0f),
                    wrapper.GetValue<float>(2, 1.0f), 1.0f);
}

void ReturnColour(const v8::FunctionCallbackInfo<v8::Value>& args, const XMFLOAT4& colour) {
  JSWrapper(args).ReturnValue(NewNumberObject({{"r", colour.x}, {"g", colour.y}, {"b", colour.z}}));
}

}  // namespace

void D3D11Lighting::JSSetAmbientColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetColour(args, Instance()->ambient_colour_);
}

void D3D11Lighting::JSAmbientColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnColour(args, Instance()->ambient_colour_);
}

void D3D11Lighting::JSSetShadowColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetColour(args, Instance()->shadow_colour_);
}

void D3D11Lighting::JSShadowColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnColour(args, Instance()->shadow_colour_);
}

}  // namespace moxtrell
