// The script functions of "Camera" and its enumerations, in registration order.
#include "d3d11/D3D11Camera.h"

#include "d3d11/resources/D3D11RenderSettings.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptValues.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

using namespace math;

void D3D11Camera::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  // Local 0 and Absolute 1 are the values that JSTranslateBy casts its fourth argument against.
  RegisterEnumeration("CameraType", {{"Perspective", 0}, {"Orthographic", 1}});
  RegisterEnumeration("CameraTransformation", {{"Local", 0}, {"Absolute", 1}});
  // The rows are in the same order in which the script functions are registered.
  static const JSFunctionRegister rows[] = {
      {"setTranslation", JSSetTranslation},
      {"translateBy", JSTranslateBy},
      {"translation", JSTranslation},
      {"setRotation", JSSetRotation},
      {"rotateBy", JSRotateBy},
      {"rotation", JSRotation},
      {"setNearPlane", JSSetNearPlane},
      {"nearPlane", JSNearPlane},
      {"setFarPlane", JSSetFarPlane},
      {"farPlane", JSFarPlane},
      {"setFov", JSSetFov},
      {"fov", JSFov},
      {"unproject", JSUnproject},
      {"setZoom", JSSetZoom},
      {"zoom", JSZoom},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

namespace {

// The receiver and three checked numbers, for the functions that take x, y and z.
D3D11Camera* SelfWithVector(JSWrapper& wrapper, float& x, float& y, float& z) {
  // A null result stops every caller, so the camera is left unchanged when the receiver or the
  // three numbers fail the check.
  D3D11Camera* self = Receiver<D3D11Camera>(wrapper, "NNN");
  if (self == nullptr) {
    return nullptr;
  }
  // Each value falls back to 0.0 when it cannot be read.
  x = wrapper.GetValue<float>(0, 0.0f);
  y = wrapper.GetValue<float>(1, 0.0f);
  z = wrapper.GetValue<float>(2, 0.0f);
  return self;
}

// x, y and z moved by the given amounts, w kept.
XMVECTOR MovedBy(const XMVECTOR& vector, const float& x, const float& y, const float& z) {
  // The w component is restored explicitly. For example, a translation of (0, 5, 0, 1) moved by
  // (2, -1, 0) gives (2, 4, 0, 1).
  return XMVectorSetW(vector + XMVectorSet(x, y, z, 0.0f), XMVectorGetW(vector));
}

// The plane, field-of-view and zoom setters: one number, stored even when the check fails
// unless store_on_failure is false.
void SetScalar(const v8::FunctionCallbackInfo<v8::Value>& args, const float& default_value,
               const bool& store_on_failure, void (D3D11Camera::*setter)(const float&)) {
  JSWrapper wrapper(args);
  D3D11Camera* self = wrapper.Self<D3D11Camera>();
  if (self == nullptr) {
    return;
  }
  // When the check fails and store_on_failure is true, the setter still runs with whatever
  // GetValue falls back to, here default_value. For example, a bad argument to setNearPlane stores
  // 1.0, while setZoom keeps the old zoom.
  if (!wrapper.Check("N") && !store_on_failure) {
    return;
  }
  (self->*setter)(wrapper.GetValue<float>(0, default_value));
}

}  // namespace

void D3D11Camera::JSSetTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  float x, y, z;
  if (D3D11Camera* self = SelfWithVector(wrapper, x, y, z)) {
    // y is passed through ScriptY before it is stored, and w is fixed at 1.
    self->translation_ = XMVectorSet(x, ScriptY(y), z, 1.0f);
  }
}

void D3D11Camera::JSTranslateBy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  float x, y, z;
  D3D11Camera* self = SelfWithVector(wrapper, x, y, z);
  if (self == nullptr) {
    return;
  }
  // The fourth argument is outside the "NNN" check and defaults to 0, which is Local. Any value
  // other than 0 or 1 matches no case, so nothing moves.
  switch (static_cast<CameraTransformation>(wrapper.GetValue<int>(3, 0))) {
    case CameraTransformation::Local:
      self->TranslateLocal(x, y, z);
      break;
    case CameraTransformation::Absolute:
      // Added as given: unlike setTranslation, y keeps its sign.
      self->translation_ = MovedBy(self->translation_, x, y, z);
      break;
  }
}

void D3D11Camera::JSTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Camera* self = wrapper.Self<D3D11Camera>()) {
    const XMVECTOR& t = self->translation_;
    // y is read back through ScriptY, the same conversion setTranslation applies when storing.
    wrapper.ReturnValue(NewXYZ(t.f[0], ScriptY(t.f[1]), t.f[2]));
  }
}

void D3D11Camera::JSSetRotation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  float x, y, z;
  if (D3D11Camera* self = SelfWithVector(wrapper, x, y, z)) {
    // Rotation is stored as given, with no ScriptY on y, and w is fixed at 1.
    self->rotation_ = XMVectorSet(x, y, z, 1.0f);
  }
}

void D3D11Camera::JSRotateBy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  float x, y, z;
  if (D3D11Camera* self = SelfWithVector(wrapper, x, y, z)) {
    // Each angle is added to the current one, and w is kept.
    self->rotation_ = MovedBy(self->rotation_, x, y, z);
  }
}

void D3D11Camera::JSRotation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Camera* self = wrapper.Self<D3D11Camera>()) {
    const XMVECTOR& r = self->rotation_;
    wrapper.ReturnValue(NewXYZ(r.f[0], r.f[1], r.f[2]));
  }
}

void D3D11Camera::JSSetNearPlane(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // A bad argument still sets the near plane, to 1.0.
  SetScalar(args, 1.0f, true, &D3D11Camera::set_near_plane);
}

void D3D11Camera::JSNearPlane(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11Camera>(args, &D3D11Camera::near_plane_);
}

void D3D11Camera::JSSetFarPlane(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // A bad argument still sets the far plane, to 1000.
  SetScalar(args, 1000.0f, true, &D3D11Camera::set_far_plane);
}

void D3D11Camera::JSFarPlane(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11Camera>(args, &D3D11Camera::far_plane_);
}

void D3D11Camera::JSSetFov(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // A bad argument still sets the field of view, to XM_2PI.
  SetScalar(args, XM_2PI, true, &D3D11Camera::set_fov);
}

void D3D11Camera::JSFov(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11Camera>(args, &D3D11Camera::fov_);
}

void D3D11Camera::JSUnproject(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  float x, y, z;
  if (D3D11Camera* self = SelfWithVector(wrapper, x, y, z)) {
    // The point goes back with y as Unproject gave it, not passed through ScriptY the way
    // translation is.
    const XMFLOAT3 point = self->Unproject(x, y, z);
    wrapper.ReturnValue(NewXYZ(point.x, point.y, point.z));
  }
}

void D3D11Camera::JSSetZoom(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // The only setter here that leaves the value untouched when the argument is not a number.
  SetScalar(args, 1.0f, false, &D3D11Camera::set_zoom);
}

void D3D11Camera::JSZoom(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Like the other getters, this reads the field directly through ReturnMember.
  ReturnMember<D3D11Camera>(args, &D3D11Camera::zoom_);
}

}  // namespace moxtrell
