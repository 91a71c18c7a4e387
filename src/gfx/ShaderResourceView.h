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

 private:
  ShaderResourceView(DeviceCore* core, Texture2D* texture) : View(core, texture) {}

  ShaderResourceViewDesc desc_;
};

}  // namespace moxtrell::gfx
