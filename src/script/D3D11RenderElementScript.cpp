// The 31 script functions every element class registers before its own, in registration order.
#include "d3d11/D3D11RenderElement.h"

#include <string>

#include "content/ContentManager.h"
#include "core/Log.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/D3D11RenderRegistry.h"
#include "d3d11/D3D11Uniforms.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

using namespace math;

// Registers the 31 shared element functions. Model, Polygon and Quad each call this before adding
// rows of their own.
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
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

namespace {

// x and y from arguments 0 and 1, z from argument 2 or the given default.
XMFLOAT4 PointArgument(JSWrapper& wrapper, const float& z, const float& w) {
  // x and y fall back to 0, and z falls back to the caller's value. w is never read from the
  // script.
  return XMFLOAT4(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f), wrapper.GetValue<float>(2, z),
                  w);
}

// setTranslation, setScale and setSize: z is kept when not given. Children inherit the
// translation and the scale, not the size.
void SetPoint(const v8::FunctionCallbackInfo<v8::Value>& args, XMFLOAT4 D3D11RenderElement::*field,
              const bool& inherited) {
  // Only x and y are required, so a third argument is optional.
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "NN")) {
    // MoveChildren runs before the new value is written, for translation and scale only; setSize
    // skips it.
    if (inherited) {
      self->MoveChildren();
    }
    XMFLOAT4& point = self->*field;
    // Passing the current z as the fallback keeps it when no z is given. For example,
    // setTranslation(3, 4) on (0, 0, 7) gives (3, 4, 7, 1).
    point = PointArgument(wrapper, point.z, 1.0f);
  }
}

// Returns x, y and z through NewUnsignedZeroXYZ. w is never returned.
void ReturnPoint(const v8::FunctionCallbackInfo<v8::Value>& args, XMFLOAT4 D3D11RenderElement::*field) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    const XMFLOAT4& point = self->*field;
    wrapper.ReturnValue(NewUnsignedZeroXYZ(point.x, point.y, point.z));
  }
}

// The overrides take a path or nothing: anything that is not a string clears them silently.
template <typename T>
void SetOverride(const v8::FunctionCallbackInfo<v8::Value>& args, ContentRef<T> D3D11RenderElement::*slot,
                 const char* kind) {
  JSWrapper wrapper(args);
  // Only a receiver is required here, because a missing or non-string argument is a valid way to
  // clear the override.
  D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>();
  if (self == nullptr) {
    return;
  }
  // Error reporting is switched off just around this check, so a non-string argument is not
  // reported, and it is switched back on before anything else is read.
  wrapper.set_error_checks(false);
  const bool named = wrapper.Check("S");
  wrapper.set_error_checks(true);
  // GetOfKind gets the kind text, such as "a texture". When no name is given, content is null and
  // reset clears the slot.
  T* content = named ? ContentManager::Instance()->GetOfKind<T>(wrapper.GetValue<std::string>(0, ""), kind) : nullptr;
  (self->*slot).reset(content);
}

}  // namespace

void D3D11RenderElement::JSSetTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetPoint(args, &D3D11RenderElement::translation_, true);
}

// Both z and w fall back to 0, so translateBy(1, 2) moves only x and y. The deltas go through
// Translate rather than a direct write.
void D3D11RenderElement::JSTranslateBy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "NN")) {
    const XMFLOAT4 by = PointArgument(wrapper, 0.0f, 0.0f);
    self->Translate(by.x, by.y, by.z);
  }
}

void D3D11RenderElement::JSSetZ(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Like setTranslation, MoveChildren runs before the write, and w is reset to 1 together with z.
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "N")) {
    self->MoveChildren();
    self->translation_.z = wrapper.GetValue<float>(0, 0.0f);
    self->translation_.w = 1.0f;
  }
}

void D3D11RenderElement::JSTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnPoint(args, &D3D11RenderElement::translation_);
}

void D3D11RenderElement::JSSetRotation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // All three angles are required, so the z fallback of PointArgument is never used. w is set to
  // 1.
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "NNN")) {
    self->MoveChildren();
    self->rotation_ = PointArgument(wrapper, 0.0f, 1.0f);
  }
}

void D3D11RenderElement::JSRotateBy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "NNN")) {
    // w of the delta is 0 and unused. Only x, y and z are added, after MoveChildren.
    const XMFLOAT4 by = PointArgument(wrapper, 0.0f, 0.0f);
    self->MoveChildren();
    self->rotation_.x += by.x;
    self->rotation_.y += by.y;
    self->rotation_.z += by.z;
  }
}

void D3D11RenderElement::JSRotation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnPoint(args, &D3D11RenderElement::rotation_);
}

void D3D11RenderElement::JSSetScale(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetPoint(args, &D3D11RenderElement::scale_, true);
}

void D3D11RenderElement::JSScale(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnPoint(args, &D3D11RenderElement::scale_);
}

// The offset is stored negated. The z fallback negates the stored z back, so an omitted z keeps
// the value the script last saw.
void D3D11RenderElement::JSSetOffset(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "NN")) {
    const XMFLOAT4 offset = PointArgument(wrapper, -self->offset_.z, 1.0f);
    // For example, setOffset(2, 3) on a stored (..., ..., -5) reads z 5 and stores (-2, -3, -5,
    // 1).
    self->offset_ = XMFLOAT4(-offset.x, -offset.y, -offset.z, 1.0f);
  }
}

void D3D11RenderElement::JSOffset(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    const XMFLOAT4& o = self->offset_;
    // Negates again, so the script reads back the values it set.
    wrapper.ReturnValue(NewUnsignedZeroXYZ(-o.x, -o.y, -o.z));
  }
}

void D3D11RenderElement::JSSetSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Size keeps its z like the others but does not move children.
  SetPoint(args, &D3D11RenderElement::size_, false);
}

void D3D11RenderElement::JSSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnPoint(args, &D3D11RenderElement::size_);
}

void D3D11RenderElement::JSSetMaterial(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "S")) {
    // The path is fetched as "a material" and replaces the current material.
    const std::string path = wrapper.GetValue<std::string>(0, "");
    self->material_.reset(ContentManager::Instance()->GetOfKind<D3D11Material>(path, "a material"));
  }
}

void D3D11RenderElement::JSSetTechnique(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Stores the checked string as the technique. "Default" is only the read fallback.
  SetMember<D3D11RenderElement>(args, "S", &D3D11RenderElement::technique_, "Default");
}

void D3D11RenderElement::JSSpawn(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "S");
  // Once spawned_ is set, later spawn calls do nothing.
  if (self == nullptr || self->spawned_) {
    return;
  }
  // The target is looked up by name in the registry, where scripted render targets add themselves
  // on construction.
  self->Spawn(D3D11RenderRegistry::Instance().GetRenderTarget(wrapper.GetValue<std::string>(0, "")));
}

void D3D11RenderElement::JSSpawned(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11RenderElement>(args, &D3D11RenderElement::spawned_);
}

void D3D11RenderElement::JSSetBlend(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "NNN")) {
    // PointArgument is reused for the colour. All three channels are checked, and the w of 1 is
    // discarded.
    const XMFLOAT4 colour = PointArgument(wrapper, 0.0f, 1.0f);
    self->SetBlend(colour.x, colour.y, colour.z);
  }
}

void D3D11RenderElement::JSBlend(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = wrapper.Self<D3D11RenderElement>()) {
    const XMFLOAT3& b = self->blend_;
    // The blend is returned as r, g and b through NewRGB.
    wrapper.ReturnValue(NewRGB(b.x, b.y, b.z));
  }
}

void D3D11RenderElement::JSSetAlpha(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "N")) {
    // Goes through SetAlpha rather than writing alpha_; 1 is only the read fallback.
    self->SetAlpha(wrapper.GetValue<float>(0, 1.0f));
  }
}

void D3D11RenderElement::JSAlpha(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11RenderElement>(args, &D3D11RenderElement::alpha_);
}

void D3D11RenderElement::JSSetUniform(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // The format checks the int slot, the name and only the first value. Values 3 to 5 fall back to
  // 0, so setUniform(1, "tint", 0.5) sends {0.5, 0, 0, 0}.
  if (D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "NSN")) {
    const float values[4] = {wrapper.GetValue<float>(2, 0.0f), wrapper.GetValue<float>(3, 0.0f),
                             wrapper.GetValue<float>(4, 0.0f), wrapper.GetValue<float>(5, 0.0f)};
    self->uniforms_->SetUniform(wrapper.GetValue<int>(0, 1), wrapper.GetValue<std::string>(1, ""), values);
  }
}

void D3D11RenderElement::JSSetAnimation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "O");
  if (self == nullptr) {
    return;
  }
  // Object is null when argument 0 is an object but not an Animation. That case is logged and the
  // current animation is kept.
  Animation* animation = wrapper.Object<Animation>(0);
  if (animation == nullptr) {
    Log(LogSeverity::Error,
        wrapper.CallName() + "The first argument is not a sprite animation, the element keeps its animation");
    return;
  }
  self->SetAnimation(animation);
}

void D3D11RenderElement::JSSetDiffuseMap(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Shares SetOverride with the other maps; a missing name clears the diffuse map.
  SetOverride(args, &D3D11RenderElement::diffuse_map_, "a texture");
}

void D3D11RenderElement::JSSetNormalMap(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetOverride(args, &D3D11RenderElement::normal_map_, "a texture");
}

void D3D11RenderElement::JSSetSpecularMap(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetOverride(args, &D3D11RenderElement::specular_map_, "a texture");
}

void D3D11RenderElement::JSSetLightMap(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetOverride(args, &D3D11RenderElement::light_map_, "a texture");
}

void D3D11RenderElement::JSSetEffect(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Same path as the texture maps, fetched with the kind "an effect".
  SetOverride(args, &D3D11RenderElement::effect_, "an effect");
}

void D3D11RenderElement::JSDestroy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // destroy maps straight onto Despawn through CallMember.
  CallMember<D3D11RenderElement>(args, &D3D11RenderElement::Despawn);
}

// Takes six numbers, the ray's origin and then its direction. It returns the hit distance as a
// number, or false on a miss or when there is no geometry.
void D3D11RenderElement::JSRayIntersection(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11RenderElement* self = Receiver<D3D11RenderElement>(wrapper, "NNNNNN");
  if (self == nullptr) {
    return;
  }
  // With no vertex buffer, the error is logged and false is returned, the same value a script gets
  // for a miss.
  if (self->vertex_buffer() == nullptr) {
    Log(LogSeverity::Error, wrapper.CallName() + "The element has no geometry yet, the ray cannot hit it");
    wrapper.ReturnBoolean(false);
    return;
  }
  const XMFLOAT3 origin(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f),
                        wrapper.GetValue<float>(2, 0.0f));
  const XMFLOAT3 direction(wrapper.GetValue<float>(3, 0.0f), wrapper.GetValue<float>(4, 0.0f),
                           wrapper.GetValue<float>(5, 0.0f));
  // Only read after RayIntersection reports a hit.
  float distance = 0.0f;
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
  // When WorldBounds fails, the error is logged and no return value is set.
  if (!self->WorldBounds(bounds)) {
    Log(LogSeverity::Error, wrapper.CallName() + "The element has no geometry yet, it has no bounds");
    return;
  }
  JSStateWrapper* state = JSStateWrapper::Instance();
  // The result has two properties, center and extents, each an x, y, z object.
  v8::Local<v8::Object> result = JSWrapper::CreateObject();
  state->SetProperty(result, "center", NewUnsignedZeroXYZ(bounds.Center.x, bounds.Center.y, bounds.Center.z));
  state->SetProperty(result, "extents", NewUnsignedZeroXYZ(bounds.Extents.x, bounds.Extents.y, bounds.Extents.z));
  wrapper.ReturnValue(result);
}

}  // namespace moxtrell
