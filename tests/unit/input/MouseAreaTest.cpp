// The mouse-area hit test's geometry: the cursor's Screen position through the inverse of the
// widget's world matrix times the picture's projection, against the area's rectangle.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "input/Mouse.h"
#include "input/MouseArea.h"

namespace moxtrell {
namespace {

using namespace math;

// A widget matrix as the element composes it: scale, offset (already negated and scaled),
// roll, translation.
XMMATRIX Widget(float sx, float sy, float roll = 0.0f, float tx = 0.0f, float ty = 0.0f, float sz = 1.0f,
                float ox = 0.0f, float oy = 0.0f) {
  return XMMatrixScaling(sx, sy, sz) * XMMatrixTranslation(ox * sx, oy * sy, 0.0f) *
         XMMatrixRotationRollPitchYaw(0.0f, 0.0f, roll) * XMMatrixTranslation(tx, ty, 3.0f);
}

// The Screen position of a point in interface units on a 640 by 480 picture.
MousePoint At(float x, float y) { return MousePoint{x / 320.0f, y / 240.0f}; }

TEST(MouseAreaContains, CursorAgainstTheRectangle) {
  const XMFLOAT2 resolution(640.0f, 480.0f);
  const XMFLOAT2 unit_offset(0.0f, 0.0f);
  const XMFLOAT2 unit_scale(1.0f, 1.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* label;
    XMMATRIX world;
    MousePoint cursor;
    XMFLOAT2 offset, scale;
    bool inside;
  };
  const Case cases[] = {
      {"centre of a 100 square", Widget(100, 100), At(50, 50), unit_offset, unit_scale, true},
      {"its corner, bounds included", Widget(100, 100), At(0, 0), unit_offset, unit_scale, true},
      {"its far corner", Widget(100, 100), At(100, 100), unit_offset, unit_scale, true},
      {"just left of it", Widget(100, 100), At(-0.5f, 50), unit_offset, unit_scale, false},
      {"below it (y grows downwards)", Widget(100, 100), At(50, 101), unit_offset, unit_scale, false},
      {"moved", Widget(100, 100, 0, -200, 100), At(-150, 150), unit_offset, unit_scale, true},
      {"where it was before moving", Widget(100, 100, 0, -200, 100), At(50, 50), unit_offset, unit_scale, false},
      // A quarter turn takes local x to y and local y to -x.
      {"turned, on its new side", Widget(200, 40, XM_PIDIV2), At(-20, 150), unit_offset, unit_scale, true},
      {"turned, where it lay before", Widget(200, 40, XM_PIDIV2), At(150, 20), unit_offset, unit_scale, false},
      {"centred by the element offset", Widget(100, 100, 0, 0, 0, 1, -0.5f, -0.5f), At(-40, -40), unit_offset,
       unit_scale, true},
      {"the area's own offset and scale", Widget(100, 100), At(130, 60), XMFLOAT2(1.0f, 0.5f), XMFLOAT2(0.5f, 0.25f),
       true},
      {"outside the area's own rectangle", Widget(100, 100), At(50, 50), XMFLOAT2(1.0f, 0.5f), XMFLOAT2(0.5f, 0.25f),
       false},
      // No inverse: nothing is under the cursor, not even the point the area starts at.
      {"zero width", Widget(0, 100), At(0, 0), unit_offset, unit_scale, false},
      {"zero height", Widget(100, 0), At(0, 50), unit_offset, unit_scale, false},
      {"zero depth", Widget(100, 100, 0, 0, 0, 0), At(50, 50), unit_offset, unit_scale, false},
      {"a NaN in the matrix", Widget(nan, 100), At(0, 0), unit_offset, unit_scale, false},
      {"a NaN cursor", Widget(100, 100), MousePoint{nan, 0.1f}, unit_offset, unit_scale, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MouseArea::Contains(c.world, resolution, c.cursor, c.offset, c.scale), c.inside) << c.label;
  }
  // A picture without extent has no projection to invert.
  EXPECT_FALSE(MouseArea::Contains(Widget(100, 100), XMFLOAT2(0.0f, 480.0f), At(0, 0), unit_offset, unit_scale));
}

}  // namespace
}  // namespace moxtrell
