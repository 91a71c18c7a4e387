// The record of what is bound: the comparisons that skip a bind, and the binds themselves.
#include "d3d11/resources/D3D11BoundState.h"

#include <cstdint>
#include <type_traits>

#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11DepthState.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11RasterizerState.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "gfx/DeviceContext.h"
#include "media/mesh/Vertex.h"

namespace moxtrell {

namespace {

// The layer object by which an entry tells that its resource still holds what it bound.
const void* LayerObject(const D3D11Texture& texture) { return texture.texture(); }
// A shader reads as still bound while its vertex shader object is the recorded one; the pixel
// shader object is not compared.
const void* LayerObject(const D3D11Shader& shader) { return shader.vs(); }
const void* LayerObject(const D3D11VertexBuffer& buffer) { return buffer.buffer(); }
// Blend, depth and rasterizer states are told by the state object they created.
template <typename State>
const void* LayerObject(const State& state) {
  return state.object();
}

// Stores the resource, the D3D11Bindable pointer that Forget matches on, and the resource's
// current layer object. A null resource leaves an entry whose live() is null.
template <typename Resource>
void Record(D3D11BoundState::Entry<Resource>& entry, Resource* resource, const D3D11Bindable* name) {
  entry.resource = resource;
  entry.name = name;
  entry.object = resource != nullptr ? LayerObject(*resource) : nullptr;
}

}  // namespace

// Each bindable takes itself out of the record as it is destroyed, so no entry keeps a pointer to
// a freed resource.
D3D11Bindable::~D3D11Bindable() { GraphicsBound().Forget(this); }

// Compares the layer object recorded at bind time with the resource's current one. If a texture is
// reloaded and makes a new view, the pointers differ, live() returns null, and the next
// BindTexture binds it again.
template <typename Resource>
Resource* D3D11BoundState::Entry<Resource>::live() const {
  // The resource is alive while it is named here: going, it takes its name out.
  return resource != nullptr && LayerObject(*resource) == object ? resource : nullptr;
}

// A slot outside 0 to 7 gives null rather than reading past textures_.
D3D11Texture* D3D11BoundState::texture(const int& slot) const {
  return slot >= 0 && slot < kTextureSlots ? textures_[slot].live() : nullptr;
}
D3D11Shader* D3D11BoundState::shader() const { return shader_.live(); }
D3D11VertexBuffer* D3D11BoundState::vertex_buffer() const { return vertex_buffer_.live(); }
// The stored type counts only while the buffer is live; otherwise -1, the same as an empty entry.
int D3D11BoundState::vertex_buffer_type() const { return vertex_buffer_.live() != nullptr ? vertex_buffer_.type : -1; }
D3D11BlendState* D3D11BoundState::blend_state() const { return blend_state_.live(); }
D3D11DepthState* D3D11BoundState::depth_state() const { return depth_state_.live(); }
D3D11RasterizerState* D3D11BoundState::rasterizer_state() const { return rasterizer_state_.live(); }

// The context call and the record are skipped together, so they cannot drift apart. A slot out of
// range is ignored.
void D3D11BoundState::BindTexture(D3D11Texture& texture, const int& slot) {
  if (slot < 0 || slot >= kTextureSlots || textures_[slot].live() == &texture) {
    return;
  }
  gfx::ShaderResourceView* view = texture.texture();
  GraphicsContext()->PSSetShaderResources(static_cast<std::uint32_t>(slot), 1, &view);
  Record(textures_[slot], &texture, &texture);
}

// For example, first 6 and count 4 with 8 slots give slots = 2, so only slots 6 and 7 are touched.
// Entries past texture_count, null textures and textures without a view are bound as null views.
// Each slot is recorded whether or not the call is made.
void D3D11BoundState::BindTextures(const int& first, const int& count, D3D11Texture* const* textures,
                                   const int& texture_count, const bool& force) {
  if (first < 0 || first >= kTextureSlots || count <= 0) {
    return;
  }
  const int slots = count < kTextureSlots - first ? count : kTextureSlots - first;
  gfx::ShaderResourceView* views[kTextureSlots] = {};
  bool changed = false;
  for (int i = 0; i < slots; ++i) {
    D3D11Texture* texture = i < texture_count ? textures[i] : nullptr;
    views[i] = texture != nullptr && texture->has_view() ? texture->texture() : nullptr;
    D3D11Texture* recorded = textures_[first + i].live();
    // An empty recorded slot counts as changed even when the new entry is also null, so a run
    // containing an empty slot always issues the call.
    if (recorded == nullptr || recorded != texture) {
      changed = true;
    }
    Record(textures_[first + i], texture, texture);
  }
  // force makes the call even when every slot matches the record.
  if (changed || force) {
    GraphicsContext()->PSSetShaderResources(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(slots),
                                            views);
  }
}

// Binds with no comparison. It empties the entries, so a later BindTexture on those slots binds
// again. Slots past 7 are bound but have no entry.
void D3D11BoundState::BindViews(const int& count, gfx::ShaderResourceView* const* views) {
  GraphicsContext()->PSSetShaderResources(0, static_cast<std::uint32_t>(count), views);
  for (int slot = 0; slot < count && slot < kTextureSlots; ++slot) {
    textures_[slot] = Entry<D3D11Texture>();
  }
}

// Sets the vertex and pixel shaders together and records the pair under the one shader.
void D3D11BoundState::BindShader(D3D11Shader& shader) {
  if (shader_.live() == &shader) {
    return;
  }
  gfx::DeviceContext* context = GraphicsContext();
  context->VSSetShader(shader.vs());
  context->PSSetShader(shader.ps());
  Record(shader_, &shader, &shader);
}

// A ScreenQuad or Quad buffer is skipped when any buffer of its type is live, since they hold the
// same geometry. An Other buffer is skipped only when it is itself bound. Stride is one Vertex,
// offset 0, and indices are 32-bit.
void D3D11BoundState::BindVertexBuffer(D3D11VertexBuffer& buffer) {
  const int type = static_cast<int>(buffer.type());
  const bool already_bound = buffer.type() == VertexBufferType::Other ? vertex_buffer_.live() == &buffer
                                                                      : vertex_buffer_type() == type;
  if (already_bound) {
    return;
  }
  gfx::DeviceContext* context = GraphicsContext();
  gfx::Buffer* vertices = buffer.buffer();
  const std::uint32_t stride = sizeof(Vertex);
  const std::uint32_t offset = 0;
  context->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
  context->IASetIndexBuffer(buffer.index_buffer(), gfx::Format::R32_UINT, 0);
  Record(vertex_buffer_, &buffer, &buffer);
  vertex_buffer_.type = type;
}

// Skips when the same state is live, or when the live state's description matches by the kind's
// SameBinding. Otherwise the kind's row binds the state object and the entry records it.
template <typename State>
void D3D11BoundState::Bind(Entry<State>& entry, State& state) {
  const State* bound = entry.live();
  // The same state is bound already whatever its description; most draws share one.
  if (bound == &state || (bound != nullptr && State::SameBinding(bound->description(), state.description()))) {
    return;
  }
  State::kRow.bind(state.object());
  Record(entry, &state, &state);
}

void D3D11BoundState::BindState(D3D11BlendState& state) { Bind(blend_state_, state); }
void D3D11BoundState::BindState(D3D11DepthState& state) { Bind(depth_state_, state); }
void D3D11BoundState::BindState(D3D11RasterizerState& state) { Bind(rasterizer_state_, state); }

// Binds the context's default depth-stencil state with stencil reference 1. The empty entry makes
// the next BindState bind.
void D3D11BoundState::BindNoDepthState() {
  GraphicsContext()->OMSetDepthStencilState(nullptr, 1);
  depth_state_ = Entry<D3D11DepthState>();
}

// Clears every entry naming this resource, including a texture bound in several slots at once.
void D3D11BoundState::Forget(const D3D11Bindable* resource) {
  const auto forget = [resource](auto& entry) {
    if (entry.name == resource) {
      // Resets the entry to a default one; the auto parameter lets this one lambda serve every
      // Entry type.
      entry = std::remove_reference_t<decltype(entry)>();
    }
  };
  for (Entry<D3D11Texture>& entry : textures_) {
    forget(entry);
  }
  forget(shader_);
  forget(vertex_buffer_);
  forget(blend_state_);
  forget(depth_state_);
  forget(rasterizer_state_);
}

}  // namespace moxtrell
