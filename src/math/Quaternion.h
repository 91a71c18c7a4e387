// Rotation quaternions (x, y, z imaginary, w real) agreeing with the rotation matrices of Matrix.h.
#pragma once

#include "math/Matrix.h"

namespace moxtrell::math {

inline XMVECTOR XMQuaternionIdentity() { return XMVectorSet(0.0f, 0.0f, 0.0f, 1.0f); }

inline XMVECTOR XMQuaternionConjugate(FXMVECTOR q) { return XMVectorSet(-q.f[0], -q.f[1], -q.f[2], q.f[3]); }

inline XMVECTOR XMQuaternionNormalize(FXMVECTOR q) { return XMVector4Normalize(q); }

// The rotation q1 followed by the rotation q2, in the order of matrix products: the Hamilton
// product q2 q1.
inline XMVECTOR XMQuaternionMultiply(FXMVECTOR q1, FXMVECTOR q2) {
  const float* a = q2.f;
  const float* b = q1.f;
  return XMVectorSet(a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1],
                     a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0],
                     a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3],
                     a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2]);
}

// The axis need not be of unit length; a zero axis gives the identity rotation.
inline XMVECTOR XMQuaternionRotationAxis(FXMVECTOR axis, float angle) {
  XMVECTOR unit = XMVector3Normalize(axis);
  if (Dot3(unit, unit) == 0.0f) {
    return XMQuaternionIdentity();
  }
  float s = std::sin(0.5f * angle);
  return XMVectorSet(unit.f[0] * s, unit.f[1] * s, unit.f[2] * s, std::cos(0.5f * angle));
}

// Roll about Z first, then pitch about X, then yaw about Y, as XMMatrixRotationRollPitchYaw.
inline XMVECTOR XMQuaternionRotationRollPitchYaw(float pitch, float yaw, float roll) {
  XMVECTOR q_roll = XMVectorSet(0.0f, 0.0f, std::sin(0.5f * roll), std::cos(0.5f * roll));
  XMVECTOR q_pitch = XMVectorSet(std::sin(0.5f * pitch), 0.0f, 0.0f, std::cos(0.5f * pitch));
  XMVECTOR q_yaw = XMVectorSet(0.0f, std::sin(0.5f * yaw), 0.0f, std::cos(0.5f * yaw));
  return XMQuaternionMultiply(XMQuaternionMultiply(q_roll, q_pitch), q_yaw);
}

// x is the pitch, y the yaw and z the roll; w is ignored.
inline XMVECTOR XMQuaternionRotationRollPitchYawFromVector(FXMVECTOR angles) {
  return XMQuaternionRotationRollPitchYaw(angles.f[0], angles.f[1], angles.f[2]);
}

// The rotation matrix of a unit quaternion.
inline XMMATRIX XMMatrixRotationQuaternion(FXMVECTOR q) {
  float x = q.f[0];
  float y = q.f[1];
  float z = q.f[2];
  float w = q.f[3];
  return XMMATRIX(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f,
                  2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f,
                  2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                  0.0f, 0.0f, 0.0f, 1.0f);
}

inline XMMATRIX XMMatrixRotationAxis(FXMVECTOR axis, float angle) {
  return XMMatrixRotationQuaternion(XMQuaternionRotationAxis(axis, angle));
}

// The vector's x, y, z turned by the unit quaternion q; w of the result is 0.
inline XMVECTOR XMVector3Rotate(FXMVECTOR v, FXMVECTOR q) {
  XMVECTOR pure = XMVectorSet(v.f[0], v.f[1], v.f[2], 0.0f);
  XMVECTOR turned = XMQuaternionMultiply(XMQuaternionMultiply(XMQuaternionConjugate(q), pure), q);
  return XMVectorSetW(turned, 0.0f);
}

}  // namespace moxtrell::math
