// Cameras: defaults, view and projections over the render resolution, and unprojection of known points.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "core/AllocatedMemory.h"
#include "d3d11/D3D11Camera.h"
#include "d3d11/resources/D3D11RenderSettings.h"

namespace moxtrell {
namespace {

using namespace math;

// Absolute floor for every comparison in this file. It is also the whole tolerance for matrix
// entries, which stay near 0 and 1.
constexpr float kTolerance = 1e-4f;

// Single precision through an inverted projection: the far plane is only good to a few parts in
// ten thousand.
float Tolerance(const float& expected) { return std::max(kTolerance, 1e-3f * std::fabs(expected)); }

// Compares each component against its own tolerance from Tolerance, and prints the case label on
// any failure. For example, an expected z of -1000 allows 1, while an expected x of 0 allows only
// kTolerance.
void ExpectPoint(const XMFLOAT3& actual, const XMFLOAT3& expected, const char* label) {
  EXPECT_NEAR(actual.x, expected.x, Tolerance(expected.x)) << label;
  EXPECT_NEAR(actual.y, expected.y, Tolerance(expected.y)) << label;
  EXPECT_NEAR(actual.z, expected.z, Tolerance(expected.z)) << label;
}

// The render settings are a shared singleton that outlives each test. SetUp and TearDown both
// force a 640 x 480 resolution with invert-Y off, so a case that flips invert_y cannot leak into
// the next test. AllocatedMemory is touched first so it exists before any camera is built.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocatedMemory::Instance();
    settings_ = D3D11RenderSettings::Instance();
    settings_->resolution() = XMFLOAT2(640.0f, 480.0f);
    settings_->invert_y() = false;
  }
  void TearDown() override {
    settings_->resolution() = XMFLOAT2(640.0f, 480.0f);
    settings_->invert_y() = false;
  }
  D3D11RenderSettings* settings_ = nullptr;
};

TEST_F(CameraTest, StartsAsThePartsSayAndLooksDownZ) {
  D3D11Camera camera(static_cast<int>(CameraType::Perspective));
  EXPECT_EQ(camera.type(), 0);
  EXPECT_FLOAT_EQ(camera.near_plane(), 0.01f);
  EXPECT_FLOAT_EQ(camera.far_plane(), 1000.0f);
  // 1.5707964 is pi / 2 in single precision.
  EXPECT_FLOAT_EQ(camera.fov(), 1.5707964f);
  EXPECT_FLOAT_EQ(camera.zoom(), 1.0f);
  EXPECT_FLOAT_EQ(camera.translation().f[3], 1.0f);

  const XMMATRIX view = camera.View();
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(view(row, column), row == column ? 1.0f : 0.0f, kTolerance) << row << "," << column;
    }
  }
  // The aspect ratio is the render resolution's, 4:3 by default.
  const XMMATRIX projection = camera.Projection();
  // With a field of view of pi / 2 the vertical scale is cot(pi / 4) = 1, and the horizontal scale
  // is 1 / aspect = 480 / 640 = 0.75. Entry (2, 3) = -1 puts -z into w, so this projection looks
  // down -z.
  EXPECT_NEAR(projection(0, 0), 0.75f, kTolerance);
  EXPECT_NEAR(projection(1, 1), 1.0f, kTolerance);
  EXPECT_NEAR(projection(2, 3), -1.0f, kTolerance);
}

TEST_F(CameraTest, OrthographicProjectionDividesTheResolutionByTheZoom) {
  D3D11Camera camera(static_cast<int>(CameraType::Orthographic));
  camera.set_zoom(2.0f);
  const XMMATRIX projection = camera.Projection();
  // Zoom 2 halves the 640 x 480 extents to 320 x 240, so the scale is 2 / 320 across and 2 / 240
  // down.
  EXPECT_NEAR(projection(0, 0), 2.0f / 320.0f, 1e-7f);
  EXPECT_NEAR(projection(1, 1), 2.0f / 240.0f, 1e-7f);
  const float range = 1.0f / (0.01f - 1000.0f);
  EXPECT_NEAR(projection(2, 2), range, 1e-9f);
  // Depth maps through range = 1 / (near - far), with the near plane adding range * near in the
  // last row.
  EXPECT_NEAR(projection(3, 2), range * 0.01f, 1e-9f);
}

TEST_F(CameraTest, UnknownTypeKeepsTheIdentityAndStillUnprojects) {
  // Seven is neither a perspective nor an orthographic type.
  D3D11Camera camera(7);
  camera.View();
  const XMMATRIX projection = camera.Projection();
  EXPECT_FLOAT_EQ(projection(0, 0), 1.0f);
  EXPECT_FLOAT_EQ(projection(2, 2), 1.0f);
  const XMFLOAT3 point = camera.Unproject(320.0f, 240.0f, 0.01f);
  EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
}

TEST_F(CameraTest, UnprojectsKnownScreenPoints) {
  struct Case {
    const char* label;
    CameraType type;
    bool invert_y;
    XMFLOAT3 screen;
    XMFLOAT3 world;
  };
  // Screen y counts from the bottom; a z equal to the near plane is depth 0, the far plane 1.
  // The view looks down +z while the projections look down -z, so the points land behind.
  const Case cases[] = {
      {"centre on the near plane", CameraType::Perspective, false, {320, 240, 0.01f}, {0, 0, -0.01f}},
      {"centre on the far plane", CameraType::Perspective, false, {320, 240, 1000}, {0, 0, -1000}},
      {"bottom-left corner, near", CameraType::Perspective, false, {0, 0, 0.01f}, {-0.0133333f, 0.01f, -0.01f}},
      {"bottom-left corner, invert-Y", CameraType::Perspective, true, {0, 0, 0.01f}, {-0.0133333f, -0.01f, -0.01f}},
      {"orthographic top-right, far", CameraType::Orthographic, false, {640, 480, 1000}, {320, -240, -1000}},
      {"orthographic centre, near", CameraType::Orthographic, false, {320, 240, 0.01f}, {0, 0, -0.01f}},
  };
  // invert_y is set before the camera is built, and View and Projection run before Unproject, the
  // same order every unprojecting test here uses.
  for (const Case& c : cases) {
    settings_->invert_y() = c.invert_y;
    D3D11Camera camera(static_cast<int>(c.type));
    camera.View();
    camera.Projection();
    ExpectPoint(camera.Unproject(c.screen.x, c.screen.y, c.screen.z), c.world, c.label);
  }
}

// Checks that unprojection follows a moved camera: x is carried through unchanged, while y comes
// back mirrored.
TEST_F(CameraTest, UnprojectFollowsTheCameraPosition) {
  D3D11Camera camera(static_cast<int>(CameraType::Orthographic));
  camera.set_translation(XMVectorSet(10.0f, -5.0f, 0.0f, 1.0f));
  camera.View();
  camera.Projection();
  // Engine y -5 reads as script y 5 while invert-Y is off.
  ExpectPoint(camera.Unproject(320.0f, 240.0f, 0.01f), XMFLOAT3(10.0f, 5.0f, -0.01f), "moved camera");
}

// Checks that a local move is held until the next View call and is applied with the rotation
// current at that call. A quarter turn about y carries the local (0, 0, 5) to world (5, 0, 0), and
// a second View call must not move the camera again.
TEST_F(CameraTest, LocalMovesUseTheRotationOfTheDraw) {
  D3D11Camera camera(static_cast<int>(CameraType::Perspective));
  camera.TranslateLocal(0.0f, 0.0f, 5.0f);
  // Before the draw the position has not moved.
  EXPECT_FLOAT_EQ(camera.translation().f[2], 0.0f);
  camera.set_rotation(XMVectorSet(0.0f, XM_PIDIV2, 0.0f, 1.0f));
  camera.View();
  EXPECT_NEAR(camera.translation().f[0], 5.0f, kTolerance);
  EXPECT_NEAR(camera.translation().f[1], 0.0f, kTolerance);
  EXPECT_NEAR(camera.translation().f[2], 0.0f, kTolerance);
  EXPECT_FLOAT_EQ(camera.translation().f[3], 1.0f);
  // The pending move is consumed.
  camera.View();
  EXPECT_NEAR(camera.translation().f[0], 5.0f, kTolerance);
}

// Without rotation the local axes are the world axes, so (1, 2, 3) must land unchanged. The y of
// +2 shows the derived up axis points to +y rather than -y.
TEST_F(CameraTest, LocalUpIsForwardCrossRight) {
  D3D11Camera camera(static_cast<int>(CameraType::Perspective));
  camera.TranslateLocal(1.0f, 2.0f, 3.0f);
  camera.View();
  EXPECT_NEAR(camera.translation().f[0], 1.0f, kTolerance);
  EXPECT_NEAR(camera.translation().f[1], 2.0f, kTolerance);
  EXPECT_NEAR(camera.translation().f[2], 3.0f, kTolerance);
}

}  // namespace
}  // namespace moxtrell
