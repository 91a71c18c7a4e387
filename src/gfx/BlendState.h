// Blending of each render target's output with what it holds.
#pragma once

#include <cstdint>

#include "gfx/DeviceChild.h"
#include "gfx/Result.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class BlendState : public DeviceChild {
 public:
  void GetDesc(BlendDesc* desc) const { *desc = desc_; }

  // Layer internals.
  static HRESULT Create(DeviceCore* core, const BlendDesc& desc, BlendState** state);
  struct Target {
    bool enable = false;
    std::uint32_t src = 0, dst = 0, src_alpha = 0, dst_alpha = 0, op = 0, op_alpha = 0;
    std::uint8_t mask = 15;
    bool operator==(const Target& o) const {
      return enable == o.enable && src == o.src && dst == o.dst && src_alpha == o.src_alpha &&
             dst_alpha == o.dst_alpha && op == o.op && op_alpha == o.op_alpha && mask == o.mask;
    }
    bool operator!=(const Target& o) const { return !(*this == o); }
  };
  // OpenGL's terms for the description, one entry per render target.
  static void Translate(const BlendDesc& desc, Target (&targets)[kMaxRenderTargets]);
  const Target& target(std::uint32_t index) const { return targets_[index]; }
  bool alpha_to_coverage() const { return desc_.AlphaToCoverageEnable; }

 private:
  explicit BlendState(DeviceCore* core) : DeviceChild(core) {}

  BlendDesc desc_;
  Target targets_[kMaxRenderTargets];
};

}  // namespace moxtrell::gfx
