// DDS files written byte by byte: the header of a 2D image without mips, and one-block images of
// one colour in each of the block-compressed formats.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace moxtrell::test {

constexpr std::uint32_t kFourCcDxt1 = 0x31545844u;
constexpr std::uint32_t kFourCcDxt3 = 0x33545844u;
constexpr std::uint32_t kFourCcDxt5 = 0x35545844u;

// A DDS header for a 2D image without mips.
inline std::vector<std::uint8_t> DdsHeader(std::uint32_t width, std::uint32_t height, std::uint32_t pf_flags,
                                           std::uint32_t four_cc, std::uint32_t bits,
                                           const std::uint32_t (&masks)[4]) {
  std::vector<std::uint8_t> bytes(128, 0);
  auto put = [&](std::size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); };
  put(0, 0x20534444u);
  put(4, 124);
  put(8, 0x1007);
  put(12, height);
  put(16, width);
  put(76, 32);
  put(80, pf_flags);
  put(84, four_cc);
  put(88, bits);
  for (int i = 0; i < 4; ++i) put(92 + i * 4, masks[i]);
  put(108, 0x1000);
  return bytes;
}

// A 4 x 4 image of one opaque colour (5:6:5) in DXT1, DXT3 or DXT5: every texel takes the first
// colour of its block, and DXT3 and DXT5 give it alpha 255.
inline std::string DdsBlockImage(std::uint32_t four_cc, std::uint16_t rgb565) {
  std::vector<std::uint8_t> bytes = DdsHeader(4, 4, 0x4, four_cc, 0, {0, 0, 0, 0});
  if (four_cc == kFourCcDxt3) bytes.insert(bytes.end(), 8, 0xFF);
  if (four_cc == kFourCcDxt5) {
    const std::uint8_t alpha[8] = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), alpha, alpha + 8);
  }
  const std::uint8_t colour[8] = {static_cast<std::uint8_t>(rgb565 & 0xFF), static_cast<std::uint8_t>(rgb565 >> 8),
                                  0, 0, 0, 0, 0, 0};
  bytes.insert(bytes.end(), colour, colour + 8);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace moxtrell::test
