// The drawable base of every element class, as far as the render queue reads and calls it, and
// the bookkeeping that keeps no render queue pointing at an element that was deleted.
//
// Every element class derives from D3D11RenderElement first and JSObject second; an element is
// deleted through its JSObject part when its script object is collected. A text element also
// derives from ITextElementBase, which the queue finds by a cross-cast to draw the shadow
// before the text and the icons after it.
#pragma once

#include <string>
#include <vector>

#include "core/SharedPtr.h"
#include "d3d11/D3D11ContentRef.h"
#include "math/Math.h"

namespace moxtrell {

class D3D11Effect;
class D3D11Material;
class D3D11RenderElement;
class D3D11RenderQueue;
class D3D11RenderTarget;
class D3D11Texture;
class D3D11Uniforms;
class D3D11VertexBuffer;

// The abstract base of playable animations; a render element holds one and the render queue
// advances it each time it draws the element. Not deleted through this base.
class Animation {
 public:
  virtual void Update(const float& dt) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual bool& is_playing() = 0;
  virtual void SetTarget(D3D11RenderElement* element) = 0;

 protected:
  ~Animation() = default;
};

// What the render queue calls on a text element around its own draw.
class ITextElementBase {
 public:
  virtual bool& has_shadow() = 0;
  // Moves the text by its shadow offset and tints it with the shadow colour.
  virtual void ApplyShadow() = 0;
  // Undoes ApplyShadow with the blend colour and alpha saved before it.
  virtual void RestoreShadow(const math::XMFLOAT3& blend, const float& alpha) = 0;
  // Draws the icons with the per-object constants the queue set for the text.
  virtual void DrawIcons() = 0;

 protected:
  ~ITextElementBase() = default;
};

enum class ElementType : int {
  World = 0,
  Interface = 1,
};

class D3D11RenderElement {
 public:
  D3D11RenderElement();
  D3D11RenderElement(const D3D11RenderElement&) = delete;
  D3D11RenderElement& operator=(const D3D11RenderElement&) = delete;

  // The geometry to draw; null while the element has none.
  virtual D3D11VertexBuffer* vertex_buffer() = 0;
  // The element's world matrix, recomputed by the call.
  virtual math::XMMATRIX& world_matrix();
  // The material to draw with; null makes the queue take the device's default material.
  virtual D3D11Material* material();

  // Enters the target's render queue unless the element is spawned already.
  void Spawn(D3D11RenderTarget* target);
  // Not spawned, no render target. The queue drops the element at its next drawing walk.
  void Despawn();

  const bool& spawned() const { return spawned_; }
  D3D11RenderTarget* render_target() const { return render_target_; }
  const int& element_type() const { return element_type_; }
  void set_element_type(const int& type) { element_type_ = type; }
  const bool& billboarding() const { return billboarding_; }
  void set_billboarding(const bool& billboarding) { billboarding_ = billboarding; }

  math::XMFLOAT4& translation() { return translation_; }
  const math::XMFLOAT4& translation() const { return translation_; }
  math::XMFLOAT4& animation_coords() { return animation_coords_; }
  math::XMFLOAT3& blend() { return blend_; }
  float& alpha() { return alpha_; }
  D3D11Uniforms* uniforms() const { return uniforms_.get(); }
  Animation* animation() const { return animation_; }
  const std::string& technique() const { return technique_; }
  void set_technique(const std::string& technique) { technique_ = technique; }
  void set_material(D3D11Material* material);

  // The overrides of the material's maps and effect. Each is dropped for good once its content
  // is no longer valid or deleted, so an unloaded texture or effect is never bound.
  D3D11Texture* diffuse_map();
  D3D11Texture* normal_map();
  D3D11Texture* specular_map();
  D3D11Texture* light_map();
  D3D11Effect* effect();

 protected:
  // Not virtual: elements are deleted through their JSObject part.
  ~D3D11RenderElement();

  math::XMFLOAT4 translation_{0.0f, 0.0f, 0.0f, 1.0f};
  math::XMMATRIX world_ = math::XMMatrixIdentity();
  bool spawned_ = false;
  // Content is held without owning it: an unloaded or deleted item reads as null.
  ContentRef<D3D11Material> material_;
  std::string technique_ = "Default";
  int element_type_ = static_cast<int>(ElementType::World);
  bool billboarding_ = false;
  math::XMFLOAT3 blend_{1.0f, 1.0f, 1.0f};
  float alpha_ = 1.0f;
  SharedPtr<D3D11Uniforms> uniforms_;
  D3D11RenderTarget* render_target_ = nullptr;
  math::XMFLOAT4 animation_coords_{0.0f, 0.0f, 1.0f, 1.0f};
  Animation* animation_ = nullptr;
  ContentRef<D3D11Texture> diffuse_map_;
  ContentRef<D3D11Texture> normal_map_;
  ContentRef<D3D11Texture> specular_map_;
  ContentRef<D3D11Texture> light_map_;
  ContentRef<D3D11Effect> effect_;

 private:
  friend class D3D11RenderQueue;

  // The queues whose lists hold this element, spawned or not: the destructor blanks its
  // entries in each, and a queue that goes first takes itself off this list.
  std::vector<D3D11RenderQueue*> listed_in_;
};

}  // namespace moxtrell
