// The lighting system: the list of lights and the additive lighting pass.
#include "d3d11/D3D11Lighting.h"

#include <algorithm>

#include "core/Log.h"
#include "d3d11/D3D11Frame.h"
#include "d3d11/D3D11Light.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "d3d11/resources/D3D11Viewport.h"
#include "gfx/DeviceContext.h"

namespace moxtrell {

D3D11Lighting* D3D11Lighting::Instance() {
  // One lighting system per process, built on the first call. Light constructors register through
  // here, so the first light can be what creates it.
  static SharedPtr<D3D11Lighting> instance(AllocatedMemory::Construct<D3D11Lighting>());
  return instance.get();
}

D3D11Lighting::D3D11Lighting() : blend_state_(AllocatedMemory::Construct<D3D11BlendState>()) {
  // SrcBlend One and DestBlend One make each light's quad add onto what the earlier lights wrote;
  // every other field keeps the blend state's defaults.
  blend_state_->CreateFromJSON("{\"SrcBlend\":\"One\",\"DestBlend\":\"One\"}");
  Log(LogSeverity::Success, "Succesfully initialised the Direct3D 11 lighting system");
}

D3D11Lighting::~D3D11Lighting() = default;

void D3D11Lighting::AddLight(D3D11Light* light) {
  // Duplicates are ignored, so a light appears at most once and RemoveLight's single erase removes
  // it fully.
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

LightBuffer D3D11Lighting::Shared() const {
  LightBuffer buffer;
  buffer.ambient = ambient_colour_;
  buffer.shadow = shadow_colour_;
  // y_sign is 1 when the render settings invert y, and -1 otherwise.
  buffer.y_sign = D3D11RenderSettings::Instance()->invert_y() ? 1.0f : -1.0f;
  return buffer;
}

void D3D11Lighting::SetComposition(const D3D11Frame& frame, const bool& lit) const {
  LightBuffer buffer = Shared();
  // A record with no light type and zero colour, so composition adds no light of its own.
  buffer.light.type = kNoLight;
  buffer.light.colour = math::XMFLOAT4(0.0f, 0.0f, 0.0f, 0.0f);
  if (!lit) {
    buffer.shadow = math::XMFLOAT4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  frame.constant_buffer->UpdateLight(buffer);
}

void D3D11Lighting::Draw(const D3D11Frame& frame, D3D11VertexBuffer* quad) {
  // Only the additive blend is bound here; the shader and other states are whatever the current
  // post-processing pass bound.
  blend_state_->Set();
  gfx::DeviceContext* context = frame.context;
  const D3D11Viewport* window = frame.window_viewport;
  gfx::Rect scissor;
  // The scissor's right and bottom edges are the window's width and height.
  scissor.right = static_cast<std::int32_t>(window->width());
  scissor.bottom = static_cast<std::int32_t>(window->height());

  LightBuffer buffer = Shared();
  for (size_t i = 0; i < lights_.size(); ++i) {
    const LightAttributes& attributes = lights_[i]->attributes();
    // A deactivated light stays in the list but draws nothing; with no activated light, neither
    // the scissor nor the constant buffer is touched.
    if (!attributes.activated) {
      continue;
    }
    context->RSSetScissorRects(1, &scissor);
    buffer.light = attributes;
    frame.constant_buffer->UpdateLight(buffer);
    // One full-window quad per activated light, each drawn after the record has been updated with
    // that light's attributes.
    quad->Draw();
  }
}

}  // namespace moxtrell
