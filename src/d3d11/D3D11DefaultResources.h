// The render device's default resources above its states: the base and post-processing effects,
// the default material, the screen quad and the base shader every target begins with.
#pragma once

#include "content/ContentRef.h"
#include "core/SharedPtr.h"
#include "d3d11/resources/D3D11Shader.h"

namespace moxtrell {

class D3D11DefaultStates;
class D3D11Effect;
class D3D11Material;
class D3D11VertexBuffer;

class D3D11DefaultResources {
 public:
  // Made in this order by the device's Initialise, each step between the device's own.
  void CreateScreenQuad();
  // The effects load the built-in shaders, so these come after they are written; the default
  // material draws with the states' white texture. Both are handed to D3D11Material as the
  // defaults of what is made outside a frame.
  void CreateEffects(const D3D11DefaultStates& states);

  D3D11VertexBuffer* screen_quad() const { return screen_quad_.get(); }
  // "shaders/base.fx", taken by its path once and kept; while it is unloaded it is taken by its
  // path again at each call, so that a base shader loaded anew is found.
  D3D11Shader* base_shader();
  D3D11Effect* base_effect() const { return base_effect_.get(); }
  D3D11Effect* post_processing_effect() const { return post_processing_effect_.get(); }
  D3D11Material* material() const { return material_.get(); }
  bool has_material() const { return !material_.empty(); }

 private:
  // Released in reverse order: the material before the effects it names.
  SharedPtr<D3D11VertexBuffer> screen_quad_;
  ContentRef<D3D11Shader> base_shader_;
  SharedPtr<D3D11Effect> base_effect_;
  SharedPtr<D3D11Effect> post_processing_effect_;
  SharedPtr<D3D11Material> material_;
};

}  // namespace moxtrell
