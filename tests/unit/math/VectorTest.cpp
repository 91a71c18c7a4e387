// Vector operations: normalising (zero stays zero), cross products and the loads' fill of w.
#include <gtest/gtest.h>

#include "MathExpect.h"

namespace moxtrell::math::test {
namespace {

// Pairs an input of XMVector3Normalize with its expected result.
struct NormalizeCase {
  XMVECTOR input;
  XMVECTOR expected;
};

TEST(Vector, Normalize3ScalesByTheLengthOfXyzAndKeepsZeroAtZero) {
  // Worked: (3, 4) has length 5, so it maps to (0.6, 0.8). For (0, 5, 0, 1) all four components
  // are divided by 5. When x, y and z have no usable length, the whole vector, w included, becomes
  // zero.
  const NormalizeCase cases[] = {
      {XMVectorSet(3, 4, 0, 0), XMVectorSet(0.6f, 0.8f, 0, 0)},
      {XMVectorSet(0, 0, -2, 0), XMVectorSet(0, 0, -1, 0)},
      // w takes part in the scaling but not in the length.
      {XMVectorSet(0, 5, 0, 1), XMVectorSet(0, 1, 0, 0.2f)},
      {XMVectorSet(0, 0, 0, 0), XMVectorSet(0, 0, 0, 0)},
      {XMVectorSet(0, 0, 0, 7), XMVectorSet(0, 0, 0, 0)},
      {XMVectorSet(1e-30f, 0, 0, 0), XMVectorSet(0, 0, 0, 0)},  // length underflows to 0
      {XMVectorSet(NAN, 1, 0, 0), XMVectorSet(0, 0, 0, 0)},
  };
  for (const NormalizeCase& c : cases) {
    XMVECTOR result = XMVector3Normalize(c.input);
    for (int i = 0; i < 4; ++i) {
      // Each component is also checked for NaN on its own, so a NaN result fails with its own
      // message.
      EXPECT_FALSE(std::isnan(result[i]));
    }
    EXPECT_TRUE(VectorNear(result, c.expected));
  }
}

TEST(Vector, Normalize4AndQuaternionNormalizeKeepZeroAtZero) {
  // Length of (1, 1, 1, 1) is 2, so each component becomes 0.5.
  EXPECT_TRUE(VectorNear(XMVector4Normalize(XMVectorSet(1, 1, 1, 1)), XMVectorReplicate(0.5f)));
  EXPECT_TRUE(VectorNear(XMVector4Normalize(XMVectorZero()), XMVectorZero()));
  EXPECT_TRUE(VectorNear(XMQuaternionNormalize(XMVectorZero()), XMVectorZero()));
}

struct CrossCase {
  XMVECTOR a;
  XMVECTOR b;
  XMVECTOR expected;
};

TEST(Vector, CrossFollowsTheRightHandRuleAndZeroesW) {
  // The inputs' w takes no part, and the result's w is expected to be 0.
  const CrossCase cases[] = {
      {XMVectorSet(1, 0, 0, 5), XMVectorSet(0, 1, 0, 5), XMVectorSet(0, 0, 1, 0)},
      {XMVectorSet(0, 1, 0, 1), XMVectorSet(1, 0, 0, 1), XMVectorSet(0, 0, -1, 0)},
      // The camera's up: forward cross right.
      {XMVectorSet(0, 0, 1, 1), XMVectorSet(1, 0, 0, 1), XMVectorSet(0, 1, 0, 0)},
      {XMVectorSet(1, 2, 3, 0), XMVectorSet(4, 5, 6, 0), XMVectorSet(-3, 6, -3, 0)},
      {XMVectorSet(2, 0, 0, 0), XMVectorSet(4, 0, 0, 0), XMVectorSet(0, 0, 0, 0)},
  };
  for (const CrossCase& c : cases) {
    EXPECT_TRUE(VectorNear(XMVector3Cross(c.a, c.b), c.expected));
  }
}

TEST(Vector, DotAndLengthReplicateAndIgnoreW) {
  // Worked: 4 + 10 + 18 = 32, √(4 + 9 + 36) = 7, and the four-part dot product 1 + 2 + 3 + 8 = 14.
  EXPECT_TRUE(VectorNear(XMVector3Dot(XMVectorSet(1, 2, 3, 100), XMVectorSet(4, 5, 6, 100)), XMVectorReplicate(32)));
  EXPECT_TRUE(VectorNear(XMVector3Length(XMVectorSet(2, 3, 6, 100)), XMVectorReplicate(7)));
  EXPECT_TRUE(VectorNear(XMVector4Dot(XMVectorSet(1, 2, 3, 4), XMVectorSet(1, 1, 1, 2)), XMVectorReplicate(14)));
}

TEST(Vector, LoadsFillMissingComponentsWithZeroAndStoresRoundTrip) {
  XMFLOAT2 two(1, 2);
  XMFLOAT3 three(1, 2, 3);
  XMFLOAT4 four(1, 2, 3, 4);
  EXPECT_TRUE(VectorNear(XMLoadFloat2(&two), XMVectorSet(1, 2, 0, 0)));
  EXPECT_TRUE(VectorNear(XMLoadFloat3(&three), XMVectorSet(1, 2, 3, 0)));
  EXPECT_TRUE(VectorNear(XMLoadFloat4(&four), XMVectorSet(1, 2, 3, 4)));
  XMFLOAT3 stored;
  // Storing into three floats drops w, and x, y and z are copied exactly.
  XMStoreFloat3(&stored, XMVectorSet(7, 8, 9, 10));
  EXPECT_EQ(stored.x, 7);
  EXPECT_EQ(stored.y, 8);
  EXPECT_EQ(stored.z, 9);
}

}  // namespace
}  // namespace moxtrell::math::test
