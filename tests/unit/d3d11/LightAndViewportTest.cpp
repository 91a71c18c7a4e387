// Light records as the light buffer carries them, and the letterbox fit of the render resolution.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "d3d11/resources/D3D11Viewport.h"
#include "d3d11/resources/LightAttributes.h"

namespace moxtrell {
namespace {

TEST(LightAttributes, DefaultIsAnActivatedWhitePointLightAtTheOrigin) {
  const LightAttributes light;
  EXPECT_EQ(light.type, static_cast<std::int32_t>(LightType::Point));
  EXPECT_TRUE(light.activated);
  const float expected[12] = {0, 0, 0, 1, 0, -1, 0, 0, 1, 1, 1, 1};
  EXPECT_EQ(std::memcmp(&light, expected, sizeof(expected)), 0) << "translation, direction and colour";
  EXPECT_FLOAT_EQ(light.spot_angle, 0.7853982f);
  EXPECT_FLOAT_EQ(light.radius, 1.0f);
  // The flag travels in the padding after the type and the padding itself is zero.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&light);
  EXPECT_EQ(bytes[60], 1);
  EXPECT_EQ(bytes[61] | bytes[62] | bytes[63], 0);
}

TEST(Viewport, AspectFitCentresTheResolutionInTheWindow) {
  struct Case {
    float window_width, window_height, ratio_width, ratio_height;
    float x, y, width, height;
  };
  const Case cases[] = {
      {1280, 720, 640, 480, 160, 0, 960, 720},   // bars left and right
      {800, 600, 1600, 600, 0, 150, 800, 300},   // bars above and below
      {640, 480, 640, 480, 0, 0, 640, 480},      // no bars
      {480, 480, 1280, 720, 0, 105, 480, 270},   // a square window with a wide picture
      {1280, 720, 480, 480, 280, 0, 720, 720},   // a wide window with a square picture
  };
  for (const Case& c : cases) {
    D3D11Viewport viewport;
    viewport.AspectFit(c.window_width, c.window_height, c.ratio_width, c.ratio_height);
    EXPECT_TRUE(viewport.valid());
    EXPECT_FLOAT_EQ(viewport.viewport().TopLeftX, c.x);
    EXPECT_FLOAT_EQ(viewport.viewport().TopLeftY, c.y);
    EXPECT_FLOAT_EQ(viewport.viewport().Width, c.width);
    EXPECT_FLOAT_EQ(viewport.viewport().Height, c.height);
    EXPECT_FLOAT_EQ(viewport.viewport().MinDepth, 0.0f);
    EXPECT_FLOAT_EQ(viewport.viewport().MaxDepth, 1.0f);
  }
}

TEST(Viewport, SizesWithoutAreaGiveAnInvalidEmptyRectangleNeverNaN) {
  const float nan = std::nanf("");
  const float cases[][4] = {{1280, 0, 640, 480}, {0, 0, 640, 480}, {1280, 720, 0, 480}, {1280, 720, nan, 480}};
  for (const auto& c : cases) {
    D3D11Viewport viewport;
    viewport.AspectFit(c[0], c[1], c[2], c[3]);
    EXPECT_FALSE(viewport.valid());
    EXPECT_EQ(viewport.width(), 0.0f);
    EXPECT_EQ(viewport.height(), 0.0f);
    EXPECT_EQ(viewport.x(), 0.0f);
  }
  D3D11Viewport created;
  created.Create(0, 0, 320, 0);
  EXPECT_FALSE(created.valid());
  created.Create(0, 0, 320, 240);
  EXPECT_TRUE(created.valid());
}

}  // namespace
}  // namespace moxtrell
