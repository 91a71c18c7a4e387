// The blend kind: its JSON keys and names, its defaults, and what its bind compares and calls.
#include "d3d11/resources/D3D11BlendState.h"

#include "core/Log.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11StateDescription.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"

namespace moxtrell {

namespace {

using gfx::Blend;
using gfx::BlendDesc;
using gfx::BlendOp;

// Maps the names a blend description's JSON may use to blend factors. The names are spelled
// "Colour" where the enum says Color, so a description must use the table's spelling. Every factor
// key in kFields looks its value up here.
const NamedValue<Blend> kFactorNames[] = {
    {"Zero", Blend::Zero},
    {"One", Blend::One},
    {"SrcColour", Blend::SrcColor},
    {"InvSrcColour", Blend::InvSrcColor},
    {"SrcAlpha", Blend::SrcAlpha},
    {"InvSrcAlpha", Blend::InvSrcAlpha},
    {"DestAlpha", Blend::DestAlpha},
    {"InvDestAlpha", Blend::InvDestAlpha},
    {"DestColour", Blend::DestColor},
    {"InvDestColour", Blend::InvDestColor},
    {"SrcAlphaSat", Blend::SrcAlphaSat},
    {"BlendFactor", Blend::BlendFactor},
    {"InvBlendFactor", Blend::InvBlendFactor},
    {"Src1Colour", Blend::Src1Color},
    {"InvSrc1Colour", Blend::InvSrc1Color},
    {"Src1Alpha", Blend::Src1Alpha},
};
// The lookup table over kFactorNames, labelled "blend mode" at Warning severity; 0 is the position
// of Zero in kFactorNames.
constexpr NameTable<Blend> kFactors =
    MakeNameTable("blend mode", LogSeverity::Warning, kFactorNames, 0);

const NamedValue<BlendOp> kOperationNames[] = {
    {"Add", BlendOp::Add},
    {"Subtract", BlendOp::Subtract},
    {"RevSubtract", BlendOp::RevSubtract},
    {"Min", BlendOp::Min},
    {"Max", BlendOp::Max},
};
constexpr NameTable<BlendOp> kOperations =
    MakeNameTable("blend operation", LogSeverity::Warning, kOperationNames, 0);

// One entry per JSON key, each setting one member of the description. Every per-target key writes
// RenderTarget[0] only, and with IndependentBlendEnable false Direct3D 11 applies target 0's
// settings to every render target. IndependentBlendEnable and RenderTargetWriteMask have no key,
// so they always keep the values Defaults gives them.
const StateField<BlendDesc> kFields[] = {
    {"AlphaToCoverageEnable",
     [](BlendDesc& d, const std::string& v) { d.AlphaToCoverageEnable = BooleanFromText(v); }},
    {"BlendEnable",
     [](BlendDesc& d, const std::string& v) { d.RenderTarget[0].BlendEnable = BooleanFromText(v); }},
    {"SrcBlend", [](BlendDesc& d, const std::string& v) { d.RenderTarget[0].SrcBlend = kFactors.Find(v); }},
    {"DestBlend", [](BlendDesc& d, const std::string& v) { d.RenderTarget[0].DestBlend = kFactors.Find(v); }},
    {"BlendOp", [](BlendDesc& d, const std::string& v) { d.RenderTarget[0].BlendOp = kOperations.Find(v); }},
    {"SrcBlendAlpha",
     [](BlendDesc& d, const std::string& v) { d.RenderTarget[0].SrcBlendAlpha = kFactors.Find(v); }},
    {"DestBlendAlpha",
     [](BlendDesc& d, const std::string& v) { d.RenderTarget[0].DestBlendAlpha = kFactors.Find(v); }},
    {"BlendOpAlpha",
     [](BlendDesc& d, const std::string& v) { d.RenderTarget[0].BlendOpAlpha = kOperations.Find(v); }},
};

// The description before any key is applied: ordinary alpha blending. Colour is src*srcAlpha +
// dest*(1-srcAlpha); a source alpha of 0.25 keeps 25% of the new colour and 75% of the old. Alpha
// is srcAlpha*1 + destAlpha*(1-srcAlpha).
BlendDesc Defaults() {
  BlendDesc description;
  description.AlphaToCoverageEnable = false;
  description.IndependentBlendEnable = false;
  gfx::RenderTargetBlendDesc& target = description.RenderTarget[0];
  target.BlendEnable = true;
  target.SrcBlend = Blend::SrcAlpha;
  target.DestBlend = Blend::InvSrcAlpha;
  target.BlendOp = BlendOp::Add;
  target.SrcBlendAlpha = Blend::One;
  target.DestBlendAlpha = Blend::InvSrcAlpha;
  target.BlendOpAlpha = BlendOp::Add;
  target.RenderTargetWriteMask = gfx::ColorWriteEnable::All;
  return description;
}

// Joins the blend kind's label, the two halves of the unknown-field message, the defaults and the
// key table. The count is taken with sizeof, so a key added to kFields needs no other edit.
const StateFormat<BlendDesc> kFormat = {
    "blend state", "Unknown field for blend state '", "'", &Defaults, kFields, sizeof(kFields) / sizeof(kFields[0]),
};

// Two distinct state objects whose descriptions match here count as the same binding, and
// D3D11BoundState skips the rebind. Only RenderTarget[0] is compared, the only target the keys and
// defaults set.
bool SameForBinding(const BlendDesc& a, const BlendDesc& b) {
  const gfx::RenderTargetBlendDesc& x = a.RenderTarget[0];
  const gfx::RenderTargetBlendDesc& y = b.RenderTarget[0];
  return a.AlphaToCoverageEnable == b.AlphaToCoverageEnable &&
         a.IndependentBlendEnable == b.IndependentBlendEnable && x.BlendEnable == y.BlendEnable &&
         x.SrcBlend == y.SrcBlend && x.DestBlend == y.DestBlend && x.BlendOp == y.BlendOp &&
         x.SrcBlendAlpha == y.SrcBlendAlpha && x.DestBlendAlpha == y.DestBlendAlpha &&
         x.BlendOpAlpha == y.BlendOpAlpha && x.RenderTargetWriteMask == y.RenderTargetWriteMask;
}

// No blend factor, and the sample mask 0xFF rather than all ones.
void Bind(gfx::BlendState* state) { GraphicsContext()->OMSetBlendState(state, nullptr, 0xFF); }

}  // namespace

// Hands the shared render-state code this kind's format, comparison, device creation call and
// bind, with the texts its log messages use.
const D3D11BlendState::Row D3D11BlendState::kRow = {
    &kFormat, &SameForBinding, &gfx::Device::CreateBlendState, &Bind,
    "CreateBlendState", "D3D11BlendState::Create", "D3D11BlendState::~D3D11BlendState::blend_state_",
    "Attempted to set an invalid blend state, blending will fail",
};

}  // namespace moxtrell
