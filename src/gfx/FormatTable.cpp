// The table of formats and their OpenGL counterparts.
#include "gfx/FormatTable.h"

#include <epoxy/gl.h>

namespace moxtrell::gfx {
namespace {

using Swizzle = FormatInfo::Swizzle;

// Trailing arguments default to components 0, meaning the format cannot feed a vertex attribute.
FormatInfo Colour(Format f, GLenum internal, GLenum pixel_format, GLenum pixel_type, std::uint32_t bytes,
                  std::int32_t components = 0, GLenum attribute_type = 0, bool normalized = false,
                  bool integer = false) {
  FormatInfo info;
  info.format = f;
  info.internal = internal;
  info.pixel_format = pixel_format;
  info.pixel_type = pixel_type;
  info.bytes = bytes;
  info.components = components;
  info.attribute_type = attribute_type;
  info.normalized = normalized;
  info.integer = integer;
  return info;
}

// Depth formats keep the same storage for both uses and no vertex attribute use.
FormatInfo Depth(Format f, GLenum internal, GLenum pixel_format, GLenum pixel_type, std::uint32_t bytes,
                 bool stencil) {
  FormatInfo info = Colour(f, internal, pixel_format, pixel_type, bytes);
  info.depth_internal = internal;
  info.depth = true;
  info.stencil = stencil;
  return info;
}

// Adds a depth storage to a colour entry, used when the texture is bound as depth-stencil.
// R32_TYPELESS is GL_R32F for colour and GL_DEPTH_COMPONENT32F for depth.
FormatInfo Typeless(FormatInfo info, GLenum depth_internal) {
  info.depth_internal = depth_internal;
  return info;
}

// bytes holds the size of one 4 x 4 block. Pixel format and type stay 0, since compressed uploads
// carry no client layout.
FormatInfo Compressed(Format f, GLenum internal, std::uint32_t block_bytes) {
  FormatInfo info = Colour(f, internal, 0, 0, block_bytes);
  info.compressed = true;
  return info;
}

FormatInfo Swizzled(FormatInfo info, Swizzle swizzle) {
  info.swizzle = swizzle;
  return info;
}

// Searched front to back; the first entry with a matching format wins.
const FormatInfo kFormats[] = {
    Colour(Format::R32G32B32A32_TYPELESS, GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, 4, GL_FLOAT),
    Colour(Format::R32G32B32A32_FLOAT, GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, 4, GL_FLOAT),
    Colour(Format::R32G32B32A32_UINT, GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, 16, 4, GL_UNSIGNED_INT, false,
           true),
    Colour(Format::R32G32B32_FLOAT, GL_RGB32F, GL_RGB, GL_FLOAT, 12, 3, GL_FLOAT),
    Colour(Format::R16G16B16A16_TYPELESS, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, 4, GL_HALF_FLOAT),
    Colour(Format::R16G16B16A16_FLOAT, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, 4, GL_HALF_FLOAT),
    Colour(Format::R16G16B16A16_UNORM, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, 8, 4, GL_UNSIGNED_SHORT, true),
    Colour(Format::R32G32_FLOAT, GL_RG32F, GL_RG, GL_FLOAT, 8, 2, GL_FLOAT),
    Colour(Format::R10G10B10A2_UNORM, GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4),
    Colour(Format::R8G8B8A8_TYPELESS, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, 4, GL_UNSIGNED_BYTE, true),
    Colour(Format::R8G8B8A8_UNORM, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, 4, GL_UNSIGNED_BYTE, true),
    Colour(Format::R8G8B8A8_UNORM_SRGB, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 4),
    Colour(Format::R8G8B8A8_UINT, GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, 4, 4, GL_UNSIGNED_BYTE, false, true),
    Colour(Format::R16G16_FLOAT, GL_RG16F, GL_RG, GL_HALF_FLOAT, 4, 2, GL_HALF_FLOAT),
    Colour(Format::R16G16_UNORM, GL_RG16, GL_RG, GL_UNSIGNED_SHORT, 4, 2, GL_UNSIGNED_SHORT, true),
    Typeless(Colour(Format::R32_TYPELESS, GL_R32F, GL_RED, GL_FLOAT, 4), GL_DEPTH_COMPONENT32F),
    Depth(Format::D32_FLOAT, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4, false),
    Colour(Format::R32_FLOAT, GL_R32F, GL_RED, GL_FLOAT, 4, 1, GL_FLOAT),
    Colour(Format::R32_UINT, GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, 4, 1, GL_UNSIGNED_INT, false, true),
    Typeless(Colour(Format::R24G8_TYPELESS, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4),
             GL_DEPTH24_STENCIL8),
    Depth(Format::D24_UNORM_S8_UINT, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, true),
    Typeless(Colour(Format::R24_UNORM_X8_TYPELESS, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4),
             GL_DEPTH24_STENCIL8),
    Colour(Format::R8G8_UNORM, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, 2, GL_UNSIGNED_BYTE, true),
    Colour(Format::R16_FLOAT, GL_R16F, GL_RED, GL_HALF_FLOAT, 2, 1, GL_HALF_FLOAT),
    Colour(Format::R16_UNORM, GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2, 1, GL_UNSIGNED_SHORT, true),
    Colour(Format::R16_UINT, GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, 2, 1, GL_UNSIGNED_SHORT, false, true),
    Colour(Format::R8_UNORM, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, 1, GL_UNSIGNED_BYTE, true),
    Swizzled(Colour(Format::A8_UNORM, GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1), Swizzle::AlphaFromRed),
    Compressed(Format::BC1_UNORM, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 8),
    Compressed(Format::BC1_UNORM_SRGB, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 8),
    Compressed(Format::BC2_UNORM, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 16),
    Compressed(Format::BC2_UNORM_SRGB, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 16),
    Compressed(Format::BC3_UNORM, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16),
    Compressed(Format::BC3_UNORM_SRGB, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 16),
    Colour(Format::B8G8R8A8_UNORM, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, GL_BGRA, GL_UNSIGNED_BYTE, true),
    Swizzled(Colour(Format::B8G8R8X8_UNORM, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4), Swizzle::AlphaOne),
    Colour(Format::B8G8R8A8_UNORM_SRGB, GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, 4),
};

}  // namespace

// Linear scan; the pointer refers into the static table and stays valid for the program's life.
const FormatInfo* FindFormat(Format format) {
  for (const FormatInfo& info : kFormats) {
    if (info.format == format) return &info;
  }
  return nullptr;
}

std::uint32_t StorageFormat(const FormatInfo& info, std::uint32_t bind_flags) {
  // Depth storage is picked only with the DepthStencil bind flag and a non-zero depth_internal;
  // otherwise the colour storage is used.
  if ((bind_flags & BindFlag::DepthStencil) != 0 && info.depth_internal != 0) return info.depth_internal;
  return info.internal;
}

bool IsDepthStorage(std::uint32_t internal_format) {
  return internal_format == GL_DEPTH_COMPONENT32F || internal_format == GL_DEPTH24_STENCIL8 ||
         internal_format == GL_DEPTH_COMPONENT24 || internal_format == GL_DEPTH_COMPONENT16;
}

bool HasStencilStorage(std::uint32_t internal_format) { return internal_format == GL_DEPTH24_STENCIL8; }

std::uint32_t RowPitch(const FormatInfo& info, std::uint32_t width) {
  // Compressed rows count 4-pixel blocks. Width 10 in BC1 is (10+3)/4 = 3 blocks x 8 = 24 bytes;
  // uncompressed RGBA8 is 10 x 4 = 40 bytes.
  if (info.compressed) return ((width + 3) / 4) * info.bytes;
  return width * info.bytes;
}

std::uint32_t LevelSize(const FormatInfo& info, std::uint32_t width, std::uint32_t height) {
  // Compressed levels count 4-row blocks. BC1 at 10x10 gives 3 block rows x 24 = 72 bytes.
  const std::uint32_t rows = info.compressed ? (height + 3) / 4 : height;
  return RowPitch(info, width) * rows;
}

}  // namespace moxtrell::gfx
