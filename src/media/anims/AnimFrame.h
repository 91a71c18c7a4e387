// One frame of an anim: a rectangle of the texture, in pixels, and how long it is held.
#pragma once

#include <cstdint>

namespace moxtrell {

struct AnimFrame {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Extra frame durations the frame is held for: 0 shows it for one.
  float wait = 0.0f;
};

}  // namespace moxtrell
