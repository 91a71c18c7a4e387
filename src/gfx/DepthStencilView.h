// A depth (and stencil) texture level that draws test against and write into.
#pragma once

#include "gfx/View.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class DepthStencilView : public View {
 public:
  void GetDesc(DepthStencilViewDesc* desc) const { *desc = desc_; }

  // Layer internals.
  static HRESULT Create(DeviceCore* core, Resource* resource, const DepthStencilViewDesc* desc,
                        DepthStencilView** view);
  bool has_stencil() const { return has_stencil_; }
  // GL_DEPTH_ATTACHMENT or GL_DEPTH_STENCIL_ATTACHMENT.
  std::uint32_t attachment() const { return attachment_; }

 private:
  DepthStencilView(DeviceCore* core, Texture2D* texture) : View(core, texture) {}

  DepthStencilViewDesc desc_;
  bool has_stencil_ = false;
  std::uint32_t attachment_ = 0;
};

}  // namespace moxtrell::gfx
