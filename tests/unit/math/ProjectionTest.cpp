// The camera's matrices: left-handed look-to view, right-handed projections with depth 0..1, and unprojection.
#include <gtest/gtest.h>

#include "MathExpect.h"

namespace moxtrell::math::test {
namespace {

struct PointCase {
  XMVECTOR input;
  XMVECTOR expected;
};

TEST(LookToLH, PutsTheEyeAtTheOriginLookingDownPositiveZ) {
  // Eye (1, 2, 3) looking along +z: a plain translation by -eye.
  XMMATRIX ahead = XMMatrixLookToLH(Point(1, 2, 3), Direction(0, 0, 5), Direction(0, 2, 0));
  EXPECT_TRUE(MatrixNear(ahead, XMMatrixTranslation(-1, -2, -3)));

  // Eye (1, 2, 3) looking along +x with up +y: +x is ahead, +y up, and right is -z.
  XMMATRIX turned = XMMatrixLookToLH(Point(1, 2, 3), Direction(1, 0, 0), Direction(0, 1, 0));
  const PointCase cases[] = {
      {Point(1, 2, 3), Point(0, 0, 0)},
      {Point(2, 2, 3), Point(0, 0, 1)},
      {Point(1, 3, 3), Point(0, 1, 0)},
      {Point(1, 2, 2), Point(1, 0, 0)},
      {Point(1, 2, 4), Point(-1, 0, 0)},
  };
  for (const PointCase& c : cases) {
    EXPECT_TRUE(VectorNear(XMVector3TransformCoord(c.input, turned), c.expected));
  }

  // An up that is not perpendicular to the direction is straightened.
  XMMATRIX tilted = XMMatrixLookToLH(Point(0, 0, 0), Direction(0, 0, 1), Direction(0, 1, 1));
  EXPECT_TRUE(MatrixNear(tilted, XMMatrixIdentity()));
}

TEST(LookToLH, DegenerateDirectionGivesZeroAxesNotNaN) {
  const XMMATRIX cases[] = {
      XMMatrixLookToLH(Point(1, 2, 3), Direction(0, 0, 0), Direction(0, 1, 0)),
      XMMatrixLookToLH(Point(1, 2, 3), Direction(0, 1, 0), Direction(0, 1, 0)),
  };
  for (const XMMATRIX& m : cases) {
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        EXPECT_FALSE(std::isnan(m(row, column)));
      }
    }
  }
}

TEST(PerspectiveFovRH, MapsNearToDepthZeroAndFarToDepthOne) {
  // fov 90 degrees, aspect 2, near 1, far 10: y scale 1, x scale 0.5, range 10 / (1 - 10).
  XMMATRIX projection = XMMatrixPerspectiveFovRH(XM_PIDIV2, 2.0f, 1.0f, 10.0f);
  float range = 10.0f / (1.0f - 10.0f);
  EXPECT_TRUE(MatrixNear(projection, XMMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, range, -1, 0, 0, range, 0)));

  const PointCase cases[] = {
      // Points are in front of the camera at negative z (right-handed).
      {Point(0, 0, -1), XMVectorSet(0, 0, 0, 1)},
      {Point(0, 0, -10), XMVectorSet(0, 0, 1, 1)},
      {Point(2, 1, -2), XMVectorSet(0.5f, 0.5f, 5.0f / 9.0f, 1)},
      {Point(-4, -2, -2), XMVectorSet(-1, -1, 5.0f / 9.0f, 1)},
  };
  for (const PointCase& c : cases) {
    EXPECT_TRUE(VectorNear(XMVector3TransformCoord(c.input, projection), c.expected));
  }
  // The clip w is the distance in front of the camera.
  EXPECT_TRUE(VectorNear(XMVector3Transform(Point(2, 1, -2), projection), XMVectorSet(1, 1, 10.0f / 9.0f, 2)));
}

TEST(OrthographicRH, MatchesTheCameraAndMouseAreaRows) {
  struct Case {
    float width, height, near_z, far_z;
    XMMATRIX expected;
  };
  const Case cases[] = {
      // The camera: rows (2/w, 0, 0, 0), (0, 2/h, 0, 0), (0, 0, r, 0), (0, 0, r near, 1), r = 1 / (near - far).
      {640, 480, 0.01f, 1000, XMMATRIX(2.0f / 640, 0, 0, 0, 0, 2.0f / 480, 0, 0, 0, 0, 1.0f / (0.01f - 1000), 0, 0,
                                       0, 0.01f / (0.01f - 1000), 1)},
      // The mouse areas: near 0, far 1.
      {320, 200, 0, 1, XMMATRIX(2.0f / 320, 0, 0, 0, 0, 2.0f / 200, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(MatrixNear(XMMatrixOrthographicRH(c.width, c.height, c.near_z, c.far_z), c.expected, 1e-7f));
  }

  XMMATRIX projection = XMMatrixOrthographicRH(4, 2, 1, 5);
  const PointCase points[] = {
      {Point(2, 1, -1), XMVectorSet(1, 1, 0, 1)},
      {Point(-2, -1, -5), XMVectorSet(-1, -1, 1, 1)},
      {Point(1, 0, -3), XMVectorSet(0.5f, 0, 0.5f, 1)},
  };
  for (const PointCase& c : points) {
    EXPECT_TRUE(VectorNear(XMVector3TransformCoord(c.input, projection), c.expected));
  }
}

TEST(OrthographicOffCenterRH, MapsTheBoxCornersToTheClipCorners) {
  XMMATRIX projection = XMMatrixOrthographicOffCenterRH(0, 640, 0, 480, 0.5f, 10.0f);
  const PointCase cases[] = {
      {Point(0, 0, -0.5f), XMVectorSet(-1, -1, 0, 1)},
      {Point(640, 480, -10), XMVectorSet(1, 1, 1, 1)},
      {Point(320, 240, -5.25f), XMVectorSet(0, 0, 0.5f, 1)},
  };
  for (const PointCase& c : cases) {
    EXPECT_TRUE(VectorNear(XMVector3TransformCoord(c.input, projection), c.expected));
  }
}

// The camera's unprojection: viewport of the render resolution, depth range near..far.
struct CameraSetup {
  XMMATRIX view;
  XMMATRIX projection;
  float width = 640;
  float height = 480;
  float near_z = 0.01f;
  float far_z = 1000;
};

CameraSetup PerspectiveCamera(const XMVECTOR& eye) {
  CameraSetup camera;
  camera.view = XMMatrixLookToLH(eye, Direction(0, 0, 1), Direction(0, 1, 0));
  camera.projection =
      XMMatrixPerspectiveFovRH(XM_PIDIV2, camera.width / camera.height, camera.near_z, camera.far_z);
  return camera;
}

XMVECTOR Unproject(const CameraSetup& camera, float x, float y, float z) {
  return XMVector3Unproject(XMVectorSet(x, y, z, 1), 0, 0, camera.width, camera.height, camera.near_z,
                            camera.far_z, camera.projection, camera.view, XMMatrixIdentity());
}

TEST(Unproject, ViewportCentreAndCornersComeBackOnTheNearAndFarPlanes) {
  CameraSetup camera = PerspectiveCamera(Point(0, 0, 0));
  // x scale = 1 / aspect = 0.75, y scale = 1; depth 0 is view z -near, depth 1 view z -far.
  // With far / near = 1e5, one float step of depth near 1 spans units of view z, so the far
  // plane only holds to about a tenth of a percent.
  struct Case {
    float x, y, z;
    XMVECTOR expected;
    float tolerance;
  };
  const Case cases[] = {
      {320, 240, 0.01f, Point(0, 0, -0.01f), 1e-6f},
      {0, 0, 0.01f, Point(-0.01f / 0.75f, 0.01f, -0.01f), 1e-6f},
      {640, 480, 0.01f, Point(0.01f / 0.75f, -0.01f, -0.01f), 1e-6f},
      {320, 240, 1000, Point(0, 0, -1000), 2.0f},
      {640, 0, 1000, Point(1000 / 0.75f, 1000, -1000), 2.0f},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Vector3Near(Unproject(camera, c.x, c.y, c.z), c.expected, c.tolerance))
        << "screen (" << c.x << ", " << c.y << ", " << c.z << ")";
  }
}

TEST(Unproject, FollowsTheViewAndInvertsProject) {
  CameraSetup camera = PerspectiveCamera(Point(5, 0, 0));
  EXPECT_TRUE(Vector3Near(Unproject(camera, 320, 240, 0.01f), Point(5, 0, -0.01f), 1e-5f));

  XMMATRIX world = XMMatrixRotationY(0.4f) * XMMatrixTranslation(0, 1, 0);
  camera.view = XMMatrixLookToLH(Point(1, 2, 3), Direction(0.2f, -0.1f, -1), Direction(0, 1, 0));
  const XMVECTOR screen_points[] = {XMVectorSet(100, 50, 0.3f, 1), XMVectorSet(600, 400, 0.9f, 1),
                                    XMVectorSet(320, 240, 0.5f, 1)};
  for (const XMVECTOR& screen : screen_points) {
    XMVECTOR world_point = XMVector3Unproject(screen, 0, 0, 640, 480, 0, 1, camera.projection, camera.view, world);
    XMVECTOR back = XMVector3Project(world_point, 0, 0, 640, 480, 0, 1, camera.projection, camera.view, world);
    EXPECT_TRUE(Vector3Near(back, screen, 0.05f));
  }
}

TEST(Unproject, DegenerateViewportGivesNoNaN) {
  CameraSetup camera = PerspectiveCamera(Point(0, 0, 0));
  XMVECTOR p = XMVector3Unproject(XMVectorSet(10, 10, 0.5f, 1), 0, 0, 0, 0, 0.5f, 0.5f, camera.projection,
                                  camera.view, XMMatrixIdentity());
  EXPECT_TRUE(Vector3Near(p, Point(0, 0, -0.01f), 1e-6f));
}

}  // namespace
}  // namespace moxtrell::math::test
