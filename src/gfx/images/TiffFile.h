// TIFF files through libtiff: reading any of them, writing RGBA at 8 bits or 32-bit float.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/images/ImageData.h"

namespace moxtrell::gfx {

class TiffFile {
 public:
  static bool IsTiff(const std::vector<std::uint8_t>& bytes);
  // RGBA files of 8, 16 or 32-bit float samples are read as they are, alpha untouched;
  // every other kind goes through libtiff's RGBA conversion.
  static bool Read(const std::string& path, ImageData* image);
  // texels: width x height RGBA, rows from the top, 8-bit or float samples.
  static bool Write(const std::string& path, std::uint32_t width, std::uint32_t height, bool floats,
                    const std::vector<std::uint8_t>& texels);
  // The same into a file already open for reading and writing, at its start; the descriptor
  // stays open and the caller's.
  static bool Write(int descriptor, std::uint32_t width, std::uint32_t height, bool floats,
                    const std::vector<std::uint8_t>& texels);
};

}  // namespace moxtrell::gfx
