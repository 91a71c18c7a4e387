// Rasterizer descriptions in JSON and the rasterizer state bind.
#include "d3d11/D3D11RasterizerState.h"

#include "core/Log.h"
#include "d3d11/D3D11GraphicsAccess.h"
#include "d3d11/D3D11StateDescription.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/RasterizerState.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

namespace {

using gfx::CullMode;
using gfx::FillMode;
using gfx::RasterizerDesc;

// The names accepted in JSON for CullMode, matched as written.
const NamedValue<CullMode> kCullNames[] = {
    {"Front", CullMode::Front},
    {"Back", CullMode::Back},
    {"None", CullMode::None},
};
// An unknown name is reported at Error severity under the kind "cull mode".
constexpr NameTable<CullMode> kCullModes = MakeNameTable("cull mode", LogSeverity::Error, kCullNames, 1);

// The JSON name "Wire" stands for FillMode::Wireframe.
const NamedValue<FillMode> kFillNames[] = {
    {"Solid", FillMode::Solid},
    {"Wire", FillMode::Wireframe},
};
constexpr NameTable<FillMode> kFillModes = MakeNameTable("fill mode", LogSeverity::Error, kFillNames, 0);

// Only these three keys are recognised. Any other key gets kFormat's unknown-field message.
const StateField<RasterizerDesc> kFields[] = {
    {"CullMode", [](RasterizerDesc& d, const std::string& v) { d.CullMode = kCullModes.Find(v); }},
    {"FillMode", [](RasterizerDesc& d, const std::string& v) { d.FillMode = kFillModes.Find(v); }},
    {"ScissorEnable", [](RasterizerDesc& d, const std::string& v) { d.ScissorEnable = BooleanFromText(v); }},
};

// Ties together the kind name, the two halves of the unknown-field message, the defaults and the
// field table. Describe and DescriptionFromJson read all of them.
const StateFormat<RasterizerDesc> kFormat = {
    "rasterizer state", "Unknown field for rasterizer state '", "'", &D3D11RasterizerState::Defaults,
    kFields,            sizeof(kFields) / sizeof(kFields[0]),
};

}  // namespace

RasterizerDesc D3D11RasterizerState::Defaults() {
  RasterizerDesc description;
  description.FillMode = FillMode::Solid;
  description.CullMode = CullMode::Back;
  // Clockwise triangles are front faces, so with Back culling the counter-clockwise ones are
  // culled.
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

RasterizerDesc D3D11RasterizerState::Describe(v8::Local<v8::Object> object) {
  return moxtrell::Describe(kFormat, object);
}

bool D3D11RasterizerState::SameBinding(const RasterizerDesc& a, const RasterizerDesc& b) {
  return a.FillMode == b.FillMode && a.CullMode == b.CullMode &&
         a.FrontCounterClockwise == b.FrontCounterClockwise && a.DepthBias == b.DepthBias &&
         a.DepthBiasClamp == b.DepthBiasClamp && a.SlopeScaledDepthBias == b.SlopeScaledDepthBias &&
         a.ScissorEnable == b.ScissorEnable && a.MultisampleEnable == b.MultisampleEnable &&
         a.AntialiasedLineEnable == b.AntialiasedLineEnable;
}

D3D11RasterizerState::~D3D11RasterizerState() {
  // The state removes itself from the bound record before release, so Set never compares against a
  // deleted state's description.
  GraphicsBound().Forget(this);
  // Only a state that Create reached holds a rasterizer to release.
  if (valid_) {
    ReleaseHeld(rasterizer_, "D3D11RasterizerState::~D3D11RasterizerState::rasterizer_", __LINE__);
  }
}

void D3D11RasterizerState::CreateFromJSON(const std::string& text) {
  v8::HandleScope scope(JSStateWrapper::Instance()->isolate());
  v8::Local<v8::Object> object;
  // Text that does not yield a description creates nothing and leaves valid_ and the held
  // rasterizer as they were.
  if (DescriptionFromJson(text, kFormat.kind, object)) {
    Parse(object);
  }
}

void D3D11RasterizerState::Parse(v8::Local<v8::Object> object) { Create(Describe(object)); }

void D3D11RasterizerState::Create(const RasterizerDesc& description) {
  gfx::RasterizerState* created = nullptr;
  CheckCreated(GraphicsDevice()->CreateRasterizerState(&description, &created), "CreateRasterizerState",
               "D3D11RasterizerState::Create", __LINE__);
  // A second Create replaces the rasterizer held from the first.
  ReplaceHeld(rasterizer_, created, this);
  description_ = description;
  valid_ = true;
}

void D3D11RasterizerState::Set() {
  if (!valid_) {
    Log(LogSeverity::Warning, "Attempted to set an invalid rasterizer state");
    return;
  }
  D3D11BoundState& bound = GraphicsBound();
  // The bind is skipped when the bound state's description matches, even if it belongs to another
  // object. Two states both made from Defaults therefore cause only one RSSetState between them.
  if (bound.rasterizer_state != nullptr &&
      SameBinding(bound.rasterizer_state->description_, description_)) {
    return;
  }
  // The record is updated with the bind, so the next Set compares against this state.
  bound.rasterizer_state = this;
  GraphicsContext()->RSSetState(rasterizer_);
}

}  // namespace moxtrell
