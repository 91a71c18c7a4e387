// A texture as pixel shaders sample it.
#pragma once

#include "gfx/View.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class ShaderResourceView : public View {
 public:
  void GetDesc(ShaderResourceViewDesc* desc) const { *desc = desc_; }

  // Layer internals.
  static HRESULT Create(DeviceCore* core, Resource* resource, const ShaderResourceViewDesc* desc,
                        ShaderResourceView** view);
  // The levels the view shows, and the size of the first of them, in texels.
  std::uint32_t levels() const { return levels_; }
  float base_width() const { return base_width_; }
  float base_height() const { return base_height_; }

 private:
  ShaderResourceView(DeviceCore* core, Texture2D* texture) : View(core, texture) {}

  ShaderResourceViewDesc desc_;
  std::uint32_t levels_ = 0;
  float base_width_ = 0.0f;
  float base_height_ = 0.0f;
};

}  // namespace moxtrell::gfx
