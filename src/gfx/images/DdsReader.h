// Reading DDS files: uncompressed formats of any bit layout and block compression 1 to 3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/images/ImageData.h"

namespace moxtrell::gfx {

class DdsReader {
 public:
  static bool IsDds(const std::vector<std::uint8_t>& bytes);
  // False with the reason when the file is damaged or holds a format the layer lacks.
  static bool Read(const std::vector<std::uint8_t>& bytes, ImageData* image, std::string* error);
};

}  // namespace moxtrell::gfx
