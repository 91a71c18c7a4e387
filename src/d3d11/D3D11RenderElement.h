// The drawable base of every element class: transform, appearance, parent and children, spawning
// into a render target, and the script functions every element class registers before its own.
//
// Every element class derives from D3D11RenderElement first and JSObject second; an element is
// deleted through its JSObject part when its script object is collected. A text element also
// derives from ITextElementBase, which the queue reaches through text_element() to draw the
// shadow before the text and the icons after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <v8.h>

#include "content/ContentRef.h"
#include "core/SharedPtr.h"
#include "math/Math.h"
#include "media/anims/AnimFrame.h"
#include "d3d11/Animation.h"

namespace moxtrell {

class D3D11Camera;
class D3D11Effect;
class D3D11Material;
class D3D11RenderElement;
class D3D11RenderQueue;
class D3D11RenderTarget;
class D3D11Texture;
class D3D11Uniforms;
class D3D11VertexBuffer;
struct D3D11Frame;

// What the render queue calls on a text element around its own draw.
class ITextElementBase {
 public:
  virtual bool& has_shadow() = 0;
  // Moves the text by its shadow offset and tints it with the shadow colour.
  virtual void ApplyShadow() = 0;
  // Undoes ApplyShadow with the blend colour and alpha saved before it.
  virtual void RestoreShadow(const math::XMFLOAT3& blend, const float& alpha) = 0;
  // Draws the icons with the per-object constants the text's draw set.
  virtual void DrawIcons(const D3D11Frame& frame) = 0;

 protected:
  ~ITextElementBase() = default;
};

enum class ElementType : int {
  World = 0,
  Interface = 1,
};

class D3D11RenderElement {
 public:
  // An element the engine makes itself: no parent.
  D3D11RenderElement();
  // The script constructor's arguments: an element as the first one becomes the parent.
  explicit D3D11RenderElement(const v8::FunctionCallbackInfo<v8::Value>& args);
  D3D11RenderElement(const D3D11RenderElement&) = delete;
  D3D11RenderElement& operator=(const D3D11RenderElement&) = delete;

  // The geometry to draw; null while the element has none.
  virtual D3D11VertexBuffer* vertex_buffer() = 0;
  // The element's world matrix, recomputed by the call.
  virtual math::XMMATRIX& world_matrix();
  // The material to draw with; null makes the draw take the frame's default material.
  virtual D3D11Material* material();

  // Draws the element once under the frame: its animation moved on (once a frame), the
  // per-object constants, its uniforms, then the geometry through each pass of its technique.
  void Draw(const D3D11Frame& frame);

  // Scale, offset, rotation (turned to the camera of the draw in progress while billboarding)
  // and translation,
  // then the ancestors' scale, rotation and translation. positive_y false mirrors every
  // translation's y. The element's own part is worked out on every call; what the ancestors
  // give is kept until a translation, rotation, scale or parent changes anywhere.
  math::XMMATRIX WorldMatrix(const bool& positive_y);

  // Enters the target's render queue unless the element is spawned already.
  void Spawn(D3D11RenderTarget* target);
  // Not spawned, no render target. The queue drops the element at its next drawing walk.
  void Despawn();

  // Every write of the translation, rotation or scale calls this first: what the descendants
  // inherited is worked out again before it is next read. Nothing inherits from an element
  // without children, so moving one costs no other element anything.
  void MoveChildren() {
    if (!children_.empty()) {
      ++transform_epoch_;
    }
  }

  void SetParent(D3D11RenderElement* parent);
  void RemoveChild(D3D11RenderElement* child);
  // Both hand the value down to every descendant at once.
  void SetAlpha(const float& alpha);
  void SetBlend(const float& r, const float& g, const float& b);
  void PropagateToChildren();
  void Translate(const float& x, const float& y, const float& z);
  // Attaches an animation (null detaches). One animation drives one element: an element that
  // held it before lets go of it, and the animation this element held before is told so.
  void SetAnimation(Animation* animation);
  // The frame's rectangle as fractions of the texture; nothing without both.
  void SetAnimationCoords(const AnimFrame* frame, const D3D11Texture* texture);

  // The vertex buffer's bounds under the world matrix, in the script's coordinates (world y up
  // while invert-Y is off, interface y down); false when there is no vertex buffer.
  bool WorldBounds(math::BoundingBox& bounds);
  // The nearest hit of the script's ray with the side of the triangles that shows, its distance
  // along the ray; tested only when the ray hits the bounds. False on a miss and when there is
  // no vertex buffer.
  bool RayIntersection(const math::XMFLOAT3& origin, const math::XMFLOAT3& direction, float& distance);

  const bool& spawned() const { return spawned_; }
  D3D11RenderTarget* render_target() const { return render_target_; }
  const int& element_type() const { return element_type_; }
  void set_element_type(const int& type) { element_type_ = type; }
  const bool& billboarding() const { return billboarding_; }
  void set_billboarding(const bool& billboarding) { billboarding_ = billboarding; }

  // The three taken for writing tell the children that they move: take one for each write, and
  // read through a const element.
  math::XMFLOAT4& translation() {
    MoveChildren();
    return translation_;
  }
  const math::XMFLOAT4& translation() const { return translation_; }
  math::XMFLOAT4& rotation() {
    MoveChildren();
    return rotation_;
  }
  const math::XMFLOAT4& rotation() const { return rotation_; }
  math::XMFLOAT4& scale() {
    MoveChildren();
    return scale_;
  }
  const math::XMFLOAT4& scale() const { return scale_; }
  // Nothing inherits the offset and the size.
  math::XMFLOAT4& offset() { return offset_; }
  const math::XMFLOAT4& offset() const { return offset_; }
  math::XMFLOAT4& size() { return size_; }
  const math::XMFLOAT4& size() const { return size_; }
  math::XMFLOAT4& animation_coords() { return animation_coords_; }
  math::XMFLOAT3& blend() { return blend_; }
  float& alpha() { return alpha_; }
  D3D11Uniforms* uniforms() const { return uniforms_.get(); }
  Animation* animation() const { return animation_; }
  D3D11RenderElement* parent() const { return parent_; }
  const std::vector<D3D11RenderElement*>& children() const { return children_; }
  // The element as a text element; null for every other kind.
  ITextElementBase* text_element() const { return text_element_; }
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

  // The 31 functions every element class registers first.
  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 protected:
  // Not virtual: elements are deleted through their JSObject part. Unlinks the element from
  // its children, parent, animation and render queues.
  ~D3D11RenderElement();

  math::XMFLOAT4 translation_{0.0f, 0.0f, 0.0f, 1.0f};
  // x pitch, y yaw, z roll, in radians.
  math::XMFLOAT4 rotation_{0.0f, 0.0f, 0.0f, 1.0f};
  math::XMFLOAT4 scale_{1.0f, 1.0f, 1.0f, 1.0f};
  // The negation of what the script set.
  math::XMFLOAT4 offset_{0.0f, 0.0f, 0.0f, 1.0f};
  math::XMFLOAT4 size_{1.0f, 1.0f, 1.0f, 1.0f};
  math::XMMATRIX world_ = math::XMMatrixIdentity();
  bool spawned_ = false;
  // Content is held without owning it: an unloaded or deleted item reads as null.
  ContentRef<D3D11Material> material_;
  std::string technique_ = "Default";
  D3D11RenderElement* parent_ = nullptr;
  int element_type_ = static_cast<int>(ElementType::World);
  bool billboarding_ = false;
  math::XMFLOAT3 blend_{1.0f, 1.0f, 1.0f};
  float alpha_ = 1.0f;
  SharedPtr<D3D11Uniforms> uniforms_;
  D3D11RenderTarget* render_target_ = nullptr;
  math::XMFLOAT4 animation_coords_{0.0f, 0.0f, 1.0f, 1.0f};
  Animation* animation_ = nullptr;
  std::vector<D3D11RenderElement*> children_;
  bool blend_changed_ = false;
  bool alpha_changed_ = false;
  ContentRef<D3D11Texture> diffuse_map_;
  ContentRef<D3D11Texture> normal_map_;
  ContentRef<D3D11Texture> specular_map_;
  ContentRef<D3D11Texture> light_map_;
  ContentRef<D3D11Effect> effect_;
  // Set by a text element to itself, so that the queue finds the text's own drawing without a
  // cast for every element it draws.
  ITextElementBase* text_element_ = nullptr;

 private:
  friend class D3D11RenderQueue;

  // What the ancestors give: the scale, rotation and translation of each ancestor in turn, the
  // parent first, composed once for each y sign (index 0 for y as given, 1 for y negated). It
  // holds while `epoch` is the transform epoch.
  struct Ancestry {
    std::uint64_t epoch = 0;
    math::XMMATRIX matrices[2] = {math::XMMatrixIdentity(), math::XMMatrixIdentity()};
  };

  // The ancestors' part of the world matrix with the y sign s; only for an element with a parent.
  const math::XMMATRIX& InheritedMatrix(const float& s);
  // Brings the ancestry up to the current epoch: up to the nearest ancestor whose ancestry
  // holds, then back down, each element from its parent's, without recursion.
  void UpdateAncestry();
  // This element's ancestry from its parent's, which holds.
  void InheritFromParent();

  // Bumped by every write of a translation, rotation, scale or parent that some element inherits.
  static std::uint64_t transform_epoch_;

  // The turn towards the camera of the draw in progress. Outside a draw, the turn it was last
  // drawn with, so that the ray test and the bounds meet it where it shows; none (with one
  // warning until it is drawn) when it has never been drawn.
  math::XMMATRIX BillboardRotation();

  // A y of the script's coordinates in the space the world matrix places the element in, and
  // back: world elements follow invert-Y, interface elements never mirror.
  float DrawnY(const float& y) const;

  // The script functions, in registration order.
  static void JSSetTranslation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSTranslateBy(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetZ(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSTranslation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetRotation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRotateBy(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRotation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetScale(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSScale(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetOffset(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSOffset(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetSize(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSize(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetMaterial(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetTechnique(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSpawn(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSpawned(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetBlend(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSBlend(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetAlpha(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSAlpha(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetUniform(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetAnimation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetDiffuseMap(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetNormalMap(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetSpecularMap(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetLightMap(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetEffect(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSDestroy(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRayIntersection(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSBounds(const v8::FunctionCallbackInfo<v8::Value>& args);

  // The queues whose lists hold this element, spawned or not: the destructor blanks its
  // entries in each, and a queue that goes first takes itself off this list.
  std::vector<D3D11RenderQueue*> listed_in_;
  // When the element entered the list it is in, among that queue's elements: of two at the
  // same depth, the one that came later is drawn later (on top).
  std::uint64_t queued_order_ = 0;
  // The camera of the draw in progress, which a billboard turns to; null outside Draw.
  D3D11Camera* facing_ = nullptr;
  // Set once the missing camera of a billboarding element has been reported.
  bool reported_no_camera_ = false;
  // The turn of the camera a billboarding element was last drawn under, once it has been.
  bool turned_ = false;
  math::XMMATRIX last_turn_ = math::XMMatrixIdentity();
  Ancestry ancestry_;
};

}  // namespace moxtrell
