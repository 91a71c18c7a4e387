// One light as the light constant buffer carries it: the record is copied byte for byte into the
// HLSL structure of the same layout (64 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "math/Math.h"

namespace moxtrell {

enum class LightType : std::int32_t {
  Point = 0,
  Directional = 1,
  Spot = 2,
};

struct LightAttributes {
  // As the script gives it: the built-in lighting shader negates y itself.
  math::XMFLOAT4 translation{0.0f, 0.0f, 0.0f, 1.0f};
  // Not normalised by the engine.
  math::XMFLOAT4 direction{0.0f, -1.0f, 0.0f, 0.0f};
  math::XMFLOAT4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  float spot_angle = math::XM_PIDIV4;
  float radius = 1.0f;
  std::int32_t type = static_cast<std::int32_t>(LightType::Point);
  // Lies in the HLSL padding after the type; no shader reads it.
  bool activated = true;
  std::uint8_t padding[3] = {};
};

static_assert(sizeof(LightAttributes) == 64, "the light record is a GPU format");
static_assert(offsetof(LightAttributes, spot_angle) == 48 && offsetof(LightAttributes, radius) == 52 &&
                  offsetof(LightAttributes, type) == 56 && offsetof(LightAttributes, activated) == 60,
              "the light record is a GPU format");

}  // namespace moxtrell
