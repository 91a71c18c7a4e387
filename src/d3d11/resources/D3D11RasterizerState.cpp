// The rasterizer kind: its JSON keys and names, its defaults, and what its bind compares and calls.
#include "d3d11/resources/D3D11RasterizerState.h"

#include "core/Log.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11StateDescription.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"

namespace moxtrell {

namespace {

using gfx::CullMode;
using gfx::FillMode;
using gfx::RasterizerDesc;

const NamedValue<CullMode> kCullNames[] = {
    {"Front", CullMode::Front},
    {"Back", CullMode::Back},
    {"None", CullMode::None},
};
// Unknown cull names are logged as errors. Entry 1 is Back, the same cull mode Defaults sets.
constexpr NameTable<CullMode> kCullModes = MakeNameTable("cull mode", LogSeverity::Error, kCullNames, 1);

const NamedValue<FillMode> kFillNames[] = {
    {"Solid", FillMode::Solid},
    {"Wire", FillMode::Wireframe},
};
// Entry 0 is Solid, matching the default fill mode. The JSON name "Wire" stands for Wireframe.
constexpr NameTable<FillMode> kFillModes = MakeNameTable("fill mode", LogSeverity::Error, kFillNames, 0);

// Only these three keys are read from the JSON. Every other field keeps the value Defaults gives
// it.
const StateField<RasterizerDesc> kFields[] = {
    {"CullMode", [](RasterizerDesc& d, const std::string& v) { d.CullMode = kCullModes.Find(v); }},
    {"FillMode", [](RasterizerDesc& d, const std::string& v) { d.FillMode = kFillModes.Find(v); }},
    {"ScissorEnable", [](RasterizerDesc& d, const std::string& v) { d.ScissorEnable = BooleanFromText(v); }},
};

// Describe starts from this description and applies the object's keys on top of it.
RasterizerDesc Defaults() {
  RasterizerDesc description;
  description.FillMode = FillMode::Solid;
  description.CullMode = CullMode::Back;
  description.FrontCounterClockwise = false;
  description.DepthBias = 0;
  description.DepthBiasClamp = 0.0f;
  description.SlopeScaledDepthBias = 0.0f;
  // Depth is clamped instead of clipped in every state the engine makes.
  description.DepthClipEnable = false;
  description.ScissorEnable = false;
  description.MultisampleEnable = false;
  description.AntialiasedLineEnable = false;
  return description;
}

const StateFormat<RasterizerDesc> kFormat = {
    "rasterizer state", "Unknown field for rasterizer state '", "'", &Defaults,
    kFields,            sizeof(kFields) / sizeof(kFields[0]),
};

// Every field but DepthClipEnable.
bool SameForBinding(const RasterizerDesc& a, const RasterizerDesc& b) {
  // No key sets DepthClipEnable and Defaults fixes it at false, so every description made here has
  // the same value for it.
  return a.FillMode == b.FillMode && a.CullMode == b.CullMode &&
         a.FrontCounterClockwise == b.FrontCounterClockwise && a.DepthBias == b.DepthBias &&
         a.DepthBiasClamp == b.DepthBiasClamp && a.SlopeScaledDepthBias == b.SlopeScaledDepthBias &&
         a.ScissorEnable == b.ScissorEnable && a.MultisampleEnable == b.MultisampleEnable &&
         a.AntialiasedLineEnable == b.AntialiasedLineEnable;
}

// The bound-state record reaches this through kRow.bind, and only when the state it already holds
// compares unequal.
void Bind(gfx::RasterizerState* state) { GraphicsContext()->RSSetState(state); }

}  // namespace

// The entries follow RenderStateRow's field order: format, comparison, device call, bind, then the
// creation, release and invalid-Set texts.
const D3D11RasterizerState::Row D3D11RasterizerState::kRow = {
    &kFormat, &SameForBinding, &gfx::Device::CreateRasterizerState, &Bind,
    "CreateRasterizerState", "D3D11RasterizerState::Create",
    "D3D11RasterizerState::~D3D11RasterizerState::rasterizer_", "Attempted to set an invalid rasterizer state",
};

}  // namespace moxtrell
