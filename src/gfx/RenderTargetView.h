// A texture level (and slice) that draws write colour into.
#pragma once

#include "gfx/View.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class RenderTargetView : public View {
 public:
  void GetDesc(RenderTargetViewDesc* desc) const { *desc = desc_; }

  // Layer internals.
  static HRESULT Create(DeviceCore* core, Resource* resource, const RenderTargetViewDesc* desc,
                        RenderTargetView** view);

 private:
  RenderTargetView(DeviceCore* core, Texture2D* texture) : View(core, texture) {}

  RenderTargetViewDesc desc_;
};

}  // namespace moxtrell::gfx
