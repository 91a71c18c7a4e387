// A decoded image file, laid out as the subresources of the texture it becomes.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/Types.h"

namespace moxtrell::gfx {

struct ImageData {
  Format format = Format::UNKNOWN;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t levels = 1;
  std::uint32_t slices = 1;
  bool cube = false;
  // The slices of a volume file, of which the picture is the first (1 for any other file).
  std::uint32_t depth = 1;
  // Files without their own mip levels get the full chain made from level 0.
  bool generate_mips = false;
  // levels * slices entries, level + slice * levels, rows tightly packed from the top.
  std::vector<std::vector<std::uint8_t>> subresources;
};

}  // namespace moxtrell::gfx
