// The render device's default resources: states, the white, normal and cube textures, the base and
// post-processing effects, the default material and the screen quad.
#pragma once

#include "core/SharedPtr.h"

namespace moxtrell {

class D3D11BlendState;
class D3D11DepthState;
class D3D11Effect;
class D3D11Material;
class D3D11RasterizerState;
class D3D11Texture;
class D3D11VertexBuffer;

class D3D11DefaultResources {
 public:
  // Made in this order by the device's Initialise, each step between the device's own.
  void CreateScreenQuad();
  void CreateStates();
  void CreateTextures();
  // The effects load the built-in shaders, so these come after they are written.
  void CreateEffects();

  D3D11VertexBuffer* screen_quad() const { return screen_quad_.get(); }
  D3D11BlendState* blend_state() const { return blend_state_.get(); }
  D3D11DepthState* depth_state() const { return depth_state_.get(); }
  D3D11RasterizerState* rasterizer_state() const { return rasterizer_state_.get(); }
  D3D11Texture* white_texture() const { return white_texture_.get(); }
  D3D11Texture* normal_map() const { return normal_map_.get(); }
  D3D11Texture* cube_map() const { return cube_map_.get(); }
  D3D11Effect* base_effect() const { return base_effect_.get(); }
  D3D11Effect* post_processing_effect() const { return post_processing_effect_.get(); }
  D3D11Material* material() const { return material_.get(); }
  bool has_material() const { return !material_.empty(); }

 private:
  // Released in reverse order: the material before the effects and textures it names.
  SharedPtr<D3D11VertexBuffer> screen_quad_;
  SharedPtr<D3D11BlendState> blend_state_;
  SharedPtr<D3D11DepthState> depth_state_;
  SharedPtr<D3D11RasterizerState> rasterizer_state_;
  SharedPtr<D3D11Texture> white_texture_;
  SharedPtr<D3D11Texture> normal_map_;
  SharedPtr<D3D11Texture> cube_map_;
  SharedPtr<D3D11Effect> base_effect_;
  SharedPtr<D3D11Effect> post_processing_effect_;
  SharedPtr<D3D11Material> material_;
};

}  // namespace moxtrell
