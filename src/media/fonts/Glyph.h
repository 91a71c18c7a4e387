// One rasterised character of a font and where its pixels sit in the font atlas.
#pragma once

#include <cstdint>

namespace moxtrell {

struct Glyph {
  uint16_t charcode = 0;  // UTF-16 code unit; 0xFFFF is the font's background glyph
  int32_t width = 0;      // bitmap size in pixels
  int32_t height = 0;
  int32_t offset_x = 0;  // from the pen position to the bitmap's left edge
  int32_t offset_y = 0;  // from the baseline up to the bitmap's top edge
  float advance_x = 0.0f;
  float advance_y = 0.0f;
  // Atlas texture coordinates: left, right, top, bottom.
  float s0 = 0.0f;
  float s1 = 0.0f;
  float t0 = 0.0f;
  float t1 = 0.0f;
};

}  // namespace moxtrell
