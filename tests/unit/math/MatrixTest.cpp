// Matrix products in row-vector order, the inverse, transforms of points and directions, and storage.
#include <gtest/gtest.h>

#include "MathExpect.h"

namespace moxtrell::math::test {
namespace {

// Vectors are rows multiplied on the left, v × M, so in scale × translate the scale acts first.
TEST(Matrix, ProductAppliesTheLeftMatrixFirst) {
  XMMATRIX scale = XMMatrixScaling(2, 3, 4);
  XMMATRIX translate = XMMatrixTranslation(10, 20, 30);
  XMVECTOR p = Point(1, 1, 1);
  // Scale then translate: (2, 3, 4) + (10, 20, 30).
  EXPECT_TRUE(VectorNear(XMVector3Transform(p, scale * translate), Point(12, 23, 34)));
  // Translate then scale: (11, 21, 31) scaled.
  EXPECT_TRUE(VectorNear(XMVector3Transform(p, XMMatrixMultiply(translate, scale)), Point(22, 63, 124)));
  // The translation sits in the fourth row.
  EXPECT_TRUE(VectorNear(translate.r[3], XMVectorSet(10, 20, 30, 1)));
}

// The stepwise and multiplied results agree only up to rounding, which is why 1e-4 is used instead
// of the default.
TEST(Matrix, VertexReachesClipSpaceThroughWorldViewProjectionInOrder) {
  XMMATRIX world = XMMatrixRotationY(0.7f) * XMMatrixTranslation(1, 2, 3);
  XMMATRIX view = XMMatrixLookToLH(Point(0, 1, -5), Direction(0.1f, 0, 1), Direction(0, 1, 0));
  XMMATRIX projection = XMMatrixPerspectiveFovRH(1.2f, 1.5f, 0.1f, 100.0f);
  XMVECTOR v = Point(0.3f, -0.4f, 0.5f);
  XMVECTOR step_by_step =
      XMVector4Transform(XMVector4Transform(XMVector4Transform(v, world), view), projection);
  EXPECT_TRUE(VectorNear(XMVector4Transform(v, world * view * projection), step_by_step, 4, 1e-4f));
  EXPECT_TRUE(VectorNear(XMVector4Transform(v, world * (view * projection)), step_by_step, 4, 1e-4f));
}

TEST(Matrix, TransformCoordDividesByWAndTransformNormalIgnoresTranslation) {
  // The third row (0, 0, 1, 2) writes 2z into w. Worked: (4, 6, 1) becomes (4, 6, 1, 2), and
  // dividing by w = 2 gives (2, 3, 0.5, 1).
  XMMATRIX projective(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0);  // w = 2z
  EXPECT_TRUE(VectorNear(XMVector3TransformCoord(Point(4, 6, 1), projective), XMVectorSet(2, 3, 0.5f, 1)));
  XMMATRIX moved = XMMatrixScaling(2, 2, 2) * XMMatrixTranslation(5, 5, 5);
  // TransformNormal uses only the upper 3×3, so (1, 0, 0) scales to (2, 0, 0). TransformCoord
  // treats the input as a point whatever its w, giving (2, 0, 0) + (5, 5, 5) = (7, 5, 5).
  EXPECT_TRUE(VectorNear(XMVector3TransformNormal(Direction(1, 0, 0), moved), Direction(2, 0, 0)));
  EXPECT_TRUE(VectorNear(XMVector3TransformCoord(Direction(1, 0, 0), moved), Point(7, 5, 5)));
}

TEST(Matrix, InverseTimesMatrixIsTheIdentity) {
  const XMMATRIX cases[] = {
      XMMatrixIdentity(),
      XMMatrixTranslation(3, -4, 5),
      XMMatrixScaling(2, 0.5f, -3),
      XMMatrixScaling(2, 3, 4) * XMMatrixTranslation(-1, 0.5f, 2) * XMMatrixRotationRollPitchYaw(0.3f, 1.1f, -0.4f) *
          XMMatrixTranslation(10, 20, 30),
      XMMatrixLookToLH(Point(3, 4, 5), Direction(-1, 0.5f, 2), Direction(0, 1, 0)),
      XMMatrixPerspectiveFovRH(XM_PIDIV2, 4.0f / 3.0f, 0.01f, 1000.0f),
      XMMatrixOrthographicRH(640, 480, 0.01f, 1000.0f),
      XMMatrixLookToLH(Point(0, -2, 1), Direction(0, 0, 1), Direction(0, 1, 0)) *
          XMMatrixPerspectiveFovRH(1.0f, 16.0f / 9.0f, 0.1f, 100.0f),
  };
  for (const XMMATRIX& m : cases) {
    XMMATRIX inverse = XMMatrixInverse(nullptr, m);
    // Both orders are checked. 1e-4 allows for the wide spread of entries in the projection
    // matrices.
    EXPECT_TRUE(MatrixNear(inverse * m, XMMatrixIdentity(), 1e-4f));
    EXPECT_TRUE(MatrixNear(m * inverse, XMMatrixIdentity(), 1e-4f));
  }
}

TEST(Matrix, InverseOfAKnownMatrixAndItsDeterminant) {
  // Translation does not change the determinant: 2 × 4 × 8 = 64. The inverse undoes the
  // translation first and then the scale.
  XMMATRIX m = XMMatrixScaling(2, 4, 8) * XMMatrixTranslation(1, 2, 3);
  XMVECTOR determinant;
  XMMATRIX inverse = XMMatrixInverse(&determinant, m);
  EXPECT_TRUE(VectorNear(determinant, XMVectorReplicate(64)));
  EXPECT_TRUE(MatrixNear(inverse, XMMatrixTranslation(-1, -2, -3) * XMMatrixScaling(0.5f, 0.25f, 0.125f)));
  // A rotation keeps volume, giving 1. A mirror flips orientation, giving -1.
  EXPECT_TRUE(VectorNear(XMMatrixDeterminant(XMMatrixRotationX(0.9f)), XMVectorReplicate(1)));
  EXPECT_TRUE(VectorNear(XMMatrixDeterminant(XMMatrixScaling(-1, 1, 1)), XMVectorReplicate(-1)));
}

TEST(Matrix, SingularInverseIsNotANumberEverywhereAndReportsDeterminantZero) {
  // Preset to 5 so the check below shows the determinant is overwritten with 0.
  XMVECTOR determinant = XMVectorReplicate(5);
  XMMATRIX inverse = XMMatrixInverse(&determinant, XMMatrixScaling(0, 1, 1) * XMMatrixTranslation(1, 2, 3));
  EXPECT_EQ(XMVectorGetX(determinant), 0.0f);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_TRUE(std::isnan(inverse(row, column)));
    }
  }
  // A point mapped through it fails every comparison.
  XMVECTOR local = XMVector4Transform(Point(0, 0, 0), inverse);
  // Both comparisons fail on NaN, so the OR is false, and any range check on such a point rejects
  // it.
  EXPECT_FALSE(local[0] >= 0.0f || local[0] <= 1.0f);
}

TEST(Matrix, TransposeSwapsRowsAndColumns) {
  XMMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  EXPECT_TRUE(MatrixNear(XMMatrixTranspose(m), XMMATRIX(1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16)));
}

TEST(Matrix, StorageIsRowByRowWithTranslationIn41To43) {
  XMFLOAT4X4 stored;
  XMStoreFloat4x4(&stored, XMMatrixTranslation(7, 8, 9));
  // Field _rc names row r and column c counting from 1, the same slot as m[r-1][c-1].
  EXPECT_EQ(stored._41, 7);
  EXPECT_EQ(stored._42, 8);
  EXPECT_EQ(stored.m[3][2], 9);
  EXPECT_EQ(stored._44, 1);
  EXPECT_EQ(stored._14, 0);
  XMFLOAT4X4 filled(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  XMMATRIX loaded = XMLoadFloat4x4(&filled);
  // Indexing counts from zero, so (1, 2) is the second row, third column, which is _23.
  EXPECT_EQ(loaded(1, 2), 7);
  EXPECT_EQ(filled._23, 7);
  XMFLOAT4X4 zero;
  EXPECT_EQ(zero._11, 0);
}

}  // namespace
}  // namespace moxtrell::math::test
