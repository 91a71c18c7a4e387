// Bounding boxes (built from points, transformed by a matrix, hit by rays) and the mesh ray-triangle test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "MathExpect.h"

namespace moxtrell::math::test {
namespace {

::testing::AssertionResult BoxNear(const BoundingBox& box, const XMFLOAT3& center, const XMFLOAT3& extents) {
  // Compares the centre first and then the extents, each on x, y and z only and within the default
  // tolerance, and labels the first mismatch with the field that failed.
  XMVECTOR actual_center = XMLoadFloat3(&box.Center);
  XMVECTOR actual_extents = XMLoadFloat3(&box.Extents);
  ::testing::AssertionResult c = Vector3Near(actual_center, XMLoadFloat3(&center));
  if (!c) {
    return ::testing::AssertionFailure() << "centre " << c.message();
  }
  ::testing::AssertionResult e = Vector3Near(actual_extents, XMLoadFloat3(&extents));
  if (!e) {
    return ::testing::AssertionFailure() << "extents " << e.message();
  }
  return ::testing::AssertionSuccess();
}

// A default-constructed box is expected to sit at the origin with a half-size of 1 on every axis.
TEST(BoundingBox, DefaultIsCentreZeroExtentsOne) {
  EXPECT_TRUE(BoxNear(BoundingBox(), XMFLOAT3(0, 0, 0), XMFLOAT3(1, 1, 1)));
}

TEST(BoundingBox, CreateFromPointsReadsPositionsAtAStride) {
  // Positions first in a 76-byte record, as in the vertex list.
  struct Record {
    float position[4];
    float rest[15];
  };
  // The record holds 4 + 15 floats, which is 19 × 4 = 76 bytes, so the stride passed below is 76
  // and every point read starts 76 bytes after the previous one.
  static_assert(sizeof(Record) == 76, "vertex-like record");
  // Zero-initialised, so every float that is not set below holds 0.
  Record records[3] = {};
  const float positions[3][3] = {{2, 1, -1}, {4, 3, 0}, {3, 2, 5}};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      records[i].position[k] = positions[i][k];
    }
    records[i].rest[0] = 1000;  // must not be read as a position
  }
  BoundingBox box;
  // The cast only hands over the start address. The stride decides where each later point is read,
  // so only the first three floats of each record's position count.
  BoundingBox::CreateFromPoints(box, 3, reinterpret_cast<const XMFLOAT3*>(records), sizeof(Record));
  // Worked: x spans 2..4, giving centre 3 and extent 1; y spans 1..3, giving 2 and 1; z spans
  // -1..5, giving 2 and 3.
  EXPECT_TRUE(BoxNear(box, XMFLOAT3(3, 2, 2), XMFLOAT3(1, 1, 3)));

  BoundingBox empty;
  // With a count of zero and a null pointer, the box is expected to come out all zero and nothing
  // is read.
  BoundingBox::CreateFromPoints(empty, 0, nullptr, sizeof(Record));
  EXPECT_TRUE(BoxNear(empty, XMFLOAT3(0, 0, 0), XMFLOAT3(0, 0, 0)));
}

TEST(BoundingBox, CreateFromPointsKeepsTheLibrarysMinimumAndMaximum) {
  // Bit for bit what fmin and fmax give point by point: of -0 and 0 the later one, and a NaN
  // passed over wherever it stands.
  const float nan = std::nanf("");
  // Called, never folded by the compiler, whose own rule for -0 and 0 differs.
  float (*volatile fmin)(float, float) = std::fmin;
  float (*volatile fmax)(float, float) = std::fmax;
  struct Case {
    const char* name;
    std::vector<XMFLOAT3> points;
  };
  // Each case checks a result that depends on the order of the points: which zero sign survives,
  // and whether a NaN is dropped.
  std::vector<Case> cases = {
      {"zero then minus zero", {XMFLOAT3(0.0f, -0.0f, 1), XMFLOAT3(-0.0f, 0.0f, 2)}},
      {"minus zero then zero", {XMFLOAT3(-0.0f, 0.0f, 1), XMFLOAT3(0.0f, -0.0f, 2), XMFLOAT3(3, 3, 3)}},
      {"a NaN first", {XMFLOAT3(nan, 1, 2), XMFLOAT3(4, nan, -2), XMFLOAT3(-1, 5, nan)}},
      {"a NaN among numbers", {XMFLOAT3(1, 2, 3), XMFLOAT3(-0.0f, nan, 7), XMFLOAT3(0.0f, -4, 3)}},
      {"only NaNs on one axis", {XMFLOAT3(nan, 1, 2), XMFLOAT3(nan, 3, 4)}},
      {"one point", {XMFLOAT3(-0.0f, 2, -3)}},
  };
  // Lists long enough to be taken in several ranges: the ties and the NaN lie in different ones.
  const auto many = [](const std::vector<std::pair<std::size_t, XMFLOAT3>>& placed) {
    // The 200000 filler points all sit at (1, 2, 3), so only the placed points decide the ties and
    // the NaN.
    std::vector<XMFLOAT3> points(200000, XMFLOAT3(1, 2, 3));
    for (const auto& [at, point] : placed) {
      points[at] = point;
    }
    return points;
  };
  // Positive and negative zero alternate across far-apart indices, so the sign bit of the result
  // shows whether the ranges were combined in order.
  cases.push_back({"ties in several ranges",
                   many({{10, XMFLOAT3(0.0f, 5, -0.0f)}, {70000, XMFLOAT3(-0.0f, 5, 0.0f)},
                         {150000, XMFLOAT3(0.0f, 5, -0.0f)}, {199999, XMFLOAT3(-0.0f, 5, 0.0f)}})});
  cases.push_back({"a NaN in a late range", many({{5, XMFLOAT3(-0.0f, 1, 1)}, {180000, XMFLOAT3(nan, 0.0f, 1)}})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float low[3];
    float high[3];
    // Reference fold in point order. The first point seeds both low and high, so a leading NaN is
    // replaced by the next number through fmin and fmax. An axis that holds only NaNs keeps NaN.
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const float p[3] = {c.points[i].x, c.points[i].y, c.points[i].z};
      for (int k = 0; k < 3; ++k) {
        low[k] = i == 0 ? p[k] : fmin(low[k], p[k]);
        high[k] = i == 0 ? p[k] : fmax(high[k], p[k]);
      }
    }
    BoundingBox expected;
    // The expected box is built with the same vector operations, (h − l) × 0.5 and l plus that, so
    // its rounding matches bit for bit.
    XMVECTOR l = XMVectorSet(low[0], low[1], low[2], 0.0f);
    XMVECTOR h = XMVectorSet(high[0], high[1], high[2], 0.0f);
    XMStoreFloat3(&expected.Extents, (h - l) * 0.5f);
    XMStoreFloat3(&expected.Center, l + (h - l) * 0.5f);
    BoundingBox box;
    BoundingBox::CreateFromPoints(box, c.points.size(), c.points.data(), sizeof(XMFLOAT3));
    // memcmp rather than a near comparison, so the sign of zero counts and equal NaN bit patterns
    // pass.
    EXPECT_EQ(std::memcmp(&box.Center, &expected.Center, sizeof(XMFLOAT3)), 0);
    EXPECT_EQ(std::memcmp(&box.Extents, &expected.Extents, sizeof(XMFLOAT3)), 0);
  }
}

TEST(BoundingBox, TransformBoxesTheEightTransformedCorners) {
  struct Case {
    BoundingBox box;
    XMMATRIX m;
    XMFLOAT3 center;
    XMFLOAT3 extents;
  };
  // An eighth turn moves the corner (1, 1) to (0, √2), so the rotated unit square needs extents of
  // √2 in x and y.
  const float root2 = std::sqrt(2.0f);
  std::vector<Case> cases = {
      {BoundingBox(XMFLOAT3(1, 2, 3), XMFLOAT3(1, 2, 3)), XMMatrixIdentity(), XMFLOAT3(1, 2, 3), XMFLOAT3(1, 2, 3)},
      {BoundingBox(XMFLOAT3(1, 2, 3), XMFLOAT3(1, 1, 1)), XMMatrixTranslation(10, -5, 1), XMFLOAT3(11, -3, 4),
       XMFLOAT3(1, 1, 1)},
      // Scale applies to centre and extents; a mirror keeps the extents positive.
      {BoundingBox(XMFLOAT3(1, 1, 1), XMFLOAT3(1, 2, 3)), XMMatrixScaling(2, -3, 1), XMFLOAT3(2, -3, 1),
       XMFLOAT3(2, 6, 3)},
      // A quarter turn about z swaps the x and y extents.
      {BoundingBox(XMFLOAT3(1, 0, 0), XMFLOAT3(1, 2, 3)), XMMatrixRotationZ(XM_PIDIV2), XMFLOAT3(0, 1, 0),
       XMFLOAT3(2, 1, 3)},
      // An eighth turn grows the box to hold the rotated square.
      {BoundingBox(XMFLOAT3(0, 0, 0), XMFLOAT3(1, 1, 1)), XMMatrixRotationZ(XM_PIDIV4), XMFLOAT3(0, 0, 0),
       XMFLOAT3(root2, root2, 1)},
      {BoundingBox(XMFLOAT3(0, 0, 0), XMFLOAT3(1, 1, 1)),
       XMMatrixScaling(2, 2, 2) * XMMatrixRotationY(XM_PIDIV2) * XMMatrixTranslation(0, 0, 5), XMFLOAT3(0, 0, 5),
       XMFLOAT3(2, 2, 2)},
  };
  for (const Case& c : cases) {
    BoundingBox out;
    // Row-vector order applies in the last case: scale to half-size 2, rotate the cube onto
    // itself, then move the centre to z = 5.
    c.box.Transform(out, c.m);
    EXPECT_TRUE(BoxNear(out, c.center, c.extents));
  }
}

TEST(BoundingBox, RayTestReturnsTheEntryDistance) {
  // The box spans -1..1 on each axis, and distances count in multiples of the direction's length.
  // Direction (2, 0, 0) from x = -5 reaches x = -1 at 2. The diagonal reaches the corner (-1, -1)
  // at 4.
  const BoundingBox box(XMFLOAT3(0, 0, 0), XMFLOAT3(1, 1, 1));
  struct Case {
    const char* name;
    XMVECTOR origin;
    XMVECTOR direction;
    bool hit;
    float distance;
  };
  std::vector<Case> cases = {
      {"straight on", Point(-5, 0, 0), Direction(1, 0, 0), true, 4},
      {"unnormalised direction counts in its own length", Point(-5, 0, 0), Direction(2, 0, 0), true, 2},
      {"diagonal", Point(-5, -5, 0), Direction(1, 1, 0), true, 4},
      {"from the other side", Point(0, 0, 7), Direction(0, 0, -1), true, 6},
      {"passes beside", Point(-5, 2, 0), Direction(1, 0, 0), false, 0},
      {"box behind the origin", Point(5, 0, 0), Direction(1, 0, 0), false, 0},
      {"starts inside", Point(0.5f, 0, 0), Direction(1, 0, 0), true, 0},
      {"starts inside, pointing away from every face", Point(0, 0, 0), Direction(-1, -1, -1), true, 0},
      {"parallel to the y and z faces, between them", Point(-5, 0.5f, -0.9f), Direction(1, 0, 0), true, 4},
      {"parallel to a face, outside its slab", Point(-5, 1.5f, 0), Direction(1, 0, 0), false, 0},
      {"grazing a face", Point(-5, 1, 0), Direction(1, 0, 0), true, 4},
      {"1e-21 counts as parallel", Point(-5, 1.5f, 0), Direction(1, -1e-21f, 0), false, 0},
      {"1e-2 does not", Point(-5, 1.01f, 0), Direction(1, -0.01f, 0), true, 4},
      {"zero direction inside", Point(0, 0, 0), Direction(0, 0, 0), true, 0},
      {"zero direction outside", Point(3, 0, 0), Direction(0, 0, 0), false, 0},
      {"NaN origin", Point(NAN, 0, 0), Direction(1, 0, 0), false, 0},
      {"NaN direction", Point(-5, 0, 0), Direction(NAN, 0, 0), false, 0},
  };
  for (const Case& c : cases) {
    // Preset to -1 so that the cases show every miss writes 0 and every hit from inside writes 0.
    float distance = -1;
    // The near-parallel pair: a y step of 1e-21 counts as none, so y = 1.5 stays outside the slab.
    // With −0.01 per unit from y = 1.01, y is 0.97 at x = -1, which lies inside.
    EXPECT_EQ(box.Intersects(c.origin, c.direction, distance), c.hit) << c.name;
    EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
  }
}

TEST(BoundingBox, RayTestOfATransformedBox) {
  // The element's bounds: the unit quad's box moved by its world matrix, then a ray from the camera.
  BoundingBox quad(XMFLOAT3(0.5f, -0.5f, 0), XMFLOAT3(0.5f, 0.5f, 0));
  BoundingBox world;
  quad.Transform(world, XMMatrixScaling(4, 4, 1) * XMMatrixTranslation(10, 0, 20));
  float distance = 0;
  EXPECT_TRUE(world.Intersects(Point(12, -2, 0), Direction(0, 0, 1), distance));
  EXPECT_NEAR(distance, 20, 1e-5f);
  EXPECT_FALSE(world.Intersects(Point(9, -2, 0), Direction(0, 0, 1), distance));
}

// Only the face whose winding gives +z is hit. Edges and corners count as inside, and the distance
// is the ray parameter.
TEST(RayTriangle, HitsFrontFacesAndMissesTheRest) {
  const XMVECTOR v0 = Point(0, 0, 0);
  const XMVECTOR v1 = Point(1, 0, 0);
  const XMVECTOR v2 = Point(0, 1, 0);  // (v1 - v0) x (v2 - v0) = +z faces rays travelling along -z
  struct Case {
    const char* name;
    XMVECTOR origin;
    XMVECTOR direction;
    bool hit;
    float distance;
  };
  std::vector<Case> cases = {
      {"inside, front", Point(0.25f, 0.25f, 5), Direction(0, 0, -1), true, 5},
      {"unnormalised direction gives the ray parameter", Point(0.25f, 0.25f, 5), Direction(0, 0, -2), true, 2.5f},
      {"on the long edge", Point(0.5f, 0.5f, 3), Direction(0, 0, -1), true, 3},
      {"at a corner", Point(0, 0, 1), Direction(0, 0, -1), true, 1},
      {"beside the triangle", Point(0.75f, 0.75f, 5), Direction(0, 0, -1), false, 0},
      {"seen from behind", Point(0.25f, 0.25f, -5), Direction(0, 0, 1), false, 0},
      {"triangle behind the origin", Point(0.25f, 0.25f, -5), Direction(0, 0, -1), false, 0},
      {"ray in the triangle's plane", Point(-1, 0.25f, 0), Direction(1, 0, 0), false, 0},
      {"parallel ray above the plane", Point(-1, 0.25f, 1), Direction(1, 0, 0), false, 0},
      {"zero direction", Point(0.25f, 0.25f, 0), Direction(0, 0, 0), false, 0},
      {"NaN origin", Point(NAN, 0.25f, 5), Direction(0, 0, -1), false, 0},
  };
  for (const Case& c : cases) {
    // Misses are expected to write 0 and never NaN, even for a NaN origin.
    float distance = -1;
    EXPECT_EQ(IntersectRayTriangle(c.origin, c.direction, v0, v1, v2, distance), c.hit) << c.name;
    EXPECT_FALSE(std::isnan(distance)) << c.name;
    EXPECT_NEAR(distance, c.distance, 1e-5f) << c.name;
  }

  float distance = -1;
  // All three vertices coincide, so the triangle has no area and is expected to miss with distance
  // 0.
  EXPECT_FALSE(IntersectRayTriangle(Point(0, 0, 5), Direction(0, 0, -1), v0, v0, v0, distance));
  EXPECT_EQ(distance, 0.0f);
}

}  // namespace
}  // namespace moxtrell::math::test
