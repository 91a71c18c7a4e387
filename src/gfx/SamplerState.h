// How textures are filtered and addressed when sampled.
#pragma once

#include <cstdint>

#include "gfx/DeviceChild.h"
#include "gfx/Result.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class SamplerState : public DeviceChild {
 public:
  void GetDesc(SamplerDesc* desc) const { *desc = desc_; }

  // Layer internals.
  static HRESULT Create(DeviceCore* core, const SamplerDesc& desc, SamplerState** state);
  // Fills an OpenGL sampler object from a description (the device's default one too).
  static bool Apply(std::uint32_t sampler, const SamplerDesc& desc);
  std::uint32_t name() const { return name_; }

 private:
  explicit SamplerState(DeviceCore* core) : DeviceChild(core) {}
  ~SamplerState() override;

  SamplerDesc desc_;
  std::uint32_t name_ = 0;
};

}  // namespace moxtrell::gfx
