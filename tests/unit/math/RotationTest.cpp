// Rotation matrices and quaternions: axis directions, the roll-pitch-yaw order and their agreement.
#include <gtest/gtest.h>

#include "MathExpect.h"

namespace moxtrell::math::test {
namespace {

struct RotationCase {
  XMMATRIX rotation;
  XMVECTOR input;
  XMVECTOR expected;
};

TEST(Rotation, AxisRotationsTurnByTheRightHandRule) {
  const RotationCase cases[] = {
      {XMMatrixRotationX(XM_PIDIV2), Direction(0, 1, 0), Direction(0, 0, 1)},
      {XMMatrixRotationX(XM_PIDIV2), Direction(0, 0, 1), Direction(0, -1, 0)},
      {XMMatrixRotationY(XM_PIDIV2), Direction(0, 0, 1), Direction(1, 0, 0)},
      {XMMatrixRotationY(XM_PIDIV2), Direction(1, 0, 0), Direction(0, 0, -1)},
      {XMMatrixRotationZ(XM_PIDIV2), Direction(1, 0, 0), Direction(0, 1, 0)},
      {XMMatrixRotationZ(XM_PI), Direction(1, 2, 3), Direction(-1, -2, 3)},
      {XMMatrixRotationAxis(Direction(0, 0, 3), XM_PIDIV2), Direction(1, 0, 0), Direction(0, 1, 0)},
  };
  for (const RotationCase& c : cases) {
    EXPECT_TRUE(VectorNear(XMVector3TransformNormal(c.input, c.rotation), c.expected));
  }
}

TEST(Rotation, RollPitchYawAppliesRollThenPitchThenYaw) {
  struct Case {
    float pitch, yaw, roll;
    XMVECTOR input;
    XMVECTOR expected;
  };
  const Case cases[] = {
      // +y: pitch takes it to +z, yaw then to +x (yaw first would leave it on +y, then +z).
      {XM_PIDIV2, XM_PIDIV2, 0, Direction(0, 1, 0), Direction(1, 0, 0)},
      // +x: roll takes it to +y, pitch then to +z (pitch first would leave +x, then +y).
      {XM_PIDIV2, 0, XM_PIDIV2, Direction(1, 0, 0), Direction(0, 0, 1)},
      // +x: roll to +y, yaw keeps +y.
      {0, XM_PIDIV2, XM_PIDIV2, Direction(1, 0, 0), Direction(0, 1, 0)},
      // The camera's forward (0, 0, 1) after a quarter yaw.
      {0, XM_PIDIV2, 0, Direction(0, 0, 1), Direction(1, 0, 0)},
      // All three: +z pitched to -y, yaw keeps -y; roll moved nothing on z.
      {XM_PIDIV2, 0.3f, 0.8f, Direction(0, 0, 1), Direction(0, -1, 0)},
  };
  for (const Case& c : cases) {
    XMMATRIX rotation = XMMatrixRotationRollPitchYaw(c.pitch, c.yaw, c.roll);
    EXPECT_TRUE(VectorNear(XMVector3TransformNormal(c.input, rotation), c.expected))
        << c.pitch << " " << c.yaw << " " << c.roll;
    XMMATRIX from_vector = XMMatrixRotationRollPitchYawFromVector(XMVectorSet(c.pitch, c.yaw, c.roll, 1));
    EXPECT_TRUE(MatrixNear(from_vector, rotation));
  }
}

TEST(Quaternion, AxisQuaternionHasHalfAngleComponents) {
  float angle = 1.2f;
  EXPECT_TRUE(VectorNear(XMQuaternionRotationAxis(Direction(2, 0, 0), angle),
                         XMVectorSet(std::sin(0.6f), 0, 0, std::cos(0.6f))));
  EXPECT_TRUE(VectorNear(XMQuaternionRotationRollPitchYaw(0, angle, 0), XMVectorSet(0, std::sin(0.6f), 0, std::cos(0.6f))));
  EXPECT_TRUE(VectorNear(XMQuaternionRotationAxis(Direction(0, 0, 0), angle), XMQuaternionIdentity()));
}

TEST(Quaternion, RollPitchYawQuaternionGivesTheRollPitchYawMatrix) {
  const XMVECTOR angles[] = {
      XMVectorSet(0, 0, 0, 0),       XMVectorSet(0.5f, 0, 0, 0),     XMVectorSet(0, -1.3f, 0, 0),
      XMVectorSet(0, 0, 2.1f, 0),    XMVectorSet(0.3f, 1.1f, -0.4f, 0), XMVectorSet(-2.5f, 0.7f, 3.0f, 0),
      XMVectorSet(XM_PIDIV2, XM_PI, -XM_PIDIV4, 0),
  };
  for (const XMVECTOR& a : angles) {
    XMVECTOR q = XMQuaternionRotationRollPitchYawFromVector(a);
    EXPECT_TRUE(VectorNear(XMVector4Length(q), XMVectorReplicate(1)));
    XMMATRIX expected = XMMatrixRotationRollPitchYawFromVector(a);
    EXPECT_TRUE(MatrixNear(XMMatrixRotationQuaternion(q), expected));
    XMVECTOR v = Direction(0.3f, -2, 1.5f);
    EXPECT_TRUE(VectorNear(XMVector3Rotate(v, q), XMVector3TransformNormal(v, expected)));
  }
}

TEST(Quaternion, MultiplyAppliesTheFirstRotationFirst) {
  XMVECTOR pitch = XMQuaternionRotationAxis(Direction(1, 0, 0), XM_PIDIV2);
  XMVECTOR yaw = XMQuaternionRotationAxis(Direction(0, 1, 0), XM_PIDIV2);
  // Pitch then yaw takes +y to +z and then to +x, as the matrix product RotationX * RotationY.
  XMVECTOR both = XMQuaternionMultiply(pitch, yaw);
  EXPECT_TRUE(VectorNear(XMVector3Rotate(Direction(0, 1, 0), both), Direction(1, 0, 0)));
  EXPECT_TRUE(MatrixNear(XMMatrixRotationQuaternion(both),
                         XMMatrixRotationX(XM_PIDIV2) * XMMatrixRotationY(XM_PIDIV2)));
  // A rotation followed by its conjugate is none.
  EXPECT_TRUE(VectorNear(XMQuaternionMultiply(both, XMQuaternionConjugate(both)), XMQuaternionIdentity()));
}

}  // namespace
}  // namespace moxtrell::math::test
