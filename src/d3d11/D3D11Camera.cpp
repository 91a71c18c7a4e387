// A script camera: view, projections over the render resolution and unprojection.
#include "d3d11/D3D11Camera.h"

#include "d3d11/D3D11RenderRegistry.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "js/JSWrapper.h"

namespace moxtrell {

using namespace math;

namespace {

// Adds only x, y and z and keeps the point's w, so a translation with w of 1 stays at 1 however
// many scaled direction vectors are added to it.
XMVECTOR AddXYZ(const XMVECTOR& point, const XMVECTOR& offset) {
  return XMVectorSet(point.f[0] + offset.f[0], point.f[1] + offset.f[1], point.f[2] + offset.f[2], point.f[3]);
}

}  // namespace

D3D11Camera::D3D11Camera(const v8::FunctionCallbackInfo<v8::Value>& args)
    : D3D11Camera(JSWrapper(args).GetValue<int>(0, 0)) {}

D3D11Camera::D3D11Camera(const int& type) : type_(type) {}

D3D11Camera::~D3D11Camera() { D3D11RenderRegistry::Instance().ForgetCamera(this); }

// The arguments are stored crossed: y goes to the z slot, which View applies along up, and z goes
// to the y slot, which View applies along forward. TranslateLocal(0, 2, 5) stores (0, 5, 2), so
// the camera moves 5 units forward and 2 up. Calls add up until the next View.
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

  // The target is one unit ahead along the normalized forward, so the look direction handed to the
  // matrix is a unit vector whatever the rotation.
  target_ = AddXYZ(translation_, direction);
  view_ = XMMatrixLookToLH(translation_, target_ - translation_, up_);
  // Cleared so that a second View before any new movement returns the same matrix instead of
  // moving the camera again.
  local_translation_ = XMFLOAT3();
  return view_;
}

const XMMATRIX& D3D11Camera::Projection() {
  const XMFLOAT2& resolution = D3D11RenderSettings::Instance()->resolution();
  switch (static_cast<CameraType>(type_)) {
    case CameraType::Perspective:
      // The aspect ratio is width over height: 1280 by 720 gives about 1.78.
      projection_ = XMMatrixPerspectiveFovRH(fov_, resolution.x / resolution.y, near_plane_, far_plane_);
      break;
    case CameraType::Orthographic:
      // The view spans the resolution divided by zoom: at 1280 by 720, a zoom of 2 shows 640 by
      // 360 units, so everything appears twice as large.
      projection_ = XMMatrixOrthographicRH(resolution.x / zoom_, resolution.y / zoom_, near_plane_, far_plane_);
      break;
  }
  return projection_;
}

XMFLOAT3 D3D11Camera::Unproject(const float& x, const float& y, const float& z) const {
  const XMFLOAT2& resolution = D3D11RenderSettings::Instance()->resolution();
  // Script y counts from the bottom while the unprojection's viewport counts from the top: y of 0
  // on a 720-high resolution becomes 720.
  const XMVECTOR screen = XMVectorSet(x, resolution.y - y, z, 1.0f);
  // The viewport's depth range is the camera's planes: z = near unprojects from depth 0.
  const XMVECTOR point = XMVector3Unproject(screen, 0.0f, 0.0f, resolution.x, resolution.y, near_plane_,
                                            far_plane_, projection_, view_, XMMatrixIdentity());
  return XMFLOAT3(point.f[0], ScriptY(point.f[1]), point.f[2]);
}

}  // namespace moxtrell
