// The lighting system: the list of lights and the additive lighting pass.
#include "d3d11/D3D11Lighting.h"

#include <algorithm>

#include "core/Log.h"
#include "d3d11/D3D11Light.h"
#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "d3d11/resources/D3D11Viewport.h"
#include "gfx/DeviceContext.h"

namespace moxtrell {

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

}  // namespace moxtrell
