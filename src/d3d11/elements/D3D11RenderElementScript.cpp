// The 31 script functions every element class registers before its own, in registration order.
#include "d3d11/elements/D3D11RenderElement.h"

#include <string>

#include "core/Log.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11LoadedContent.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/D3D11ScriptValues.h"
#include "d3d11/D3D11Texture.h"
#include "d3d11/D3D11Uniforms.h"
#include "d3d11/D3D11VertexBuffer.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"

namespace moxtrell {

using namespace math;

// The table is static, and its count comes from sizeof, so a row added or removed needs no other
// change; element classes register their own functions after these.
void D3D11RenderElement::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  static const JSFunctionRegister rows[] = {
      {"setTranslation", JSSetTranslation},
      {"translateBy", JSTranslateBy},
      {"setZ", JSSetZ},
      {"translation", JSTranslation},
      {"setRotation", JSSetRotation},
      {"rotateBy", JSRotateBy},
      {"rotation", JSRotation},
      {"setScale", JSSetScale},
      {"scale", JSScale},
      {"setOffset", JSSetOffset},
      {"offset", JSOffset},
      {"setSize", JSSetSize},
      {"size", JSSize},
      {"setMaterial", JSSetMaterial},
      {"setTechnique", JSSetTechnique},
      {"spawn", JSSpawn},
      {"spawned", JSSpawned},
      {"setBlend", JSSetBlend},
      {"blend", JSBlend},
      {"setAlpha", JSSetAlpha},
      {"alpha", JSAlpha},
      {"setUniform", JSSetUniform},
      {"setAnimation", JSSetAnimation},
      {"setDiffuseMap", JSSetDiffuseMap},
      {"setNormalMap", JSSetNormalMap},
      {"setSpecularMap", JSSetSpecularMap},
      {"setLightMap", JSSetLightMap},
      {"setEffect", JSSetEffect},
      {"destroy", JSDestroy},
      {"rayIntersection", JSRayIntersection},
      {"bounds", JSBounds},
  };
  // With the 31 rows, sizeof(rows) / sizeof(rows[0]) is 31.
  JSStateWrapper::Instance()->RegisterFunctions(rows, static_cast<int>(sizeof(rows) / sizeof(rows[0])), prototype);
}

namespace {

// The receiver when it is an element and the arguments pass the check, null otherwise (after
// the message of whichever failed).
D3D11RenderElement* Receiver(JSWrapper& wrapper, const char* letters) {
  // Self is tried before Check, so a receiver that is not an element fails without its arguments
  // being checked.
  D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>();
  if (self == nullptr || !wrapper.Check(letters)) {
    return nullptr;
  }
  return self;
}

// x and y from arguments 0 and 1, z from argument 2 or the given default.
XMFLOAT4 PointArgument(JSWrapper& wrapper, const float& z, const float& w) {
  // Arguments 0 and 1 are required by the callers' checks; only z falls back. Example:
  // setTranslation(3, 4) on an element at z 5 gives (3, 4, 5, 1).
  return XMFLOAT4(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f), wrapper.GetValue<float>(2, z),
                  w);
}

// A zero component reads as 0, never as -0.
v8::Local<v8::Object> NewXYZ(const float& x, const float& y, const float& z) {
  // Under IEEE rounding, -0 + 0 is +0, while every other value is unchanged.
  return NewNumberObject({{"x", x + 0.0f}, {"y", y + 0.0f}, {"z", z + 0.0f}});
}

// The overrides take a path or nothing: anything that is not a string clears them silently.
template <typename T>
T* OverrideArgument(JSWrapper& wrapper, const char* kind) {
  // Error checks are off only for this test, so a missing or non-string argument clears the
  // override without a logged message. They are back on before the lookup.
  wrapper.set_error_checks(false);
  const bool named = wrapper.Check("S");
  wrapper.set_error_checks(true);
  // A non-string gives null, and resetting to null drops the override. Example: setDiffuseMap() or
  // setDiffuseMap(null) both clear it.
  return named ? ContentManager::Instance()->GetOfKind<T>(wrapper.GetValue<std::string>(0, ""), kind) : nullptr;
}

}  // namespace

void D3D11RenderElement::JSSetTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "NN")) {
    // The current z is the default, so a two-argument call moves only x and y; w is forced to 1
    // either way.
    self->translation_ = PointArgument(wrapper, self->translation_.z, 1.0f);
  }
}

void D3D11RenderElement::JSTranslateBy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "NN")) {
    // The default z and w are 0 because these are amounts to move by, not a point: translateBy(1,
    // 2) leaves z where it is.
    const XMFLOAT4 by = PointArgument(wrapper, 0.0f, 0.0f);
    self->Translate(by.x, by.y, by.z);
  }
}

void D3D11RenderElement::JSSetZ(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "N")) {
    // w is reset to 1 together with z.
    self->translation_.z = wrapper.GetValue<float>(0, 0.0f);
    self->translation_.w = 1.0f;
  }
}

void D3D11RenderElement::JSTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // The getters use Self without Check, so extra arguments are ignored; a receiver that is not an
  // element returns nothing.
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    const XMFLOAT4& t = self->translation_;
    wrapper.ReturnValue(NewXYZ(t.x, t.y, t.z));
  }
}

void D3D11RenderElement::JSSetRotation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "NNN")) {
    // All three angles are required, so z has no default to keep.
    self->rotation_ = PointArgument(wrapper, 0.0f, 1.0f);
  }
}

void D3D11RenderElement::JSRotateBy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "NNN")) {
    const XMFLOAT4 by = PointArgument(wrapper, 0.0f, 0.0f);
    // Added per component, w untouched. Example: rotation (0, 0, 1) after rotateBy(0, 0, 0.5) is
    // (0, 0, 1.5).
    self->rotation_.x += by.x;
    self->rotation_.y += by.y;
    self->rotation_.z += by.z;
  }
}

void D3D11RenderElement::JSRotation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    const XMFLOAT4& r = self->rotation_;
    wrapper.ReturnValue(NewXYZ(r.x, r.y, r.z));
  }
}

void D3D11RenderElement::JSSetScale(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "NN")) {
    self->scale_ = PointArgument(wrapper, self->scale_.z, 1.0f);
  }
}

void D3D11RenderElement::JSScale(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    const XMFLOAT4& s = self->scale_;
    wrapper.ReturnValue(NewXYZ(s.x, s.y, s.z));
  }
}

void D3D11RenderElement::JSSetOffset(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "NN")) {
    // The offset is stored negated. So the default z is the negated stored z, which is the z the
    // script sees. Example: stored (-1, -2, -3) reads as (1, 2, 3); setOffset(5, 6) builds (5, 6,
    // 3) and stores (-5, -6, -3, 1).
    const XMFLOAT4 offset = PointArgument(wrapper, -self->offset_.z, 1.0f);
    self->offset_ = XMFLOAT4(-offset.x, -offset.y, -offset.z, 1.0f);
  }
}

void D3D11RenderElement::JSOffset(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    const XMFLOAT4& o = self->offset_;
    // Negated back, so the script reads what it set.
    wrapper.ReturnValue(NewXYZ(-o.x, -o.y, -o.z));
  }
}

void D3D11RenderElement::JSSetSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "NN")) {
    // Like setTranslation, a two-argument call keeps the current z.
    self->size_ = PointArgument(wrapper, self->size_.z, 1.0f);
  }
}

void D3D11RenderElement::JSSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    const XMFLOAT4& s = self->size_;
    wrapper.ReturnValue(NewXYZ(s.x, s.y, s.z));
  }
}

void D3D11RenderElement::JSSetMaterial(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "S")) {
    // Check "S" guarantees a string, so the "" default is not reached. A lookup that yields null
    // leaves material_ null, and the queue then draws with the device's default material.
    const std::string path = wrapper.GetValue<std::string>(0, "");
    self->material_.reset(ContentManager::Instance()->GetOfKind<D3D11Material>(path, "a material"));
  }
}

void D3D11RenderElement::JSSetTechnique(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "S")) {
    // Any string is taken as it stands.
    self->technique_ = wrapper.GetValue<std::string>(0, "Default");
  }
}

void D3D11RenderElement::JSSpawn(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // An already-spawned element returns here silently. A target lookup that yields null also leaves
  // the element unspawned, because Spawn ignores a null target.
  D3D11RenderElement* self = Receiver(wrapper, "S");
  if (self == nullptr || self->spawned_) {
    return;
  }
  self->Spawn(D3D11RenderDevice::Instance()->GetRenderTarget(wrapper.GetValue<std::string>(0, "")));
}

void D3D11RenderElement::JSSpawned(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    // Reads the flag only: an element despawned by destroy reads false even while a queue still
    // lists it.
    wrapper.ReturnBoolean(self->spawned_);
  }
}

void D3D11RenderElement::JSSetBlend(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "NNN")) {
    // Only x, y and z are used as red, green and blue; w is not passed on.
    const XMFLOAT4 colour = PointArgument(wrapper, 0.0f, 1.0f);
    self->SetBlend(colour.x, colour.y, colour.z);
  }
}

void D3D11RenderElement::JSBlend(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    const XMFLOAT3& b = self->blend_;
    // The keys are r, g and b, unlike the x, y and z of the other getters.
    wrapper.ReturnValue(NewNumberObject({{"r", b.x}, {"g", b.y}, {"b", b.z}}));
  }
}

void D3D11RenderElement::JSSetAlpha(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "N")) {
    self->SetAlpha(wrapper.GetValue<float>(0, 1.0f));
  }
}

void D3D11RenderElement::JSAlpha(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    wrapper.ReturnNumber(self->alpha_);
  }
}

void D3D11RenderElement::JSSetUniform(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver(wrapper, "NSN")) {
    // Argument 0 is an int, 1 the uniform's name, and 2 to 5 up to four values. Check "NSN"
    // requires the first three, and missing values are 0. Example: setUniform(1, "tint", 0.5)
    // passes {0.5, 0, 0, 0}.
    const float values[4] = {wrapper.GetValue<float>(2, 0.0f), wrapper.GetValue<float>(3, 0.0f),
                             wrapper.GetValue<float>(4, 0.0f), wrapper.GetValue<float>(5, 0.0f)};
    self->uniforms_->SetUniform(wrapper.GetValue<int>(0, 1), wrapper.GetValue<std::string>(1, ""), values);
  }
}

void D3D11RenderElement::JSSetAnimation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Check "O" only requires an object; whether it is an animation is tested next.
  D3D11RenderElement* self = Receiver(wrapper, "O");
  if (self == nullptr) {
    return;
  }
  // Null when argument 0 is an object that is not an Animation. That is logged, and the current
  // animation stays.
  Animation* animation = wrapper.Object<Animation>(0);
  if (animation == nullptr) {
    Log(LogSeverity::Error,
        wrapper.CallName() + "The first argument is not a sprite animation, the element keeps its animation");
    return;
  }
  self->SetAnimation(animation);
}

void D3D11RenderElement::JSSetDiffuseMap(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // No Receiver here: any argument, or none, is accepted, and OverrideArgument decides between a
  // path and clearing.
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    self->diffuse_map_.reset(OverrideArgument<D3D11Texture>(wrapper, "a texture"));
  }
}

void D3D11RenderElement::JSSetNormalMap(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    self->normal_map_.reset(OverrideArgument<D3D11Texture>(wrapper, "a texture"));
  }
}

void D3D11RenderElement::JSSetSpecularMap(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    self->specular_map_.reset(OverrideArgument<D3D11Texture>(wrapper, "a texture"));
  }
}

void D3D11RenderElement::JSSetLightMap(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    self->light_map_.reset(OverrideArgument<D3D11Texture>(wrapper, "a texture"));
  }
}

void D3D11RenderElement::JSSetEffect(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    self->effect_.reset(OverrideArgument<D3D11Effect>(wrapper, "an effect"));
  }
}

void D3D11RenderElement::JSDestroy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    // Despawns only. The element itself is deleted when its script object is collected, and the
    // queue drops it at its next walk.
    self->Despawn();
  }
}

void D3D11RenderElement::JSRayIntersection(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Six numbers: origin x, y, z, then direction x, y, z.
  D3D11RenderElement* self = Receiver(wrapper, "NNNNNN");
  if (self == nullptr) {
    return;
  }
  // Without geometry there is nothing to test, so the call logs and returns false.
  if (self->vertex_buffer() == nullptr) {
    Log(LogSeverity::Error, wrapper.CallName() + "The element has no geometry yet, the ray cannot hit it");
    wrapper.ReturnBoolean(false);
    return;
  }
  const XMFLOAT3 origin(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f),
                        wrapper.GetValue<float>(2, 0.0f));
  const XMFLOAT3 direction(wrapper.GetValue<float>(3, 0.0f), wrapper.GetValue<float>(4, 0.0f),
                           wrapper.GetValue<float>(5, 0.0f));
  float distance = 0.0f;
  // A hit returns the distance as a number and a miss returns false. A hit at distance 0 is falsy
  // in script, so callers must compare with false rather than test truth.
  if (self->RayIntersection(origin, direction, distance)) {
    wrapper.ReturnNumber(distance);
  } else {
    wrapper.ReturnBoolean(false);
  }
}

void D3D11RenderElement::JSBounds(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>();
  if (self == nullptr) {
    return;
  }
  BoundingBox bounds;
  // With no geometry the call logs and sets no return value, so the script gets undefined.
  if (!self->WorldBounds(bounds)) {
    Log(LogSeverity::Error, wrapper.CallName() + "The element has no geometry yet, it has no bounds");
    return;
  }
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Object> result = JSWrapper::CreateObject();
  // center and extents are each returned as an x, y, z object through NewXYZ, so their zero
  // components read as 0, never -0.
  state->SetProperty(result, "center", NewXYZ(bounds.Center.x, bounds.Center.y, bounds.Center.z));
  state->SetProperty(result, "extents", NewXYZ(bounds.Extents.x, bounds.Extents.y, bounds.Extents.z));
  wrapper.ReturnValue(result);
}

}  // namespace moxtrell
