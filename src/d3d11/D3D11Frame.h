// What the render device hands down for one camera and target pair of a frame: everything the
// target's passes, its queue, each element's draw, the materials and effects, the line batch and
// the lighting draw with, so that none of them reaches back up to the device for it.
#pragma once

#include <cstdint>

namespace moxtrell::gfx {
class DeviceContext;
}

namespace moxtrell {

class D3D11Camera;
class D3D11ConstantBuffer;
class D3D11DefaultResources;
class D3D11DefaultStates;
class D3D11RenderTarget;
class D3D11Viewport;

struct D3D11Frame {
  // Null for a pair without a camera: then only what needs none is drawn (interface elements,
  // lines and the post-processing).
  D3D11Camera* camera = nullptr;
  D3D11RenderTarget* target = nullptr;
  // The frame being drawn, counted from 1 by the device's Draw.
  std::uint64_t number = 0;
  D3D11ConstantBuffer* constant_buffer = nullptr;
  // The states, samplers and textures a pass or a material falls back on.
  const D3D11DefaultStates* states = nullptr;
  // The effects, the default material and the screen quad.
  D3D11DefaultResources* defaults = nullptr;
  gfx::DeviceContext* context = nullptr;
  // The whole window, which the lighting's scissor covers.
  const D3D11Viewport* window_viewport = nullptr;
};

}  // namespace moxtrell
