// Blend, depth and rasterizer descriptions read from JSON, with every default, key, value name
// and message, and the binds that an equal bound description makes unnecessary.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/AllocatedMemory.h"
#include "core/SharedPtr.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11DepthState.h"
#include "d3d11/resources/D3D11RasterizerState.h"
#include "d3d11/resources/D3D11SamplerState.h"
#include "js/JSJson.h"
#include "js/JSStateWrapper.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

using gfx::Blend;
using gfx::BlendOp;
using gfx::ComparisonFunc;
using gfx::CullMode;
using gfx::FillMode;
using gfx::StencilOp;

// One check of a description read from JSON: the input text, the exact log lines expected, and a
// predicate on the result. It is templated on the description type so that the blend, depth and
// rasterizer tests share one runner.
template <typename Desc>
struct DescriptionCase {
  // Only a pointer is kept, so the text must stay alive until CheckCases has run the case.
  // EveryBlendFactorName keeps its generated strings in a static vector for this reason.
  const char* json;
  // Every line the description logs, in order.
  std::vector<std::string> messages;
  // Returns true when the description has the expected values. Most predicates check only the
  // fields their JSON sets; the Default* helpers check every field.
  std::function<bool(const Desc&)> holds;
};

// Reads each case's JSON through Describe and checks what it logged and gave.
template <typename State, typename Desc>
void CheckCases(const std::vector<DescriptionCase<Desc>>& cases) {
  for (const auto& c : cases) {
    // A fresh handle scope for each case releases the parsed V8 values before the next case.
    v8::HandleScope scope(JSStateWrapper::Instance()->isolate());
    v8::Local<v8::Value> value;
    // Because this is an ASSERT inside a void helper, a parse failure returns from CheckCases and
    // skips the remaining cases.
    ASSERT_TRUE(ParseJson(c.json, "test case", value)) << c.json;
    Desc description;
    // Logged captures everything Describe logs while it runs. The description is written through
    // the lambda's reference capture.
    const std::string log = Logged([&] { description = State::Describe(value.As<v8::Object>()); });
    // Comparing whole vectors demands the exact lines in the exact order, so an empty messages
    // list means Describe must log nothing.
    EXPECT_EQ(LogLines(log), c.messages) << c.json;
    EXPECT_TRUE(c.holds(description)) << c.json;
  }
}

// Describes what "{}" yields, and only render target 0 is examined: alpha blending on,
// SrcAlpha/InvSrcAlpha with Add for colour, One/InvSrcAlpha with Add for alpha, and write mask
// 0x0F.
bool DefaultBlend(const gfx::BlendDesc& d) {
  const gfx::RenderTargetBlendDesc& t = d.RenderTarget[0];
  return !d.AlphaToCoverageEnable && !d.IndependentBlendEnable && t.BlendEnable && t.SrcBlend == Blend::SrcAlpha &&
         t.DestBlend == Blend::InvSrcAlpha && t.BlendOp == BlendOp::Add && t.SrcBlendAlpha == Blend::One &&
         t.DestBlendAlpha == Blend::InvSrcAlpha && t.BlendOpAlpha == BlendOp::Add &&
         t.RenderTargetWriteMask == 0x0F;
}

// Booleans accept JSON false and the strings "false" or "False". The number 1 reads as false, not
// true. Value names use the "Colour" spelling, map to the Color enumerators and are
// case-sensitive, so "srcalpha" falls back to Zero. Unknown keys are also case-sensitive:
// "blendenable" is logged and ignored, leaving BlendEnable at its default of true. Unknown keys
// are expected in the order they appear in the text.
TEST(RenderStates, BlendDescriptions) {
  // Copies render target 0, which is the only target these cases look at.
  const auto target = [](const gfx::BlendDesc& d) { return d.RenderTarget[0]; };
  CheckCases<D3D11BlendState, gfx::BlendDesc>({
      {"{}", {}, DefaultBlend},
      {R"({"BlendEnable": "false"})", {}, [&](auto& d) { return !target(d).BlendEnable; }},
      {R"({"BlendEnable": false})", {}, [&](auto& d) { return !target(d).BlendEnable; }},
      {R"({"BlendEnable": "False"})", {}, [&](auto& d) { return !target(d).BlendEnable; }},
      {R"({"BlendEnable": 1})", {}, [&](auto& d) { return !target(d).BlendEnable; }},
      {R"({"BlendEnable": true, "AlphaToCoverageEnable": "true"})", {},
       [&](auto& d) { return target(d).BlendEnable && d.AlphaToCoverageEnable; }},
      {R"({"SrcBlend": "DestColour", "DestBlend": "InvSrc1Colour", "BlendOp": "RevSubtract",
           "SrcBlendAlpha": "BlendFactor", "DestBlendAlpha": "Src1Alpha", "BlendOpAlpha": "Max"})",
       {},
       [&](auto& d) {
         const auto t = target(d);
         return t.SrcBlend == Blend::DestColor && t.DestBlend == Blend::InvSrc1Color &&
                t.BlendOp == BlendOp::RevSubtract && t.SrcBlendAlpha == Blend::BlendFactor &&
                t.DestBlendAlpha == Blend::Src1Alpha && t.BlendOpAlpha == BlendOp::Max;
       }},
      {R"({"SrcBlend": "srcalpha"})",
       {"? Unknown blend mode 'srcalpha', defaulting to 'Zero'"},
       [&](auto& d) { return target(d).SrcBlend == Blend::Zero; }},
      // No name selects the inverse of the second source's alpha.
      {R"({"DestBlendAlpha": "InvSrc1Alpha"})",
       {"? Unknown blend mode 'InvSrc1Alpha', defaulting to 'Zero'"},
       [&](auto& d) { return target(d).DestBlendAlpha == Blend::Zero; }},
      {R"({"BlendOpAlpha": "Multiply"})",
       {"? Unknown blend operation 'Multiply', defaulting to 'Add'"},
       [&](auto& d) { return target(d).BlendOpAlpha == BlendOp::Add; }},
      {R"({"Colour": [1, 2], "BlendOp": "Min", "blendenable": false})",
       {"! Unknown field for blend state 'Colour'", "! Unknown field for blend state 'blendenable'"},
       [&](auto& d) { return target(d).BlendOp == BlendOp::Min && target(d).BlendEnable; }},
  });
}

// Each of the 16 listed names, set as SrcBlend, must give its enumerator and log nothing.
// InvSrc1Alpha has no name, as the earlier case shows.
TEST(RenderStates, EveryBlendFactorName) {
  const std::pair<const char*, Blend> names[] = {
      {"Zero", Blend::Zero},           {"One", Blend::One},
      {"SrcColour", Blend::SrcColor},  {"InvSrcColour", Blend::InvSrcColor},
      {"SrcAlpha", Blend::SrcAlpha},   {"InvSrcAlpha", Blend::InvSrcAlpha},
      {"DestAlpha", Blend::DestAlpha}, {"InvDestAlpha", Blend::InvDestAlpha},
      {"DestColour", Blend::DestColor}, {"InvDestColour", Blend::InvDestColor},
      {"SrcAlphaSat", Blend::SrcAlphaSat}, {"BlendFactor", Blend::BlendFactor},
      {"InvBlendFactor", Blend::InvBlendFactor}, {"Src1Colour", Blend::Src1Color},
      {"InvSrc1Colour", Blend::InvSrc1Color}, {"Src1Alpha", Blend::Src1Alpha},
  };
  std::vector<DescriptionCase<gfx::BlendDesc>> cases;
  for (const auto& name : names) {
    // Holds the generated JSON texts, because each case stores only a char pointer into one of
    // them.
    static std::vector<std::string> texts;
    // For the first entry this builds {"SrcBlend": "Zero"}.
    texts.push_back(std::string("{\"SrcBlend\": \"") + name.first + "\"}");
    // Copied into the lambda so each case checks its own enumerator, not the loop variable.
    const Blend value = name.second;
    cases.push_back({texts.back().c_str(), {}, [value](auto& d) { return d.RenderTarget[0].SrcBlend == value; }});
  }
  CheckCases<D3D11BlendState, gfx::BlendDesc>(cases);
}

// Describes the "{}" depth result. Depth testing uses Less and writes all depth. Stencil is on
// with masks of 0xFF and Always comparisons. A depth failure increments on front faces and
// decrements on back faces, and every other operation is Keep.
bool DefaultDepth(const gfx::DepthStencilDesc& d) {
  return d.DepthEnable && d.DepthWriteMask == gfx::DepthWriteMask::All && d.DepthFunc == ComparisonFunc::Less &&
         d.StencilEnable && d.StencilReadMask == 0xFF && d.StencilWriteMask == 0xFF &&
         d.FrontFace.StencilFailOp == StencilOp::Keep && d.FrontFace.StencilDepthFailOp == StencilOp::Incr &&
         d.FrontFace.StencilPassOp == StencilOp::Keep && d.FrontFace.StencilFunc == ComparisonFunc::Always &&
         d.BackFace.StencilFailOp == StencilOp::Keep && d.BackFace.StencilDepthFailOp == StencilOp::Decr &&
         d.BackFace.StencilPassOp == StencilOp::Keep && d.BackFace.StencilFunc == ComparisonFunc::Always;
}

// Face keys combine FrontFace or BackFace with Fail, DepthFail, Pass or Func. An unknown
// comparison falls back to Always, not to the default Less. An unknown stencil operation gives
// Keep, and an unknown write mask gives All. Unknown keys log a different wording from blend
// states.
TEST(RenderStates, DepthDescriptions) {
  CheckCases<D3D11DepthState, gfx::DepthStencilDesc>({
      {"{}", {}, DefaultDepth},
      {R"({"DepthEnable": "false", "StencilEnable": false, "DepthWriteMask": "Zero", "DepthFunc": "GreaterEqual"})",
       {},
       [](auto& d) {
         return !d.DepthEnable && !d.StencilEnable && d.DepthWriteMask == gfx::DepthWriteMask::Zero &&
                d.DepthFunc == ComparisonFunc::GreaterEqual;
       }},
      {R"({"FrontFaceFail": "Zero", "FrontFaceDepthFail": "Replace", "FrontFacePass": "IncrSat",
           "FrontFaceFunc": "Never", "BackFaceFail": "DecrSat", "BackFaceDepthFail": "Invert",
           "BackFacePass": "Incr", "BackFaceFunc": "NotEqual"})",
       {},
       [](auto& d) {
         return d.FrontFace.StencilFailOp == StencilOp::Zero &&
                d.FrontFace.StencilDepthFailOp == StencilOp::Replace &&
                d.FrontFace.StencilPassOp == StencilOp::IncrSat && d.FrontFace.StencilFunc == ComparisonFunc::Never &&
                d.BackFace.StencilFailOp == StencilOp::DecrSat &&
                d.BackFace.StencilDepthFailOp == StencilOp::Invert && d.BackFace.StencilPassOp == StencilOp::Incr &&
                d.BackFace.StencilFunc == ComparisonFunc::NotEqual;
       }},
      {R"({"DepthFunc": "Lesser", "BackFaceFunc": "Equal"})",
       {"? Unknown depth comparison function 'Lesser', defaulting to 'Always'"},
       [](auto& d) {
         // The bad DepthFunc does not stop the later BackFaceFunc from being read.
         return d.DepthFunc == ComparisonFunc::Always && d.BackFace.StencilFunc == ComparisonFunc::Equal;
       }},
      {R"({"BackFacePass": "Wrap"})",
       {"? Unknown depth operation 'Wrap', defaulting to 'Keep'"},
       [](auto& d) { return d.BackFace.StencilPassOp == StencilOp::Keep; }},
      {R"({"DepthWriteMask": "None"})",
       {"? Unknown depth write mask 'None', defaulting to 'All'"},
       [](auto& d) { return d.DepthWriteMask == gfx::DepthWriteMask::All; }},
      {R"({"Foo": "Bar", "DepthFunc": "Equal"})",
       {"! Unknown field 'Foo' for a depth state"},
       [](auto& d) { return d.DepthFunc == ComparisonFunc::Equal; }},
  });
}

// Back culling, solid fill, and every flag and bias zero or off, DepthClipEnable included.
bool DefaultRasterizer(const gfx::RasterizerDesc& d) {
  return d.CullMode == CullMode::Back && d.FillMode == FillMode::Solid && !d.ScissorEnable &&
         !d.FrontCounterClockwise && d.DepthBias == 0 && d.DepthBiasClamp == 0.0f && d.SlopeScaledDepthBias == 0.0f &&
         !d.DepthClipEnable && !d.MultisampleEnable && !d.AntialiasedLineEnable;
}

// Wireframe is spelled "Wire", so "Wireframe" and lowercase "front" are unknown. Here both unknown
// values and unknown keys log with "!". DepthClipEnable cannot be set from JSON: it is logged as
// an unknown key, stays false, and the CullMode after it is still read.
TEST(RenderStates, RasterizerDescriptions) {
  CheckCases<D3D11RasterizerState, gfx::RasterizerDesc>({
      {"{}", {}, DefaultRasterizer},
      {R"({"CullMode": "None", "FillMode": "Wire", "ScissorEnable": "true"})", {},
       [](auto& d) { return d.CullMode == CullMode::None && d.FillMode == FillMode::Wireframe && d.ScissorEnable; }},
      {R"({"CullMode": "Front"})", {}, [](auto& d) { return d.CullMode == CullMode::Front; }},
      {R"({"CullMode": "front"})",
       {"! Unknown cull mode 'front', defaulting to 'Back'"},
       [](auto& d) { return d.CullMode == CullMode::Back; }},
      {R"({"FillMode": "Wireframe"})",
       {"! Unknown fill mode 'Wireframe', defaulting to 'Solid'"},
       [](auto& d) { return d.FillMode == FillMode::Solid; }},
      {R"({"DepthClipEnable": true, "CullMode": "None"})",
       {"! Unknown field for rasterizer state 'DepthClipEnable'"},
       [](auto& d) { return !d.DepthClipEnable && d.CullMode == CullMode::None; }},
  });
}

TEST(RenderStates, SamplingTypeNames) {
  const std::pair<const char*, SamplingType> names[] = {
      {"Linear", SamplingType::Linear}, {"Anisotropic", SamplingType::Anisotropic}, {"Point", SamplingType::Point}};
  for (const auto& name : names) {
    // The inner check tests the returned type, and the outer check requires that nothing was
    // logged.
    EXPECT_EQ(Logged([&] { EXPECT_EQ(SamplingTypeFromName(name.first), name.second); }), "");
  }
  // Starts as Point so the check below shows that the fallback to Linear really wrote the value.
  SamplingType type = SamplingType::Point;
  EXPECT_EQ(Logged([&] { type = SamplingTypeFromName("point"); }),
            "? Unknown sampling type 'point', defaulting to 'Linear'\n");
  EXPECT_EQ(type, SamplingType::Linear);
  EXPECT_EQ(D3D11SamplerState::Description(SamplingType::Anisotropic).Filter, gfx::Filter::Anisotropic);
  EXPECT_EQ(D3D11SamplerState::Description(SamplingType::Point).Filter, gfx::Filter::MinMagMipPoint);
  // Only the Linear description is checked field by field: Wrap addressing on U, anisotropy 4,
  // Always comparison and MinLOD 0.
  const gfx::SamplerDesc linear = D3D11SamplerState::Description(SamplingType::Linear);
  EXPECT_EQ(linear.Filter, gfx::Filter::MinMagMipLinear);
  EXPECT_EQ(linear.AddressU, gfx::TextureAddressMode::Wrap);
  EXPECT_EQ(linear.MaxAnisotropy, 4u);
  EXPECT_EQ(linear.ComparisonFunc, ComparisonFunc::Always);
  EXPECT_EQ(linear.MinLOD, 0.0f);
}

template <typename State>
SharedPtr<State> FromJson(const std::string& text) {
  // Returns the state even when CreateFromJSON fails, so callers test valid() themselves.
  SharedPtr<State> state(AllocatedMemory::Construct<State>());
  state->CreateFromJSON(text);
  return state;
}

// An array or null logs "not of an object type", and malformed text logs the parser's SyntaxError
// before the "Invalid JSON" line. All three leave a state whose Set logs instead of binding. An
// unknown key, by contrast, still gives a valid state with default values.
TEST(RenderStates, TextThatIsNoObjectMakesNoState) {
  SharedPtr<D3D11RasterizerState> array;
  std::string log = Logged([&] { array = FromJson<D3D11RasterizerState>("[1, 2]"); });
  EXPECT_EQ(LogLines(log), std::vector<std::string>{"! Input JSON is not of an object type for a rasterizer state"});
  EXPECT_FALSE(array->valid());
  EXPECT_EQ(Logged([&] { array->Set(); }), "? Attempted to set an invalid rasterizer state\n");

  SharedPtr<D3D11BlendState> broken;
  log = Logged([&] { broken = FromJson<D3D11BlendState>("{\"BlendEnable\": "); });
  // The parser's complaint comes first, then the line that says what it was parsing.
  EXPECT_EQ(LogLines(log).back(), "! Invalid JSON for blend state") << log;
  // Stops here when the parser's text is missing, before the order check below compares positions.
  ASSERT_NE(log.find("SyntaxError"), std::string::npos) << log;
  EXPECT_LT(log.find("SyntaxError"), log.find("Invalid JSON for blend state")) << log;
  EXPECT_FALSE(broken->valid());
  EXPECT_EQ(Logged([&] { broken->Set(); }), "? Attempted to set an invalid blend state, blending will fail\n");

  SharedPtr<D3D11DepthState> null;
  log = Logged([&] { null = FromJson<D3D11DepthState>("null"); });
  EXPECT_EQ(LogLines(log), std::vector<std::string>{"! Input JSON is not of an object type for a depth state"});
  EXPECT_EQ(Logged([&] { null->Set(); }), "? Attempted to set an invalid depth state\n");

  // An unknown key still makes the state.
  SharedPtr<D3D11DepthState> extra;
  log = Logged([&] { extra = FromJson<D3D11DepthState>("{\"Foo\": 1}"); });
  EXPECT_EQ(LogLines(log), std::vector<std::string>{"! Unknown field 'Foo' for a depth state"});
  EXPECT_TRUE(extra->valid());
  // The ignored key leaves every field at its default.
  EXPECT_TRUE(DefaultDepth(extra->description()));
}

// Each state kind: a second state with an equal description does not bind, another one does,
// and a state that goes is no longer in the record.
template <typename State, typename Slot>
void CheckBindSkipping(const char* equal, const char* other, Slot slot) {
  // Clears the device's record before and after the checks, so bindings left by other tests cannot
  // decide the outcome.
  ForgetBindings();
  D3D11BoundState& bound = D3D11RenderDevice::Instance()->bound();
  SharedPtr<State> first = FromJson<State>("{}");
  // Text whose values equal the defaults, giving a separate object with the same description as
  // first.
  SharedPtr<State> same = FromJson<State>(equal);
  SharedPtr<State> different = FromJson<State>(other);
  first->Set();
  EXPECT_EQ(slot(bound), first.get());
  same->Set();
  // Still first: a different object with an equal description is not bound again.
  EXPECT_EQ(slot(bound), first.get()) << equal;
  different->Set();
  EXPECT_EQ(slot(bound), different.get()) << other;
  // Dropping the last reference destroys the state, and the record must then show the slot as
  // empty.
  different = SharedPtr<State>();
  EXPECT_EQ(slot(bound), nullptr);
  ForgetBindings();
}

TEST(RenderStates, EqualDescriptionsAreNotBoundAgain) {
  // SrcAlpha and BlendEnable true are defaults, while Max differs from the default Add. Less is
  // the default DepthFunc, while Keep differs from the back face's default Decr. Back is the
  // default cull mode, while ScissorEnable true differs from false.
  CheckBindSkipping<D3D11BlendState>(R"({"BlendEnable": true, "SrcBlend": "SrcAlpha"})", R"({"BlendOp": "Max"})",
                                     [](D3D11BoundState& b) -> void* { return b.blend_state(); });
  CheckBindSkipping<D3D11DepthState>(R"({"DepthFunc": "Less"})", R"({"BackFaceDepthFail": "Keep"})",
                                     [](D3D11BoundState& b) -> void* { return b.depth_state(); });
  CheckBindSkipping<D3D11RasterizerState>(R"({"CullMode": "Back"})", R"({"ScissorEnable": "true"})",
                                          [](D3D11BoundState& b) -> void* { return b.rasterizer_state(); });
}

TEST(RenderStates, DepthClippingDoesNotTellRasterizerStatesApart) {
  ForgetBindings();
  D3D11BoundState& bound = D3D11RenderDevice::Instance()->bound();
  SharedPtr<D3D11RasterizerState> first = FromJson<D3D11RasterizerState>("{}");
  // Built through Create rather than JSON, because JSON cannot set DepthClipEnable.
  gfx::RasterizerDesc clipping = D3D11RasterizerState::Defaults();
  clipping.DepthClipEnable = true;
  SharedPtr<D3D11RasterizerState> second(AllocatedMemory::Construct<D3D11RasterizerState>());
  second->Create(clipping);
  first->Set();
  second->Set();
  // Only DepthClipEnable differs, and second did not replace first, so that field plays no part
  // when the record compares descriptions.
  EXPECT_EQ(bound.rasterizer_state(), first.get());
  ForgetBindings();
}

}  // namespace
}  // namespace moxtrell::test
