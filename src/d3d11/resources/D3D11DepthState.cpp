// The depth-stencil kind: its JSON keys and names, its defaults, and what its bind compares and calls.
#include "d3d11/resources/D3D11DepthState.h"

#include "core/Log.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11StateDescription.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"

namespace moxtrell {

namespace {

using gfx::ComparisonFunc;
using gfx::DepthStencilDesc;
using gfx::DepthStencilOpDesc;
using gfx::DepthWriteMask;
using gfx::StencilOp;

// Maps JSON names to comparison functions. These serve both DepthFunc and the per-face StencilFunc
// keys; 7 is the position of Always.
const NamedValue<ComparisonFunc> kComparisonNames[] = {
    {"Never", ComparisonFunc::Never},     {"Less", ComparisonFunc::Less},
    {"Equal", ComparisonFunc::Equal},     {"LessEqual", ComparisonFunc::LessEqual},
    {"Greater", ComparisonFunc::Greater}, {"NotEqual", ComparisonFunc::NotEqual},
    {"GreaterEqual", ComparisonFunc::GreaterEqual}, {"Always", ComparisonFunc::Always},
};
constexpr NameTable<ComparisonFunc> kComparisons =
    MakeNameTable("depth comparison function", LogSeverity::Warning, kComparisonNames, 7);

// The stencil operations named by the face keys; 0 is the position of Keep.
const NamedValue<StencilOp> kOperationNames[] = {
    {"Keep", StencilOp::Keep},       {"Zero", StencilOp::Zero},       {"Replace", StencilOp::Replace},
    {"IncrSat", StencilOp::IncrSat}, {"DecrSat", StencilOp::DecrSat}, {"Invert", StencilOp::Invert},
    {"Incr", StencilOp::Incr},       {"Decr", StencilOp::Decr},
};
constexpr NameTable<StencilOp> kOperations =
    MakeNameTable("depth operation", LogSeverity::Warning, kOperationNames, 0);

// Names for DepthWriteMask; 1 is the position of All.
const NamedValue<DepthWriteMask> kWriteMaskNames[] = {
    {"Zero", DepthWriteMask::Zero},
    {"All", DepthWriteMask::All},
};
constexpr NameTable<DepthWriteMask> kWriteMasks =
    MakeNameTable("depth write mask", LogSeverity::Warning, kWriteMaskNames, 1);

// One entry per JSON key. StencilReadMask and StencilWriteMask have no key and always keep the
// 0xFF that Defaults sets.
const StateField<DepthStencilDesc> kFields[] = {
    {"DepthEnable", [](DepthStencilDesc& d, const std::string& v) { d.DepthEnable = BooleanFromText(v); }},
    {"DepthWriteMask", [](DepthStencilDesc& d, const std::string& v) { d.DepthWriteMask = kWriteMasks.Find(v); }},
    {"DepthFunc", [](DepthStencilDesc& d, const std::string& v) { d.DepthFunc = kComparisons.Find(v); }},
    {"StencilEnable", [](DepthStencilDesc& d, const std::string& v) { d.StencilEnable = BooleanFromText(v); }},
    {"FrontFaceFail",
     [](DepthStencilDesc& d, const std::string& v) { d.FrontFace.StencilFailOp = kOperations.Find(v); }},
    {"FrontFaceDepthFail",
     [](DepthStencilDesc& d, const std::string& v) { d.FrontFace.StencilDepthFailOp = kOperations.Find(v); }},
    {"FrontFacePass",
     [](DepthStencilDesc& d, const std::string& v) { d.FrontFace.StencilPassOp = kOperations.Find(v); }},
    {"FrontFaceFunc",
     [](DepthStencilDesc& d, const std::string& v) { d.FrontFace.StencilFunc = kComparisons.Find(v); }},
    {"BackFaceFail",
     [](DepthStencilDesc& d, const std::string& v) { d.BackFace.StencilFailOp = kOperations.Find(v); }},
    {"BackFaceDepthFail",
     [](DepthStencilDesc& d, const std::string& v) { d.BackFace.StencilDepthFailOp = kOperations.Find(v); }},
    {"BackFacePass",
     [](DepthStencilDesc& d, const std::string& v) { d.BackFace.StencilPassOp = kOperations.Find(v); }},
    {"BackFaceFunc",
     [](DepthStencilDesc& d, const std::string& v) { d.BackFace.StencilFunc = kComparisons.Find(v); }},
};

// Depth test Less with writes on, and stencil on with Always. The face members go in the order
// fail, depth-fail, pass, function. A front face failing the depth test increments the stencil
// value and a back face decrements it; Incr and Decr wrap rather than saturate.
DepthStencilDesc Defaults() {
  DepthStencilDesc description;
  description.DepthEnable = true;
  description.DepthWriteMask = DepthWriteMask::All;
  description.DepthFunc = ComparisonFunc::Less;
  description.StencilEnable = true;
  description.StencilReadMask = 0xFF;
  description.StencilWriteMask = 0xFF;
  description.FrontFace = {StencilOp::Keep, StencilOp::Incr, StencilOp::Keep, ComparisonFunc::Always};
  description.BackFace = {StencilOp::Keep, StencilOp::Decr, StencilOp::Keep, ComparisonFunc::Always};
  return description;
}

// The two message texts go on either side of an unknown key's name.
const StateFormat<DepthStencilDesc> kFormat = {
    "depth state", "Unknown field '", "' for a depth state", &Defaults, kFields, sizeof(kFields) / sizeof(kFields[0]),
};

// Compares the four members of one face's stencil operations.
bool SameFace(const DepthStencilOpDesc& a, const DepthStencilOpDesc& b) {
  return a.StencilFailOp == b.StencilFailOp && a.StencilDepthFailOp == b.StencilDepthFailOp &&
         a.StencilPassOp == b.StencilPassOp && a.StencilFunc == b.StencilFunc;
}

// Compares every member of the description, both faces included. A match lets D3D11BoundState skip
// rebinding a distinct state object.
bool SameForBinding(const DepthStencilDesc& a, const DepthStencilDesc& b) {
  return a.DepthEnable == b.DepthEnable && a.DepthWriteMask == b.DepthWriteMask &&
         a.DepthFunc == b.DepthFunc && a.StencilEnable == b.StencilEnable &&
         a.StencilReadMask == b.StencilReadMask && a.StencilWriteMask == b.StencilWriteMask &&
         SameFace(a.FrontFace, b.FrontFace) && SameFace(a.BackFace, b.BackFace);
}

// Stencil reference 1.
void Bind(gfx::DepthStencilState* state) { GraphicsContext()->OMSetDepthStencilState(state, 1); }

}  // namespace

// Hands the shared render-state code this kind's format, comparison, device creation call and
// bind, with the texts its log messages use.
const D3D11DepthState::Row D3D11DepthState::kRow = {
    &kFormat, &SameForBinding, &gfx::Device::CreateDepthStencilState, &Bind,
    "CreateDepthStencilState", "D3D11DepthState::Create", "D3D11DepthState::~D3D11DepthState::depth_state_",
    "Attempted to set an invalid depth state",
};

}  // namespace moxtrell
