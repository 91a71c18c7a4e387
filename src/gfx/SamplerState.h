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
  // Fills an OpenGL sampler object from a description (the device's default one too); with
  // base_level, one that filters only the texture's base level, as the description magnifies.
  static bool Apply(std::uint32_t sampler, const SamplerDesc& desc, bool base_level = false);
  std::uint32_t name() const { return name_; }
  // The same sampler limited to the base level, for draws it never minifies (0 when the
  // description has no such twin: comparison and anisotropic filters, a least level above 0).
  std::uint32_t base_level_name() const { return base_level_name_; }
  // The most texels per pixel that the description still magnifies: 2 to the power of minus
  // its level-of-detail bias.
  float magnified_up_to() const { return magnified_up_to_; }

 private:
  explicit SamplerState(DeviceCore* core) : DeviceChild(core) {}
  ~SamplerState() override;

  SamplerDesc desc_;
  std::uint32_t name_ = 0;
  std::uint32_t base_level_name_ = 0;
  float magnified_up_to_ = 0.0f;
};

}  // namespace moxtrell::gfx
