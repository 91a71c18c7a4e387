// Culling, fill mode, depth clipping, bias and scissoring of primitives.
#pragma once

#include <cstdint>

#include "gfx/DeviceChild.h"
#include "gfx/Result.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class RasterizerState : public DeviceChild {
 public:
  void GetDesc(RasterizerDesc* desc) const { *desc = desc_; }

  // Layer internals.
  static HRESULT Create(DeviceCore* core, const RasterizerDesc& desc, RasterizerState** state);
  const RasterizerDesc& desc() const { return desc_; }

 private:
  explicit RasterizerState(DeviceCore* core) : DeviceChild(core) {}

  RasterizerDesc desc_;
};

}  // namespace moxtrell::gfx
