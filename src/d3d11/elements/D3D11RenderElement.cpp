// The drawable base: defaults, spawning, the content-checked overrides and queue bookkeeping.
#include "d3d11/elements/D3D11RenderElement.h"

#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/D3D11RenderQueue.h"
#include "d3d11/D3D11RenderTarget.h"
#include "d3d11/D3D11Texture.h"
#include "d3d11/D3D11Uniforms.h"

namespace moxtrell {

// Every element gets its own uniforms object. The material starts as the device's default only
// when one exists; otherwise material_ stays null.
D3D11RenderElement::D3D11RenderElement() : uniforms_(AllocatedMemory::Construct<D3D11Uniforms>()) {
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  if (device->has_default_material()) {
    material_.reset(device->default_material());
  }
}

// Leaves the render target first, then empties listed_in_ from the back. The loop ends only
// because each queue's Remove takes that queue off listed_in_; a Remove that left its entry would
// loop forever.
D3D11RenderElement::~D3D11RenderElement() {
  if (render_target_ != nullptr) {
    render_target_->RemoveElement(this);
  }
  // A despawned or moved element may still be listed where it was: blank those entries too.
  while (!listed_in_.empty()) {
    listed_in_.back()->Remove(this);
  }
}

math::XMMATRIX& D3D11RenderElement::world_matrix() { return world_; }

D3D11Material* D3D11RenderElement::material() { return material_.get(); }

void D3D11RenderElement::set_material(D3D11Material* material) { material_.reset(material); }

// A null target or an element already spawned is ignored, so a second Spawn never lists the
// element twice in a queue.
void D3D11RenderElement::Spawn(D3D11RenderTarget* target) {
  if (spawned_ || target == nullptr) {
    return;
  }
  target->render_queue()->Add(this);
  render_target_ = target;
  spawned_ = true;
}

// Clears only the flags and target pointer; the queue still lists the element and keeps it in
// listed_in_ until it drops it.
void D3D11RenderElement::Despawn() {
  spawned_ = false;
  render_target_ = nullptr;
}

D3D11Texture* D3D11RenderElement::diffuse_map() { return diffuse_map_.get(); }
D3D11Texture* D3D11RenderElement::normal_map() { return normal_map_.get(); }
D3D11Texture* D3D11RenderElement::specular_map() { return specular_map_.get(); }
D3D11Texture* D3D11RenderElement::light_map() { return light_map_.get(); }
D3D11Effect* D3D11RenderElement::effect() { return effect_.get(); }

}  // namespace moxtrell
