// Row-vector 4x4 matrices: products, inverse, the camera's view and projections, and vector transforms.
//
// A point is a row vector multiplied on the left, so in A * B the transform A applies first and a
// vertex reaches clip space as v * World * View * Projection. Rotations turn counter-clockwise
// about their axis when looking down the axis towards the origin (right-hand rule), the
// look-to view is left-handed (forward is +z) and the projections are right-handed (forward
// is -z) with depth 0..1.
#pragma once

#include <limits>

#include "math/Vector.h"

namespace moxtrell::math {

struct XMMATRIX {
  XMVECTOR r[4];

  XMMATRIX() = default;
  XMMATRIX(FXMVECTOR r0, FXMVECTOR r1, FXMVECTOR r2, FXMVECTOR r3) : r{r0, r1, r2, r3} {}
  XMMATRIX(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
           float m21, float m22, float m23, float m30, float m31, float m32, float m33)
      : r{XMVECTOR{{m00, m01, m02, m03}}, XMVECTOR{{m10, m11, m12, m13}}, XMVECTOR{{m20, m21, m22, m23}},
          XMVECTOR{{m30, m31, m32, m33}}} {}

  float operator()(int row, int column) const { return r[row].f[column]; }
  float& operator()(int row, int column) { return r[row].f[column]; }
};

static_assert(sizeof(XMMATRIX) == 64 && std::is_trivially_copyable<XMMATRIX>::value, "XMMATRIX is 16 floats");

using FXMMATRIX = const XMMATRIX&;
using CXMMATRIX = const XMMATRIX&;

inline XMMATRIX XMMatrixSet(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                            float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                            float m32, float m33) {
  return XMMATRIX(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
}

inline XMMATRIX XMMatrixIdentity() {
  return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

inline XMMATRIX XMLoadFloat4x4(const XMFLOAT4X4* source) {
  XMMATRIX result;
  std::memcpy(&result, source->m, sizeof(result));
  return result;
}

inline void XMStoreFloat4x4(XMFLOAT4X4* destination, FXMMATRIX m) {
  std::memcpy(destination->m, &m, sizeof(m));
}

// The row vector v times m, all four components.
inline XMVECTOR XMVector4Transform(FXMVECTOR v, FXMMATRIX m) {
  XMVECTOR result;
  for (int column = 0; column < 4; ++column) {
    result.f[column] = v.f[0] * m.r[0].f[column] + v.f[1] * m.r[1].f[column] + v.f[2] * m.r[2].f[column] +
                       v.f[3] * m.r[3].f[column];
  }
  return result;
}

// Product a * b: a's transform first, then b's.
inline XMMATRIX XMMatrixMultiply(FXMMATRIX a, FXMMATRIX b) {
  return XMMATRIX(XMVector4Transform(a.r[0], b), XMVector4Transform(a.r[1], b), XMVector4Transform(a.r[2], b),
                  XMVector4Transform(a.r[3], b));
}

inline XMMATRIX operator*(FXMMATRIX a, FXMMATRIX b) { return XMMatrixMultiply(a, b); }
inline XMMATRIX& operator*=(XMMATRIX& a, FXMMATRIX b) { return a = XMMatrixMultiply(a, b); }

inline XMMATRIX XMMatrixTranspose(FXMMATRIX m) {
  XMMATRIX result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      result.r[row].f[column] = m.r[column].f[row];
    }
  }
  return result;
}

namespace detail {

// The 2x2 minors of the top two rows (s) and of the bottom two rows (c), shared by the
// determinant and the adjugate.
struct Minors {
  float s[6];
  float c[6];
  float determinant;
};

inline Minors ComputeMinors(FXMMATRIX m) {
  const float* a0 = m.r[0].f;
  const float* a1 = m.r[1].f;
  const float* a2 = m.r[2].f;
  const float* a3 = m.r[3].f;
  Minors minors{};
  minors.s[0] = a0[0] * a1[1] - a1[0] * a0[1];
  minors.s[1] = a0[0] * a1[2] - a1[0] * a0[2];
  minors.s[2] = a0[0] * a1[3] - a1[0] * a0[3];
  minors.s[3] = a0[1] * a1[2] - a1[1] * a0[2];
  minors.s[4] = a0[1] * a1[3] - a1[1] * a0[3];
  minors.s[5] = a0[2] * a1[3] - a1[2] * a0[3];
  minors.c[0] = a2[0] * a3[1] - a3[0] * a2[1];
  minors.c[1] = a2[0] * a3[2] - a3[0] * a2[2];
  minors.c[2] = a2[0] * a3[3] - a3[0] * a2[3];
  minors.c[3] = a2[1] * a3[2] - a3[1] * a2[2];
  minors.c[4] = a2[1] * a3[3] - a3[1] * a2[3];
  minors.c[5] = a2[2] * a3[3] - a3[2] * a2[3];
  const float* s = minors.s;
  const float* c = minors.c;
  minors.determinant = s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
  return minors;
}

}  // namespace detail

inline XMVECTOR XMMatrixDeterminant(FXMMATRIX m) { return XMVectorReplicate(detail::ComputeMinors(m).determinant); }

// The inverse through the adjugate. The determinant is written to *determinant (replicated)
// when that is not null. A singular matrix has no inverse: every entry of the result is NaN,
// so a point mapped through it fails every comparison instead of landing somewhere plausible.
inline XMMATRIX XMMatrixInverse(XMVECTOR* determinant, FXMMATRIX m) {
  detail::Minors minors = detail::ComputeMinors(m);
  if (determinant != nullptr) {
    *determinant = XMVectorReplicate(minors.determinant);
  }
  float inverse = 1.0f / minors.determinant;
  if (!std::isfinite(inverse)) {
    XMVECTOR nan = XMVectorReplicate(std::numeric_limits<float>::quiet_NaN());
    return XMMATRIX(nan, nan, nan, nan);
  }
  const float* a0 = m.r[0].f;
  const float* a1 = m.r[1].f;
  const float* a2 = m.r[2].f;
  const float* a3 = m.r[3].f;
  const float* s = minors.s;
  const float* c = minors.c;
  XMMATRIX result(
      a1[1] * c[5] - a1[2] * c[4] + a1[3] * c[3], -a0[1] * c[5] + a0[2] * c[4] - a0[3] * c[3],
      a3[1] * s[5] - a3[2] * s[4] + a3[3] * s[3], -a2[1] * s[5] + a2[2] * s[4] - a2[3] * s[3],

      -a1[0] * c[5] + a1[2] * c[2] - a1[3] * c[1], a0[0] * c[5] - a0[2] * c[2] + a0[3] * c[1],
      -a3[0] * s[5] + a3[2] * s[2] - a3[3] * s[1], a2[0] * s[5] - a2[2] * s[2] + a2[3] * s[1],

      a1[0] * c[4] - a1[1] * c[2] + a1[3] * c[0], -a0[0] * c[4] + a0[1] * c[2] - a0[3] * c[0],
      a3[0] * s[4] - a3[1] * s[2] + a3[3] * s[0], -a2[0] * s[4] + a2[1] * s[2] - a2[3] * s[0],

      -a1[0] * c[3] + a1[1] * c[1] - a1[2] * c[0], a0[0] * c[3] - a0[1] * c[1] + a0[2] * c[0],
      -a3[0] * s[3] + a3[1] * s[1] - a3[2] * s[0], a2[0] * s[3] - a2[1] * s[1] + a2[2] * s[0]);
  for (XMVECTOR& row : result.r) {
    row = XMVectorScale(row, inverse);
  }
  return result;
}

inline XMMATRIX XMMatrixScaling(float x, float y, float z) {
  return XMMATRIX(x, 0.0f, 0.0f, 0.0f, 0.0f, y, 0.0f, 0.0f, 0.0f, 0.0f, z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}
inline XMMATRIX XMMatrixScalingFromVector(FXMVECTOR scale) {
  return XMMatrixScaling(scale.f[0], scale.f[1], scale.f[2]);
}

inline XMMATRIX XMMatrixTranslation(float x, float y, float z) {
  return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, x, y, z, 1.0f);
}
inline XMMATRIX XMMatrixTranslationFromVector(FXMVECTOR offset) {
  return XMMatrixTranslation(offset.f[0], offset.f[1], offset.f[2]);
}

// Rotation about X: +y turns towards +z.
inline XMMATRIX XMMatrixRotationX(float angle) {
  float s = std::sin(angle);
  float c = std::cos(angle);
  return XMMATRIX(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Rotation about Y: +z turns towards +x.
inline XMMATRIX XMMatrixRotationY(float angle) {
  float s = std::sin(angle);
  float c = std::cos(angle);
  return XMMATRIX(c, 0.0f, -s, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, s, 0.0f, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Rotation about Z: +x turns towards +y.
inline XMMATRIX XMMatrixRotationZ(float angle) {
  float s = std::sin(angle);
  float c = std::cos(angle);
  return XMMATRIX(c, s, 0.0f, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Roll about Z first, then pitch about X, then yaw about Y.
inline XMMATRIX XMMatrixRotationRollPitchYaw(float pitch, float yaw, float roll) {
  return XMMatrixRotationZ(roll) * XMMatrixRotationX(pitch) * XMMatrixRotationY(yaw);
}

// x is the pitch, y the yaw and z the roll; w is ignored.
inline XMMATRIX XMMatrixRotationRollPitchYawFromVector(FXMVECTOR angles) {
  return XMMatrixRotationRollPitchYaw(angles.f[0], angles.f[1], angles.f[2]);
}

// Left-handed view from an eye looking along a direction: the direction becomes +z, up (made
// perpendicular) +y and up x direction +x. A zero direction or an up parallel to it gives
// zero axes rather than NaN.
inline XMMATRIX XMMatrixLookToLH(FXMVECTOR eye, FXMVECTOR direction, FXMVECTOR up) {
  XMVECTOR z_axis = XMVector3Normalize(direction);
  XMVECTOR x_axis = XMVector3Normalize(XMVector3Cross(up, z_axis));
  XMVECTOR y_axis = XMVector3Cross(z_axis, x_axis);
  return XMMATRIX(x_axis.f[0], y_axis.f[0], z_axis.f[0], 0.0f,
                  x_axis.f[1], y_axis.f[1], z_axis.f[1], 0.0f,
                  x_axis.f[2], y_axis.f[2], z_axis.f[2], 0.0f,
                  -Dot3(x_axis, eye), -Dot3(y_axis, eye), -Dot3(z_axis, eye), 1.0f);
}

inline XMMATRIX XMMatrixLookAtLH(FXMVECTOR eye, FXMVECTOR focus, FXMVECTOR up) {
  return XMMatrixLookToLH(eye, XMVectorSubtract(focus, eye), up);
}

// Right-handed perspective: the view-space point (0, 0, -near) maps to depth 0 and
// (0, 0, -far) to depth 1; fov is the vertical angle in radians, aspect width / height.
inline XMMATRIX XMMatrixPerspectiveFovRH(float fov_y, float aspect, float near_z, float far_z) {
  float half = 0.5f * fov_y;
  float height = std::cos(half) / std::sin(half);
  float width = height / aspect;
  float range = far_z / (near_z - far_z);
  return XMMATRIX(width, 0.0f, 0.0f, 0.0f, 0.0f, height, 0.0f, 0.0f, 0.0f, 0.0f, range, -1.0f, 0.0f, 0.0f,
                  range * near_z, 0.0f);
}

// Right-handed orthographic projection of a view width x height centred on the axis; depth
// 0 at -near, 1 at -far.
inline XMMATRIX XMMatrixOrthographicRH(float view_width, float view_height, float near_z, float far_z) {
  float range = 1.0f / (near_z - far_z);
  return XMMATRIX(2.0f / view_width, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f / view_height, 0.0f, 0.0f, 0.0f, 0.0f, range,
                  0.0f, 0.0f, 0.0f, range * near_z, 1.0f);
}

// Right-handed orthographic projection of the box left..right, bottom..top: left maps to
// clip x -1, bottom to clip y -1.
inline XMMATRIX XMMatrixOrthographicOffCenterRH(float left, float right, float bottom, float top, float near_z,
                                                float far_z) {
  float inverse_width = 1.0f / (right - left);
  float inverse_height = 1.0f / (top - bottom);
  float range = 1.0f / (near_z - far_z);
  return XMMATRIX(2.0f * inverse_width, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f * inverse_height, 0.0f, 0.0f, 0.0f, 0.0f,
                  range, 0.0f, -(left + right) * inverse_width, -(top + bottom) * inverse_height, range * near_z,
                  1.0f);
}

// (x, y, z, 1) * m, without dividing by w.
inline XMVECTOR XMVector3Transform(FXMVECTOR v, FXMMATRIX m) {
  return XMVector4Transform(XMVectorSet(v.f[0], v.f[1], v.f[2], 1.0f), m);
}

// (x, y, z, 1) * m divided by its w: a point through a projective transform. w is 1 after.
inline XMVECTOR XMVector3TransformCoord(FXMVECTOR v, FXMMATRIX m) {
  XMVECTOR result = XMVector3Transform(v, m);
  return XMVectorScale(result, 1.0f / result.f[3]);
}

// (x, y, z, 0) * m: a direction, untouched by the translation row.
inline XMVECTOR XMVector3TransformNormal(FXMVECTOR v, FXMMATRIX m) {
  return XMVector4Transform(XMVectorSet(v.f[0], v.f[1], v.f[2], 0.0f), m);
}

// A point of world space to the viewport: x from viewport_x to + width left to right, y from
// viewport_y to + height top to bottom, z from min_z (depth 0) to max_z (depth 1).
inline XMVECTOR XMVector3Project(FXMVECTOR v, float viewport_x, float viewport_y, float viewport_width,
                                 float viewport_height, float viewport_min_z, float viewport_max_z,
                                 FXMMATRIX projection, CXMMATRIX view, CXMMATRIX world) {
  XMVECTOR clip = XMVector3TransformCoord(v, world * view * projection);
  return XMVectorSet((clip.f[0] + 1.0f) * 0.5f * viewport_width + viewport_x,
                     (1.0f - clip.f[1]) * 0.5f * viewport_height + viewport_y,
                     viewport_min_z + clip.f[2] * (viewport_max_z - viewport_min_z), 1.0f);
}

// The inverse of XMVector3Project: a viewport point back through projection, view and world.
// A viewport of zero width, height or depth range reads that coordinate as the centre (or
// depth 0) instead of dividing by zero.
inline XMVECTOR XMVector3Unproject(FXMVECTOR v, float viewport_x, float viewport_y, float viewport_width,
                                   float viewport_height, float viewport_min_z, float viewport_max_z,
                                   FXMMATRIX projection, CXMMATRIX view, CXMMATRIX world) {
  float depth_range = viewport_max_z - viewport_min_z;
  float x = viewport_width != 0.0f ? (v.f[0] - viewport_x) * 2.0f / viewport_width - 1.0f : 0.0f;
  float y = viewport_height != 0.0f ? 1.0f - (v.f[1] - viewport_y) * 2.0f / viewport_height : 0.0f;
  float z = depth_range != 0.0f ? (v.f[2] - viewport_min_z) / depth_range : 0.0f;
  XMVECTOR clip = XMVectorSet(x, y, z, 1.0f);
  XMMATRIX inverse = XMMatrixInverse(nullptr, world * view * projection);
  return XMVector3TransformCoord(clip, inverse);
}

}  // namespace moxtrell::math
