// A script camera ("Camera"): position, roll-pitch-yaw orientation and a perspective or
// orthographic projection over the render resolution, plus screen-to-world unprojection.
#pragma once

#include <v8.h>

#include "js/JSObject.h"
#include "math/Math.h"

namespace moxtrell {

enum class CameraType : int {
  Perspective = 0,
  Orthographic = 1,
};

enum class CameraTransformation : int {
  Local = 0,
  Absolute = 1,
};

class D3D11Camera : public JSObject {
 public:
  // The script constructor: argument 0 is the camera type (perspective when missing).
  explicit D3D11Camera(const v8::FunctionCallbackInfo<v8::Value>& args);
  explicit D3D11Camera(const int& type);
  // Takes the camera out of the frame queue (D3D11RenderRegistry), which holds it without owning it.
  ~D3D11Camera() override;

  // Applies the pending local movement with the current rotation and rebuilds the view.
  const math::XMMATRIX& View();
  // Rebuilds the projection from the render resolution; a camera of an unknown type keeps the
  // previous one (the identity until then).
  const math::XMMATRIX& Projection();
  // A point of the render resolution (y from the bottom, z between the near and far planes)
  // through the matrices of the last draw.
  math::XMFLOAT3 Unproject(const float& x, const float& y, const float& z) const;

  const math::XMVECTOR& translation() const { return translation_; }
  const int& type() const { return type_; }

  // Engine-side setters, in engine space (no invert-Y conversion).
  void set_translation(const math::XMVECTOR& translation) { translation_ = translation; }
  void set_rotation(const math::XMVECTOR& rotation) { rotation_ = rotation; }
  // Adds a movement along right (x), up (y) and forward (z), applied by the next View().
  void TranslateLocal(const float& x, const float& y, const float& z);

  const float& near_plane() const { return near_plane_; }
  const float& far_plane() const { return far_plane_; }
  const float& fov() const { return fov_; }
  const float& zoom() const { return zoom_; }
  void set_near_plane(const float& value) { near_plane_ = value; }
  void set_far_plane(const float& value) { far_plane_ = value; }
  void set_fov(const float& value) { fov_ = value; }
  void set_zoom(const float& value) { zoom_ = value; }

  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  static void JSSetTranslation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSTranslateBy(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSTranslation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetRotation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRotateBy(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRotation(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetNearPlane(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSNearPlane(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetFarPlane(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSFarPlane(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetFov(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSFov(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSUnproject(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetZoom(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSZoom(const v8::FunctionCallbackInfo<v8::Value>& args);

  int type_;
  math::XMVECTOR translation_{{0.0f, 0.0f, 0.0f, 1.0f}};
  // x pitch, y yaw, z roll, in radians.
  math::XMVECTOR rotation_{{0.0f, 0.0f, 0.0f, 1.0f}};
  math::XMVECTOR up_{{0.0f, 1.0f, 0.0f, 1.0f}};
  math::XMVECTOR right_{{1.0f, 0.0f, 0.0f, 1.0f}};
  math::XMVECTOR forward_{{0.0f, 0.0f, 1.0f, 1.0f}};
  math::XMVECTOR target_{{0.0f, 0.0f, 1.0f, 1.0f}};
  // Pending movement along right, forward and up, in that order; consumed by View().
  math::XMFLOAT3 local_translation_;
  // Identity until the first draw, so that unprojecting before it, or on a camera whose type
  // has no projection, reads defined values.
  math::XMMATRIX view_ = math::XMMatrixIdentity();
  math::XMMATRIX projection_ = math::XMMatrixIdentity();
  float near_plane_ = 0.01f;
  float far_plane_ = 1000.0f;
  float fov_ = math::XM_PIDIV2;
  float zoom_ = 1.0f;
  math::XMVECTOR base_forward_{{0.0f, 0.0f, 1.0f, 0.0f}};
  math::XMVECTOR base_right_{{1.0f, 0.0f, 0.0f, 0.0f}};
};

}  // namespace moxtrell
