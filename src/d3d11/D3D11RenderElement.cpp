// The drawable base: defaults, the parent argument, the world matrix, spawning, alpha and blend
// handed to children, the animation link, bounds and the ray test. Its script functions are in
// script/D3D11RenderElementScript.cpp.
#include "d3d11/D3D11RenderElement.h"

#include <algorithm>
#include <unordered_map>

#include "core/GameClock.h"
#include "core/Log.h"
#include "d3d11/D3D11Camera.h"
#include "d3d11/D3D11DefaultResources.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Frame.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/D3D11RenderQueue.h"
#include "d3d11/D3D11RenderTarget.h"
#include "d3d11/D3D11SpriteSampling.h"
#include "d3d11/D3D11Uniforms.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "gfx/DeviceContext.h"
#include "js/JSWrapper.h"

namespace moxtrell {

using namespace math;

// 0 is the epoch of an ancestry never worked out.
std::uint64_t D3D11RenderElement::transform_epoch_ = 1;

namespace {

// Which element each attached animation drives. An animation tells only its last element when
// it goes, so no other element may keep it. Never released: elements may be deleted at exit.
std::unordered_map<const Animation*, D3D11RenderElement*>& AnimationLinks() {
  static auto* links = new std::unordered_map<const Animation*, D3D11RenderElement*>();
  return *links;
}

XMMATRIX Scaling(const XMFLOAT4& scale) { return XMMatrixScaling(scale.x, scale.y, scale.z); }

// No angles give exactly the identity; most elements never turn, and skip the sines.
XMMATRIX Rotation(const XMFLOAT4& rotation) {
  if (rotation.x == 0.0f && rotation.y == 0.0f && rotation.z == 0.0f) {
    return XMMatrixIdentity();
  }
  return XMMatrixRotationRollPitchYaw(rotation.x, rotation.y, rotation.z);
}

XMMATRIX Translation(const XMFLOAT4& translation, const float& s) {
  return XMMatrixTranslation(translation.x, s * translation.y, translation.z);
}

}  // namespace

D3D11RenderElement::D3D11RenderElement() : uniforms_(AllocatedMemory::Construct<D3D11Uniforms>()) {
  material_.reset(D3D11Material::DefaultMaterial());
}

D3D11RenderElement::D3D11RenderElement(const v8::FunctionCallbackInfo<v8::Value>& args) : D3D11RenderElement() {
  JSWrapper wrapper(args);
  // A first argument that is no object is simply not a parent.
  wrapper.set_error_checks(false);
  if (!wrapper.Check("O")) {
    return;
  }
  D3D11RenderElement* parent = wrapper.Object<D3D11RenderElement>(0);
  if (parent == nullptr) {
    Log(LogSeverity::Error,
        wrapper.CallName() + "The first argument is not a render element, the element is made without a parent");
    return;
  }
  SetParent(parent);
}

D3D11RenderElement::~D3D11RenderElement() {
  MoveChildren();
  for (D3D11RenderElement* child : children_) {
    child->parent_ = nullptr;
  }
  if (parent_ != nullptr) {
    parent_->RemoveChild(this);
  }
  if (animation_ != nullptr) {
    AnimationLinks().erase(animation_);
    animation_->SetTarget(nullptr);
  }
  if (render_target_ != nullptr) {
    render_target_->RemoveElement(this);
  }
  // A despawned or moved element may still be listed where it was: blank those entries too.
  while (!listed_in_.empty()) {
    listed_in_.back()->Remove(this);
  }
}

math::XMMATRIX& D3D11RenderElement::world_matrix() {
  world_ = WorldMatrix(D3D11RenderSettings::Instance()->invert_y());
  return world_;
}

D3D11Material* D3D11RenderElement::material() { return material_.get(); }

void D3D11RenderElement::set_material(D3D11Material* material) { material_.reset(material); }

XMMATRIX D3D11RenderElement::BillboardRotation() {
  D3D11Camera* camera = facing_;
  if (camera == nullptr) {
    if (turned_) {
      return last_turn_;
    }
    if (!reported_no_camera_) {
      Log(LogSeverity::Warning,
          "A billboarding element that has not been drawn yet has no camera to face, it is taken unturned");
      reported_no_camera_ = true;
    }
    return XMMatrixIdentity();
  }
  reported_no_camera_ = false;
  XMMATRIX turn = XMMatrixInverse(nullptr, camera->View());
  for (int row = 0; row < 3; ++row) {
    turn.r[row].f[3] = 0.0f;
  }
  turn.r[3] = XMVectorSet(0.0f, 0.0f, 0.0f, 1.0f);
  last_turn_ = turn;
  turned_ = true;
  return turn;
}

void D3D11RenderElement::Draw(const D3D11Frame& frame) {
  // An element drawn twice in a frame (a text's shadow, a second camera) moves its
  // animation on once.
  if (animation_ != nullptr) {
    animation_->UpdateOnce(frame.number, static_cast<float>(GameClock::Instance().delta_time));
  }

  PerObjectBuffer constants;
  facing_ = frame.camera;
  const XMMATRIX world = world_matrix();
  facing_ = nullptr;
  XMStoreFloat4x4(&constants.world, world);
  const XMMATRIX inverse = XMMatrixInverse(nullptr, world);
  // Normals turn by the inverse transpose, a billboard's as well: its turn towards the camera is
  // a rotation like any other.
  XMStoreFloat4x4(&constants.inv_world, XMMatrixTranspose(inverse));
  constants.animation_coords = animation_coords_;
  constants.blend = blend_;
  constants.alpha = alpha_;
  D3D11Material* material = this->material();
  if (material != nullptr && material->is_valid()) {
    constants.material = material->attributes();
  }
  frame.constant_buffer->UpdatePerObject(constants);
  uniforms_->Apply();

  D3D11VertexBuffer* vertex_buffer = this->vertex_buffer();
  if (vertex_buffer == nullptr) {
    return;
  }
  vertex_buffer->Set();
  if (material == nullptr) {
    set_material(frame.defaults->material());
    vertex_buffer->Draw();
    return;
  }
  if (!material->is_valid()) {
    set_material(nullptr);
    vertex_buffer->Draw();
    return;
  }
  material->Apply(frame, diffuse_map(), normal_map(), specular_map(), light_map());

  D3D11Effect* effect = this->effect();
  if (effect == nullptr) {
    effect = material->effect();
  }
  if (effect == nullptr) {
    return;
  }
  if (!effect->is_valid()) {
    material->set_effect(nullptr);
    return;
  }
  // One lookup of the technique serves all its passes.
  EffectTechnique* technique = effect->FindTechnique(technique_);
  const unsigned passes = technique == nullptr ? 0u : static_cast<unsigned>(technique->passes.size());
  if (passes == 0) {
    vertex_buffer->Draw();
    return;
  }
  // A sprite's texture that its draw never minifies is sampled from its base level alone.
  float steps[4];
  const bool steps_known = vertex_buffer->type() == VertexBufferType::Quad &&
                           SpriteSampleSteps(world, constants.animation_coords, frame.constant_buffer->global(),
                                             TechniquePlacement(*technique), steps);
  frame.context->SetSampleSteps(steps_known ? steps : nullptr);
  for (unsigned pass = 0; pass < passes; ++pass) {
    effect->ApplyPass(frame, *technique, pass);
    vertex_buffer->Draw();
  }
  frame.context->SetSampleSteps(nullptr);
}

XMMATRIX D3D11RenderElement::WorldMatrix(const bool& positive_y) {
  const float s = positive_y ? 1.0f : -1.0f;
  const XMFLOAT4 extent(scale_.x * size_.x, scale_.y * size_.y, scale_.z * size_.z, 1.0f);
  XMMATRIX rotation = Rotation(rotation_);
  if (billboarding_) {
    rotation = rotation * BillboardRotation();
  }
  // S x O x R x T written out, as it is worked out for every element drawn: the rows of R
  // scaled by the extent, and the scaled offset carried through R before the translation.
  XMMATRIX own;
  own.r[0] = rotation.r[0] * extent.x;
  own.r[1] = rotation.r[1] * extent.y;
  own.r[2] = rotation.r[2] * extent.z;
  own.r[3] = rotation.r[0] * (offset_.x * extent.x) + rotation.r[1] * (offset_.y * extent.y) +
             rotation.r[2] * (offset_.z * extent.z) +
             XMVectorSet(translation_.x, s * translation_.y, translation_.z, 1.0f);
  if (parent_ == nullptr) {
    return own;
  }
  return own * InheritedMatrix(s);
}

const XMMATRIX& D3D11RenderElement::InheritedMatrix(const float& s) {
  UpdateAncestry();
  return ancestry_.matrices[s > 0.0f ? 0 : 1];
}

void D3D11RenderElement::UpdateAncestry() {
  if (ancestry_.epoch == transform_epoch_) {
    return;
  }
  // Chains can be far deeper than the stack: the stale part is gathered first, then each
  // element is worked out from its parent, the topmost stale one first. Main thread only, so
  // one list serves every walk and keeps its room.
  static auto* stale = new std::vector<D3D11RenderElement*>();
  stale->clear();
  for (D3D11RenderElement* e = this; e != nullptr && e->ancestry_.epoch != transform_epoch_; e = e->parent_) {
    stale->push_back(e);
  }
  for (auto e = stale->rbegin(); e != stale->rend(); ++e) {
    (*e)->InheritFromParent();
  }
}

void D3D11RenderElement::InheritFromParent() {
  Ancestry& a = ancestry_;
  a.epoch = transform_epoch_;
  const D3D11RenderElement* p = parent_;
  if (p == nullptr) {
    a.matrices[0] = a.matrices[1] = XMMatrixIdentity();
    return;
  }
  // Each ancestor places what hangs from it by its own scale, rotation and translation, in
  // the space its own ancestors give it. Offsets, sizes and billboarding stay its own.
  const XMMATRIX turned = Scaling(p->scale_) * Rotation(p->rotation_);
  const bool topmost = p->parent_ == nullptr;
  for (int i = 0; i < 2; ++i) {
    const XMMATRIX own = turned * Translation(p->translation_, i == 0 ? 1.0f : -1.0f);
    a.matrices[i] = topmost ? own : own * p->ancestry_.matrices[i];
  }
}

void D3D11RenderElement::Spawn(D3D11RenderTarget* target) {
  if (spawned_ || target == nullptr) {
    return;
  }
  target->render_queue()->Add(this);
  render_target_ = target;
  spawned_ = true;
}

void D3D11RenderElement::Despawn() {
  spawned_ = false;
  render_target_ = nullptr;
}

void D3D11RenderElement::SetParent(D3D11RenderElement* parent) {
  ancestry_.epoch = 0;
  MoveChildren();
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(this);
  }
}

void D3D11RenderElement::RemoveChild(D3D11RenderElement* child) {
  const auto found = std::find(children_.begin(), children_.end(), child);
  if (found != children_.end()) {
    children_.erase(found);
  }
}

void D3D11RenderElement::SetAlpha(const float& alpha) {
  alpha_ = alpha;
  alpha_changed_ = true;
  PropagateToChildren();
}

void D3D11RenderElement::SetBlend(const float& r, const float& g, const float& b) {
  blend_ = XMFLOAT3(r, g, b);
  blend_changed_ = true;
  PropagateToChildren();
}

void D3D11RenderElement::PropagateToChildren() {
  if (!alpha_changed_ && !blend_changed_) {
    return;
  }
  for (D3D11RenderElement* child : children_) {
    if (alpha_changed_) {
      child->alpha_ = alpha_;
      child->alpha_changed_ = true;
      child->PropagateToChildren();
    }
    if (blend_changed_) {
      child->blend_ = blend_;
      child->blend_changed_ = true;
      child->PropagateToChildren();
    }
  }
  alpha_changed_ = false;
  blend_changed_ = false;
}

void D3D11RenderElement::Translate(const float& x, const float& y, const float& z) {
  MoveChildren();
  translation_.x += x;
  translation_.y += y;
  translation_.z += z;
}

void D3D11RenderElement::SetAnimation(Animation* animation) {
  std::unordered_map<const Animation*, D3D11RenderElement*>& links = AnimationLinks();
  if (animation_ != nullptr && animation_ != animation) {
    links.erase(animation_);
    // Detaching by null comes from the animation itself as it goes: only the field changes.
    if (animation != nullptr) {
      animation_->SetTarget(nullptr);
    }
  }
  animation_ = animation;
  if (animation == nullptr) {
    return;
  }
  D3D11RenderElement*& driven = links[animation];
  if (driven != nullptr && driven != this) {
    driven->animation_ = nullptr;
  }
  driven = this;
  animation->SetTarget(this);
}

void D3D11RenderElement::SetAnimationCoords(const AnimFrame* frame, const D3D11Texture* texture) {
  if (frame == nullptr || texture == nullptr) {
    return;
  }
  const float width = static_cast<float>(texture->width());
  const float height = static_cast<float>(texture->height());
  animation_coords_ = XMFLOAT4(static_cast<float>(frame->x) / width, static_cast<float>(frame->y) / height,
                               static_cast<float>(frame->width) / width, static_cast<float>(frame->height) / height);
}

float D3D11RenderElement::DrawnY(const float& y) const {
  return element_type_ == static_cast<int>(ElementType::World) ? ScriptY(y) : y;
}

bool D3D11RenderElement::WorldBounds(BoundingBox& bounds) {
  D3D11VertexBuffer* buffer = vertex_buffer();
  if (buffer == nullptr) {
    return false;
  }
  buffer->bounds().Transform(bounds, world_matrix());
  // A box mirrored in y is the same box about the mirrored centre.
  bounds.Center.y = DrawnY(bounds.Center.y);
  return true;
}

bool D3D11RenderElement::RayIntersection(const XMFLOAT3& origin, const XMFLOAT3& direction, float& distance) {
  distance = 0.0f;
  D3D11VertexBuffer* buffer = vertex_buffer();
  if (buffer == nullptr) {
    return false;
  }
  // The script's ray, taken into the world space the element is drawn in.
  const XMFLOAT3 from(origin.x, DrawnY(origin.y), origin.z);
  const XMFLOAT3 along(direction.x, DrawnY(direction.y), direction.z);
  const XMMATRIX world = world_matrix();
  BoundingBox bounds;
  buffer->bounds().Transform(bounds, world);
  float entry = 0.0f;
  if (!bounds.Intersects(XMLoadFloat3(&from), XMLoadFloat3(&along), entry)) {
    return false;
  }
  return buffer->Intersect(from, along, distance, world);
}

D3D11Texture* D3D11RenderElement::diffuse_map() { return diffuse_map_.get(); }
D3D11Texture* D3D11RenderElement::normal_map() { return normal_map_.get(); }
D3D11Texture* D3D11RenderElement::specular_map() { return specular_map_.get(); }
D3D11Texture* D3D11RenderElement::light_map() { return light_map_.get(); }
D3D11Effect* D3D11RenderElement::effect() { return effect_.get(); }

}  // namespace moxtrell
