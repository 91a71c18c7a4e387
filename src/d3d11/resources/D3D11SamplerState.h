// The three fixed samplers, selected by a sampling type and bound to pixel-shader slot 0.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/Types.h"

namespace moxtrell::gfx {
class SamplerState;
}

namespace moxtrell {

enum class SamplingType : std::int32_t {
  Linear = 0,
  Anisotropic = 1,
  Point = 2,
};

// "Linear", "Anisotropic" or "Point"; any other name warns and gives Linear.
SamplingType SamplingTypeFromName(const std::string& name);

class D3D11SamplerState {
 public:
  explicit D3D11SamplerState(const SamplingType& type);
  D3D11SamplerState(const D3D11SamplerState&) = delete;
  D3D11SamplerState& operator=(const D3D11SamplerState&) = delete;
  ~D3D11SamplerState();

  void Set();

  // Wrap addressing, anisotropy 4, every level; a type outside the three filters linearly.
  static gfx::SamplerDesc Description(const SamplingType& type);

 private:
  gfx::SamplerState* sampler_ = nullptr;
};

}  // namespace moxtrell
