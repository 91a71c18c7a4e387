// Depth-stencil descriptions in JSON and the depth state bind.
#include "d3d11/D3D11DepthState.h"

#include "core/Log.h"
#include "d3d11/D3D11GraphicsAccess.h"
#include "d3d11/D3D11StateDescription.h"
#include "gfx/DepthStencilState.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

namespace {

using gfx::ComparisonFunc;
using gfx::DepthStencilDesc;
using gfx::DepthStencilOpDesc;
using gfx::DepthWriteMask;
using gfx::StencilOp;

// The names a depth-state JSON may give for a comparison function, matched against the text of the
// value.
const NamedValue<ComparisonFunc> kComparisonNames[] = {
    {"Never", ComparisonFunc::Never},     {"Less", ComparisonFunc::Less},
    {"Equal", ComparisonFunc::Equal},     {"LessEqual", ComparisonFunc::LessEqual},
    {"Greater", ComparisonFunc::Greater}, {"NotEqual", ComparisonFunc::NotEqual},
    {"GreaterEqual", ComparisonFunc::GreaterEqual}, {"Always", ComparisonFunc::Always},
};
// Serves DepthFunc and both faces' StencilFunc; it is labelled "depth comparison function" and
// given Warning severity.
constexpr NameTable<ComparisonFunc> kComparisons =
    MakeNameTable("depth comparison function", LogSeverity::Warning, kComparisonNames, 7);

const NamedValue<StencilOp> kOperationNames[] = {
    {"Keep", StencilOp::Keep},       {"Zero", StencilOp::Zero},       {"Replace", StencilOp::Replace},
    {"IncrSat", StencilOp::IncrSat}, {"DecrSat", StencilOp::DecrSat}, {"Invert", StencilOp::Invert},
    {"Incr", StencilOp::Incr},       {"Decr", StencilOp::Decr},
};
// Serves the fail, depth-fail and pass operations of both the front and the back face.
constexpr NameTable<StencilOp> kOperations =
    MakeNameTable("depth operation", LogSeverity::Warning, kOperationNames, 0);

const NamedValue<DepthWriteMask> kWriteMaskNames[] = {
    {"Zero", DepthWriteMask::Zero},
    {"All", DepthWriteMask::All},
};
// Only two names exist for the write mask: Zero and All.
constexpr NameTable<DepthWriteMask> kWriteMasks =
    MakeNameTable("depth write mask", LogSeverity::Warning, kWriteMaskNames, 1);

// Each entry maps a JSON key to a setter on the description. StencilReadMask and StencilWriteMask
// have no entry, so a JSON description cannot change them and they keep the 0xFF that Defaults
// sets.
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

// Ties the fields to the kind "depth state", the two pieces of text around an unknown key's name,
// and Defaults as the starting description. The count is derived from the array, so a new kFields
// entry needs no other edit.
const StateFormat<DepthStencilDesc> kFormat = {
    "depth state", "Unknown field '", "' for a depth state", &D3D11DepthState::Defaults,
    kFields,       sizeof(kFields) / sizeof(kFields[0]),
};

// Compares the four members of one face, one by one.
bool SameFace(const DepthStencilOpDesc& a, const DepthStencilOpDesc& b) {
  return a.StencilFailOp == b.StencilFailOp && a.StencilDepthFailOp == b.StencilDepthFailOp &&
         a.StencilPassOp == b.StencilPassOp && a.StencilFunc == b.StencilFunc;
}

}  // namespace

// The description every parse starts from: a field the JSON leaves out keeps its value from here.
// The stencil test always passes; front faces increment the stencil on a depth failure and back
// faces decrement it.
DepthStencilDesc D3D11DepthState::Defaults() {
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

// Forwards to the shared Describe with this type's fields and defaults.
DepthStencilDesc D3D11DepthState::Describe(v8::Local<v8::Object> object) {
  return moxtrell::Describe(kFormat, object);
}

// Compares every member, both faces included. When two descriptions match, Set skips the context
// call even though the objects differ.
bool D3D11DepthState::SameBinding(const DepthStencilDesc& a, const DepthStencilDesc& b) {
  return a.DepthEnable == b.DepthEnable && a.DepthWriteMask == b.DepthWriteMask &&
         a.DepthFunc == b.DepthFunc && a.StencilEnable == b.StencilEnable &&
         a.StencilReadMask == b.StencilReadMask && a.StencilWriteMask == b.StencilWriteMask &&
         SameFace(a.FrontFace, b.FrontFace) && SameFace(a.BackFace, b.BackFace);
}

// Removes this from the bound-state record first, so that record never points at a destroyed
// state. The device object is released only when Create has run.
D3D11DepthState::~D3D11DepthState() {
  GraphicsBound().Forget(this);
  if (valid_) {
    ReleaseHeld(depth_state_, "D3D11DepthState::~D3D11DepthState::depth_state_", __LINE__);
  }
}

// The HandleScope frees the V8 handles made while parsing. If the text does not yield an object,
// nothing is created and valid_ keeps its value, which is false for a new state.
void D3D11DepthState::CreateFromJSON(const std::string& text) {
  v8::HandleScope scope(JSStateWrapper::Instance()->isolate());
  v8::Local<v8::Object> object;
  if (DescriptionFromJson(text, kFormat.kind, object)) {
    Parse(object);
  }
}

// An empty handle is accepted here; an effect pass with no "depth" key passes one.
void D3D11DepthState::Parse(v8::Local<v8::Object> object) { Create(Describe(object)); }

void D3D11DepthState::Create(const DepthStencilDesc& description) {
  gfx::DepthStencilState* created = nullptr;
  CheckCreated(GraphicsDevice()->CreateDepthStencilState(&description, &created), "CreateDepthStencilState",
               "D3D11DepthState::Create", __LINE__);
  // Swaps the held device object for the new one; description_ is then kept for SameBinding to
  // compare against.
  ReplaceHeld(depth_state_, created, this);
  description_ = description;
  valid_ = true;
}

void D3D11DepthState::Set() {
  // An invalid state logs a warning and leaves the bound state as it is.
  if (!valid_) {
    Log(LogSeverity::Warning, "Attempted to set an invalid depth state");
    return;
  }
  D3D11BoundState& bound = GraphicsBound();
  // The comparison is by description, not by pointer: a different object with an equal description
  // leaves bound.depth_state pointing at the earlier object.
  if (bound.depth_state != nullptr && SameBinding(bound.depth_state->description_, description_)) {
    return;
  }
  bound.depth_state = this;
  // Binds with a stencil reference value of 1.
  GraphicsContext()->OMSetDepthStencilState(depth_state_, 1);
}

}  // namespace moxtrell
