// The fixed samplers and their bind to pixel-shader slot 0.
#include "d3d11/resources/D3D11SamplerState.h"

#include <cfloat>

#include "core/Log.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11StateDescription.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/SamplerState.h"

namespace moxtrell {

namespace {

const NamedValue<SamplingType> kSamplingNames[] = {
    {"Linear", SamplingType::Linear},
    {"Anisotropic", SamplingType::Anisotropic},
    {"Point", SamplingType::Point},
};
// Unknown names are logged as warnings. Entry 0, Linear, is the result the header gives for them.
constexpr NameTable<SamplingType> kSamplingTypes =
    MakeNameTable("sampling type", LogSeverity::Warning, kSamplingNames, 0);

}  // namespace

SamplingType SamplingTypeFromName(const std::string& name) { return kSamplingTypes.Find(name); }

gfx::SamplerDesc D3D11SamplerState::Description(const SamplingType& type) {
  gfx::SamplerDesc description;
  // The default branch covers Linear and any value outside the three types.
  switch (type) {
    case SamplingType::Anisotropic: description.Filter = gfx::Filter::Anisotropic; break;
    case SamplingType::Point: description.Filter = gfx::Filter::MinMagMipPoint; break;
    default: description.Filter = gfx::Filter::MinMagMipLinear; break;
  }
  description.AddressU = gfx::TextureAddressMode::Wrap;
  description.AddressV = gfx::TextureAddressMode::Wrap;
  description.AddressW = gfx::TextureAddressMode::Wrap;
  description.MipLODBias = 0.0f;
  // The maximum anisotropy is used only by the anisotropic filter. The comparison function is used
  // only by comparison filters, and none are used here.
  description.MaxAnisotropy = 4;
  description.ComparisonFunc = gfx::ComparisonFunc::Always;
  for (float& channel : description.BorderColor) {
    channel = 0.0f;
  }
  description.MinLOD = 0.0f;
  // MinLOD 0 with MaxLOD FLT_MAX allows every mip level.
  description.MaxLOD = FLT_MAX;
  return description;
}

D3D11SamplerState::D3D11SamplerState(const SamplingType& type) {
  const gfx::SamplerDesc description = Description(type);
  // The layer writes the new sampler straight into sampler_. There is no valid flag, so the
  // destructor always releases it.
  CheckCreated(GraphicsDevice()->CreateSamplerState(&description, &sampler_), "CreateSamplerState",
               "D3D11SamplerState::D3D11SamplerState", __LINE__);
}

D3D11SamplerState::~D3D11SamplerState() {
  ReleaseHeld(sampler_, "D3D11SamplerState::~D3D11SamplerState", __LINE__);
}

void D3D11SamplerState::Set() {
  gfx::DeviceContext* context = GraphicsContext();
  // Only slot 0 is checked and bound, and the call is skipped when this sampler is already held
  // there.
  if (context->HeldSampler(0) != sampler_) {
    context->PSSetSamplers(0, 1, &sampler_);
  }
}

}  // namespace moxtrell
