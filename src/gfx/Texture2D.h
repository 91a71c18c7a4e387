// 2D textures, texture arrays and cube maps, and the staging textures that read them back.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/Resource.h"
#include "gfx/Result.h"

namespace moxtrell::gfx {

struct FormatInfo;

// Row 0 of the data is row 0 of the OpenGL texture, which a draw reaches at v = 0 and
// which the device's clip space puts at the top: the layout is the same as on the platform
// the engine was written for. Staging textures hold their texels in memory only.
class Texture2D : public Resource {
 public:
  void GetDesc(Texture2DDesc* desc) const { *desc = desc_; }

  // Layer internals.
  static HRESULT Create(DeviceCore* core, const Texture2DDesc& desc, const SubresourceData* data,
                        Texture2D** texture);
  // The description with the mip count resolved.
  const Texture2DDesc& desc() const { return desc_; }
  const FormatInfo& format_info() const { return *info_; }
  std::uint32_t name() const { return name_; }
  std::uint32_t target() const { return target_; }
  std::uint32_t storage() const { return storage_; }
  bool staging() const { return desc_.Usage == Usage::Staging; }
  std::uint32_t subresources() const { return desc_.MipLevels * desc_.ArraySize; }
  std::uint32_t LevelWidth(std::uint32_t level) const;
  std::uint32_t LevelHeight(std::uint32_t level) const;

  // Writes one subresource (level + slice * levels) from rows pitch bytes apart.
  HRESULT Upload(std::uint32_t subresource, const void* data, std::uint32_t pitch, const Box* box);
  // Sets every texel of one subresource to zero.
  void ClearToZero(std::uint32_t subresource);
  // Reads one subresource, rows tightly packed; depth-stencil texels come back with the
  // depth in the low 24 bits and the stencil in the high 8.
  HRESULT ReadBack(std::uint32_t subresource, std::vector<std::uint8_t>& texels) const;
  // The memory of a staging texture's subresource, or of a mapped dynamic one.
  std::vector<std::uint8_t>& memory(std::uint32_t subresource) { return memory_[subresource]; }

  HRESULT Map(std::uint32_t subresource, MapType type, MappedSubresource* mapped);
  void Unmap(std::uint32_t subresource);

  // A swap chain's buffer is drawn straight into the window's framebuffer whenever the
  // draw allows it, which saves copying every frame onto the window; the picture then lives
  // in one of the two places, and whatever reads or draws the texture otherwise fetches it.
  enum class Picture { InTexture, InWindow, Discarded };
  bool window_buffer() const { return window_buffer_; }
  void set_window_buffer() { window_buffer_ = true; }
  Picture picture() const { return picture_; }
  void set_picture(Picture picture) { picture_ = picture; }
  // A framebuffer with level 0 of the texture attached, made on first use, for copies.
  std::uint32_t CopyFramebuffer();

 private:
  Texture2D(DeviceCore* core, const Texture2DDesc& desc, const FormatInfo* info);
  ~Texture2D() override;

  Texture2DDesc desc_;
  const FormatInfo* info_;
  std::uint32_t name_ = 0;
  std::uint32_t target_ = 0;
  std::uint32_t storage_ = 0;
  std::vector<std::vector<std::uint8_t>> memory_;
  std::int64_t mapped_ = -1;
  bool window_buffer_ = false;
  Picture picture_ = Picture::InTexture;
  std::uint32_t copy_framebuffer_ = 0;
};

}  // namespace moxtrell::gfx
