// A script camera: view, projections over the render resolution, unprojection, and "Camera".
#include "d3d11/D3D11Camera.h"

#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/D3D11RenderSettings.h"
#include "d3d11/D3D11ScriptValues.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"

namespace moxtrell {

using namespace math;

namespace {

// Scripts see world y negated unless the render settings invert it.
float ScriptY(const float& y) { return D3D11RenderSettings::Instance()->invert_y() ? y : -y; }

XMVECTOR AddXYZ(const XMVECTOR& point, const XMVECTOR& offset) {
  return XMVectorSet(point.f[0] + offset.f[0], point.f[1] + offset.f[1], point.f[2] + offset.f[2], point.f[3]);
}

}  // namespace

D3D11Camera::D3D11Camera(const v8::FunctionCallbackInfo<v8::Value>& args)
    : D3D11Camera(JSWrapper(args).GetValue<int>(0, 0)) {}

D3D11Camera::D3D11Camera(const int& type) : type_(type) {}

D3D11Camera::~D3D11Camera() { D3D11RenderDevice::Instance()->ForgetCamera(this); }

void D3D11Camera::TranslateLocal(const float& x, const float& y, const float& z) {
  local_translation_.x += x;
  local_translation_.y += z;
  local_translation_.z += y;
}

const XMMATRIX& D3D11Camera::View() {
  const XMMATRIX rotation = XMMatrixRotationRollPitchYawFromVector(rotation_);
  const XMVECTOR forward = XMVector3TransformCoord(base_forward_, rotation);
  const XMVECTOR direction = XMVector3Normalize(forward);
  right_ = XMVector3TransformCoord(base_right_, rotation);
  forward_ = forward;
  // Forward cross right, which is +y without rotation.
  up_ = XMVector3Cross(forward_, right_);

  // The pending movement follows the rotation of this moment, not of the translateBy call.
  translation_ = AddXYZ(translation_, right_ * local_translation_.x);
  translation_ = AddXYZ(translation_, forward_ * local_translation_.y);
  translation_ = AddXYZ(translation_, up_ * local_translation_.z);

  target_ = AddXYZ(translation_, direction);
  view_ = XMMatrixLookToLH(translation_, target_ - translation_, up_);
  local_translation_ = XMFLOAT3();
  return view_;
}

const XMMATRIX& D3D11Camera::Projection() {
  const XMFLOAT2& resolution = D3D11RenderSettings::Instance()->resolution();
  switch (static_cast<CameraType>(type_)) {
    case CameraType::Perspective:
      projection_ = XMMatrixPerspectiveFovRH(fov_, resolution.x / resolution.y, near_plane_, far_plane_);
      break;
    case CameraType::Orthographic:
      projection_ = XMMatrixOrthographicRH(resolution.x / zoom_, resolution.y / zoom_, near_plane_, far_plane_);
      break;
  }
  return projection_;
}

XMFLOAT3 D3D11Camera::Unproject(const float& x, const float& y, const float& z) const {
  const XMFLOAT2& resolution = D3D11RenderSettings::Instance()->resolution();
  const XMVECTOR screen = XMVectorSet(x, resolution.y - y, z, 1.0f);
  // The viewport's depth range is the camera's planes: z = near unprojects from depth 0.
  const XMVECTOR point = XMVector3Unproject(screen, 0.0f, 0.0f, resolution.x, resolution.y, near_plane_,
                                            far_plane_, projection_, view_, XMMatrixIdentity());
  return XMFLOAT3(point.f[0], ScriptY(point.f[1]), point.f[2]);
}

// Script functions.

void D3D11Camera::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  RegisterEnumeration("CameraType", {{"Perspective", 0}, {"Orthographic", 1}});
  RegisterEnumeration("CameraTransformation", {{"Local", 0}, {"Absolute", 1}});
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
  JSStateWrapper::Instance()->RegisterFunctions(rows, 15, prototype);
}

namespace {

// The receiver and three checked numbers, for the functions that take x, y and z.
D3D11Camera* SelfWithVector(JSWrapper& wrapper, float& x, float& y, float& z) {
  D3D11Camera* self = wrapper.Self<D3D11Camera>();
  if (self == nullptr || !wrapper.Check("NNN")) {
    return nullptr;
  }
  x = wrapper.GetValue<float>(0, 0.0f);
  y = wrapper.GetValue<float>(1, 0.0f);
  z = wrapper.GetValue<float>(2, 0.0f);
  return self;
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
  if (!wrapper.Check("N") && !store_on_failure) {
    return;
  }
  (self->*setter)(wrapper.GetValue<float>(0, default_value));
}

void ReturnScalar(const v8::FunctionCallbackInfo<v8::Value>& args, const float& (D3D11Camera::*getter)() const) {
  JSWrapper wrapper(args);
  if (D3D11Camera* self = wrapper.Self<D3D11Camera>()) {
    wrapper.ReturnNumber((self->*getter)());
  }
}

v8::Local<v8::Object> NewXYZ(const float& x, const float& y, const float& z) {
  return NewNumberObject({{"x", x}, {"y", y}, {"z", z}});
}

}  // namespace

void D3D11Camera::JSSetTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  float x, y, z;
  if (D3D11Camera* self = SelfWithVector(wrapper, x, y, z)) {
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
  switch (static_cast<CameraTransformation>(wrapper.GetValue<int>(3, 0))) {
    case CameraTransformation::Local:
      self->TranslateLocal(x, y, z);
      break;
    case CameraTransformation::Absolute:
      // Added as given: unlike setTranslation, y keeps its sign.
      self->translation_ = AddXYZ(self->translation_, XMVectorSet(x, y, z, 0.0f));
      break;
  }
}

void D3D11Camera::JSTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Camera* self = wrapper.Self<D3D11Camera>()) {
    const XMVECTOR& t = self->translation_;
    wrapper.ReturnValue(NewXYZ(t.f[0], ScriptY(t.f[1]), t.f[2]));
  }
}

void D3D11Camera::JSSetRotation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  float x, y, z;
  if (D3D11Camera* self = SelfWithVector(wrapper, x, y, z)) {
    self->rotation_ = XMVectorSet(x, y, z, 1.0f);
  }
}

void D3D11Camera::JSRotateBy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  float x, y, z;
  if (D3D11Camera* self = SelfWithVector(wrapper, x, y, z)) {
    self->rotation_ = AddXYZ(self->rotation_, XMVectorSet(x, y, z, 0.0f));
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
  SetScalar(args, 1.0f, true, &D3D11Camera::set_near_plane);
}

void D3D11Camera::JSNearPlane(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnScalar(args, &D3D11Camera::near_plane);
}

void D3D11Camera::JSSetFarPlane(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetScalar(args, 1000.0f, true, &D3D11Camera::set_far_plane);
}

void D3D11Camera::JSFarPlane(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnScalar(args, &D3D11Camera::far_plane);
}

void D3D11Camera::JSSetFov(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetScalar(args, XM_2PI, true, &D3D11Camera::set_fov);
}

void D3D11Camera::JSFov(const v8::FunctionCallbackInfo<v8::Value>& args) { ReturnScalar(args, &D3D11Camera::fov); }

void D3D11Camera::JSUnproject(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  float x, y, z;
  if (D3D11Camera* self = SelfWithVector(wrapper, x, y, z)) {
    const XMFLOAT3 point = self->Unproject(x, y, z);
    wrapper.ReturnValue(NewXYZ(point.x, point.y, point.z));
  }
}

void D3D11Camera::JSSetZoom(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetScalar(args, 1.0f, false, &D3D11Camera::set_zoom);
}

void D3D11Camera::JSZoom(const v8::FunctionCallbackInfo<v8::Value>& args) { ReturnScalar(args, &D3D11Camera::zoom); }

}  // namespace moxtrell
