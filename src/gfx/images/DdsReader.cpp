// The DDS reader. Masked uncompressed layouts are converted to RGBA8; BC1-3 and the
// formats of the extended header that the layer supports are kept as they are.
#include "gfx/images/DdsReader.h"

#include <bitset>
#include <cstring>

#include "gfx/FormatTable.h"

namespace moxtrell::gfx {
namespace {

// Constants for the fixed 4-byte magic and 124-byte header that follow it; the rest are flag bits
// tested against header fields, and Read compares them only by bitwise AND or equality.
constexpr std::uint32_t kMagic = 0x20534444u;  // "DDS "
constexpr std::uint32_t kHeaderSize = 124;
constexpr std::uint32_t kMipCountFlag = 0x20000;
constexpr std::uint32_t kFourCcFlag = 0x4;
constexpr std::uint32_t kAlphaPixelsFlag = 0x1;
constexpr std::uint32_t kAlphaOnlyFlag = 0x2;
constexpr std::uint32_t kLuminanceFlag = 0x20000;
constexpr std::uint32_t kCubeMapCaps = 0x200;
constexpr std::uint32_t kAllCubeFaces = 0xfc00;
constexpr std::uint32_t kVolumeCaps = 0x200000;
constexpr std::uint32_t kCubeMisc = 0x4;
constexpr std::uint32_t kTexture3D = 4;

// Packs the first character into the lowest byte, so a code can be compared directly with the
// field that Word reads.
constexpr std::uint32_t FourCc(const char (&code)[5]) {
  return static_cast<std::uint32_t>(code[0]) | (static_cast<std::uint32_t>(code[1]) << 8) |
         (static_cast<std::uint32_t>(code[2]) << 16) | (static_cast<std::uint32_t>(code[3]) << 24);
}

// The caller must ensure at + 4 <= bytes.size(); memcpy avoids an unaligned load.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// Channel value of a masked pixel, scaled to 8 bits.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  // A zero mask means the channel is absent. A nonzero mask always ends the shift loop below.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  // The 64-bit width keeps value * 255 from overflowing for a full 32-bit mask. Example: for mask
  // 0xF800, shift is 11 and max is 31, so a raw 16 gives (16 * 255 + 15) / 31 = 132.
  const std::uint64_t max = mask >> shift;
  const std::uint64_t value = (pixel & mask) >> shift;
  return static_cast<std::uint8_t>((value * 255u + max / 2) / max);
}

struct Masked {
  std::uint32_t bits = 0, red = 0, green = 0, blue = 0, alpha = 0;
  bool luminance = false;
};

// Turns tightly packed pixels of bits / 8 bytes each into 4-byte RGBA rows. A luminance layout
// copies red into green and blue. A missing alpha mask gives opaque 255.
std::vector<std::uint8_t> Expand(const std::uint8_t* data, std::uint32_t width, std::uint32_t height,
                                 const Masked& m) {
  const std::uint32_t step = m.bits / 8;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, data + i * step, step);
    const std::uint8_t r = Channel(pixel, m.red);
    rgba[i * 4 + 0] = r;
    rgba[i * 4 + 1] = m.luminance ? r : Channel(pixel, m.green);
    rgba[i * 4 + 2] = m.luminance ? r : Channel(pixel, m.blue);
    rgba[i * 4 + 3] = m.alpha != 0 ? Channel(pixel, m.alpha) : 255;
  }
  return rgba;
}

}  // namespace

// Only the magic is checked; Read validates the rest.
bool DdsReader::IsDds(const std::vector<std::uint8_t>& bytes) { return bytes.size() >= 4 && Word(bytes, 0) == kMagic; }

bool DdsReader::Read(const std::vector<std::uint8_t>& bytes, ImageData* image, std::string* error) {
  // At least the magic plus the whole header must be present before any of the Word reads below.
  if (bytes.size() < 4 + kHeaderSize || Word(bytes, 0) != kMagic || Word(bytes, 4) != kHeaderSize) {
    *error = "not a DDS file";
    return false;
  }
  const std::uint32_t flags = Word(bytes, 8);
  const std::uint32_t height = Word(bytes, 12);
  const std::uint32_t width = Word(bytes, 16);
  const std::uint32_t mip_count = Word(bytes, 28);
  const std::uint32_t pf_flags = Word(bytes, 80);
  const std::uint32_t four_cc = Word(bytes, 84);
  Masked masked;
  masked.bits = Word(bytes, 88);
  masked.red = Word(bytes, 92);
  masked.green = Word(bytes, 96);
  masked.blue = Word(bytes, 100);
  // The alpha mask is read only when a pixel-format flag says alpha exists; otherwise it stays 0,
  // so Expand writes 255.
  masked.alpha = (pf_flags & (kAlphaPixelsFlag | kAlphaOnlyFlag)) != 0 ? Word(bytes, 104) : 0;
  masked.luminance = (pf_flags & kLuminanceFlag) != 0;
  const std::uint32_t caps2 = Word(bytes, 112);
  // A read cursor past the header. The extended header moves it 20 bytes further.
  std::size_t at = 4 + kHeaderSize;

  if (width == 0 || height == 0 || width > 16384 || height > 16384) {
    *error = "bad size";
    return false;
  }
  image->width = width;
  image->height = height;
  // The mip count is used only when its flag is set and it is nonzero; otherwise there is one
  // level.
  image->levels = (flags & kMipCountFlag) != 0 && mip_count > 0 ? mip_count : 1;
  image->cube = (caps2 & kCubeMapCaps) != 0;
  // A cube map stores the faces its caps name, each with its mip chain, in +X, -X, +Y, -Y, +Z,
  // -Z order; a volume stores each level's slices one after the other.
  const auto faces = static_cast<std::uint32_t>(std::bitset<32>(caps2 & kAllCubeFaces).count());
  // Slices count the face bits, so all six bits give 6; fewer faces give fewer slices.
  image->slices = image->cube ? faces : 1;
  std::uint32_t depth = (caps2 & kVolumeCaps) != 0 ? Word(bytes, 24) : 1;
  bool expand = false;
  if ((pf_flags & kFourCcFlag) != 0) {
    switch (four_cc) {
      case FourCc("DXT1"): image->format = Format::BC1_UNORM; break;
      case FourCc("DXT2"):
      case FourCc("DXT3"): image->format = Format::BC2_UNORM; break;
      case FourCc("DXT4"):
      case FourCc("DXT5"): image->format = Format::BC3_UNORM; break;
      case 36: image->format = Format::R16G16B16A16_UNORM; break;
      case 113: image->format = Format::R16G16B16A16_FLOAT; break;
      case 116: image->format = Format::R32G32B32A32_FLOAT; break;
      case FourCc("DX10"): {
        if (bytes.size() < at + 20) {
          *error = "truncated header";
          return false;
        }
        image->format = static_cast<Format>(Word(bytes, at));
        const std::uint32_t dimension = Word(bytes, at + 4);
        const std::uint32_t misc = Word(bytes, at + 8);
        const std::uint32_t array = Word(bytes, at + 12);
        image->cube = (misc & kCubeMisc) != 0;
        // An array size of 0 counts as 1, and a cube multiplies by 6: array 2 as a cube gives 12
        // slices.
        image->slices = (array == 0 ? 1 : array) * (image->cube ? 6 : 1);
        depth = dimension == kTexture3D ? Word(bytes, 24) : 1;
        // A 3D texture keeps one slice and takes its depth from the main header.
        if (dimension == kTexture3D) image->slices = 1;
        at += 20;
        break;
      }
      default:
        *error = "unsupported compression";
        return false;
    }
  } else if (masked.bits == 8 || masked.bits == 16 || masked.bits == 24 || masked.bits == 32) {
    if ((pf_flags & kAlphaOnlyFlag) != 0 && masked.bits == 8) {
      image->format = Format::A8_UNORM;
    } else {
      image->format = Format::R8G8B8A8_UNORM;
      expand = true;
    }
  } else {
    *error = "unsupported pixel layout";
    return false;
  }
  const FormatInfo* info = FindFormat(image->format);
  // Formats the table lacks, or flags as depth, are refused.
  if (info == nullptr || info->depth) {
    *error = "unsupported format";
    return false;
  }
  // A volume header with depth 0 is read as 1.
  depth = depth == 0 ? 1 : depth;
  image->depth = depth;
  // 15 levels reach 1x1 from the 16384 limit (16384 >> 14 = 1). A cube must be square.
  if (image->slices == 0 || image->slices > 6 * 64 || image->levels > 15 || (image->cube && width != height) ||
      depth > 16384) {
    *error = "bad layout";
    return false;
  }
  // Index level + slice * levels. For example, with 10 levels, slice 2 level 3 is entry 23.
  image->subresources.assign(static_cast<std::size_t>(image->levels) * image->slices, {});
  for (std::uint32_t slice = 0; slice < image->slices; ++slice) {
    for (std::uint32_t level = 0; level < image->levels; ++level) {
      // Each side halves per level but never drops below 1: width 100 at level 3 is 12, width 1 at
      // level 2 is 1.
      const std::uint32_t w = width >> level > 0 ? width >> level : 1;
      const std::uint32_t h = height >> level > 0 ? height >> level : 1;
      // For an expanded layout this is the source size, bits / 8 per pixel, not the 4-byte RGBA
      // output size.
      const std::size_t size = expand ? static_cast<std::size_t>(w) * h * (masked.bits / 8) : LevelSize(*info, w, h);
      // Of a volume's level only the first slice is kept: the layer has no 3D textures.
      const std::size_t slices_here = depth >> level > 0 ? depth >> level : 1;
      // The first test keeps the subtraction from wrapping. Dividing rather than multiplying size
      // by slices_here avoids overflow.
      if (bytes.size() < at || (bytes.size() - at) / slices_here < size) {
        *error = "truncated data";
        return false;
      }
      std::vector<std::uint8_t>& out = image->subresources[level + slice * image->levels];
      if (expand) {
        out = Expand(bytes.data() + at, w, h, masked);
      } else {
        out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
      }
      // Skips every slice of this level: a volume of depth 8 at level 1 advances 4 * size.
      at += size * slices_here;
    }
  }
  return true;
}

}  // namespace moxtrell::gfx
