// Frames written as an anim file.
#pragma once

#include <string>
#include <vector>

#include "media/anims/AnimFrame.h"

namespace moxtrell::test {

// Frames {x, y, width, height, wait} as the JSON array of an anim file.
inline std::string AnimText(const std::vector<AnimFrame>& frames) {
  std::string text = "[";
  for (const AnimFrame& f : frames) {
    text += (text.size() > 1 ? ", " : "") + std::string("{\"x\": ") + std::to_string(f.x) +
            ", \"y\": " + std::to_string(f.y) + ", \"width\": " + std::to_string(f.width) +
            ", \"height\": " + std::to_string(f.height) + ", \"wait\": " + std::to_string(f.wait) + "}";
  }
  return text + "]";
}

}  // namespace moxtrell::test
