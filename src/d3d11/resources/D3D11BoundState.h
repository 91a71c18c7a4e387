// The record of what is bound to the context's slots that the renderer skips binds by: the
// pixel-shader textures, the shader, the vertex buffer and the blend, depth and rasterizer states.
#pragma once

namespace moxtrell::gfx {
class ShaderResourceView;
}

namespace moxtrell {

class D3D11BlendState;
class D3D11DepthState;
class D3D11RasterizerState;
class D3D11Shader;
class D3D11Texture;
class D3D11VertexBuffer;

// A resource the record can name. Going, it takes its name out of the record, so that no entry
// names a resource that is gone.
class D3D11Bindable {
 protected:
  D3D11Bindable() = default;
  D3D11Bindable(const D3D11Bindable&) = default;
  D3D11Bindable& operator=(const D3D11Bindable&) = default;
  ~D3D11Bindable();
};

// Every bind of these slots goes through here, so the record is what the context holds. Each Bind
// compares with the record and skips an equal binding. An entry keeps beside the resource the
// layer object it bound: a resource that has since made new ones (a reload, buffers made again)
// no longer reads as bound, and its next Bind binds them.
class D3D11BoundState {
 public:
  static constexpr int kTextureSlots = 8;

  // The resource bound, or null where nothing is, where a view no texture stands for is, or
  // where the resource bound has made new layer objects since.
  D3D11Texture* texture(const int& slot) const;
  D3D11Shader* shader() const;
  D3D11VertexBuffer* vertex_buffer() const;
  // The type of the vertex buffer bound, -1 when none is.
  int vertex_buffer_type() const;
  D3D11BlendState* blend_state() const;
  D3D11DepthState* depth_state() const;
  D3D11RasterizerState* rasterizer_state() const;

  // One of the slots 0 to 7, unless the record shows this texture there.
  void BindTexture(D3D11Texture& texture, const int& slot);
  // count slots from first in one call when any of them shows another texture, or when forced;
  // slots past the list are bound empty. A run past slot 7 is cut there.
  void BindTextures(const int& first, const int& count, D3D11Texture* const* textures, const int& texture_count,
                    const bool& force);
  // Views that no texture stands for (a target's pictures, its depth, or none), from slot 0; the
  // slots then read empty.
  void BindViews(const int& count, gfx::ShaderResourceView* const* views);
  void BindShader(D3D11Shader& shader);
  // Buffers of type ScreenQuad or Quad hold the same geometry: one of the same type bound is
  // enough. Any other buffer binds unless it is bound itself.
  void BindVertexBuffer(D3D11VertexBuffer& buffer);
  // A state of equal description bound is enough (the kind's comparison).
  void BindState(D3D11BlendState& state);
  void BindState(D3D11DepthState& state);
  void BindState(D3D11RasterizerState& state);
  // The context's own default depth-stencil state, which no state object stands for.
  void BindNoDepthState();

  // Empties every entry; the context keeps what it holds, so every next Bind binds.
  void Clear() { *this = D3D11BoundState(); }
  // Only for a resource that goes (D3D11Bindable).
  void Forget(const D3D11Bindable* resource);

  // One slot of the record: the resource bound, its name, and the layer object it bound.
  template <typename Resource>
  struct Entry {
    Resource* resource = nullptr;
    const D3D11Bindable* name = nullptr;
    const void* object = nullptr;
    int type = -1;
    Resource* live() const;
  };

 private:
  template <typename State>
  static void Bind(Entry<State>& entry, State& state);

  Entry<D3D11Texture> textures_[kTextureSlots];
  Entry<D3D11Shader> shader_;
  Entry<D3D11VertexBuffer> vertex_buffer_;
  Entry<D3D11BlendState> blend_state_;
  Entry<D3D11DepthState> depth_state_;
  Entry<D3D11RasterizerState> rasterizer_state_;
};

}  // namespace moxtrell
