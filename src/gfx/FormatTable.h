// How each format of the layer is stored, uploaded, read back and fed to vertex inputs in OpenGL.
#pragma once

#include <cstdint>

#include "gfx/Types.h"

namespace moxtrell::gfx {

struct FormatInfo {
  Format format = Format::UNKNOWN;
  // Texture storage; typeless formats name their colour use here and their depth use below.
  std::uint32_t internal = 0;
  std::uint32_t depth_internal = 0;
  // Client-side layout of pixels for uploads and read-backs.
  std::uint32_t pixel_format = 0;
  std::uint32_t pixel_type = 0;
  // Bytes per pixel, or per 4 x 4 block for block-compressed formats.
  std::uint32_t bytes = 0;
  bool compressed = false;
  bool depth = false;
  bool stencil = false;
  // As a vertex attribute: component count (0 = not usable), type, normalised, integer.
  std::int32_t components = 0;
  std::uint32_t attribute_type = 0;
  bool normalized = false;
  bool integer = false;
  // Alpha-only formats read their alpha from the stored red; X8 formats read alpha as one.
  enum class Swizzle { None, AlphaFromRed, AlphaOne } swizzle = Swizzle::None;
};

// Null for a format the layer does not support.
const FormatInfo* FindFormat(Format format);

// The storage format of a texture of this format with these bind flags (a typeless or
// depth format bound as depth-stencil is stored as depth).
std::uint32_t StorageFormat(const FormatInfo& info, std::uint32_t bind_flags);

bool IsDepthStorage(std::uint32_t internal_format);
bool HasStencilStorage(std::uint32_t internal_format);

// Bytes of one row and of the whole of a level of this size.
std::uint32_t RowPitch(const FormatInfo& info, std::uint32_t width);
std::uint32_t LevelSize(const FormatInfo& info, std::uint32_t width, std::uint32_t height);

}  // namespace moxtrell::gfx
