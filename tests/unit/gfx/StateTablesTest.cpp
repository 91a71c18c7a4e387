// Every blend factor and operation, depth function and stencil operation against the result
// the formulas of the platform the engine was written for give, one small case each.
#include <gtest/gtest.h>

#include <algorithm>

#include "GfxHarness.h"
#include "gfx/DepthStencilState.h"
#include "gfx/DepthStencilView.h"
#include "gfx/RasterizerState.h"

namespace moxtrell::gfx::testing {
namespace {

// Passes position through and outputs the vertex colour unchanged, so the source colour reaching
// the output merger is exactly the colour given to the draw call, and only blend or depth-stencil
// state changes the pixel.
const char* const kColourShader = R"(
struct PSIn { float4 Position : SV_POSITION; float4 Colour : COLOUR; };
PSIn VS(float4 p : POSITION, float4 c : COLOUR) { PSIn o; o.Position = p; o.Colour = c; return o; }
float4 PS(PSIn i) : SV_Target { return i.Colour; }
)";

// Channels are in RGBA order; index 3 is alpha throughout Factor and the checks below.
struct Rgba {
  float v[4];
};

class StateTablesTest : public ::testing::Test {
 protected:
  // A fatal assert here stops the test body from running. Culling is off so counter-clockwise
  // triangles still rasterize, which the face test depends on. The 1x1 viewport covers the 1x1
  // targets each test makes.
  void SetUp() override {
    ASSERT_TRUE(h.ok()) << h.surface().error();
    program = h.Compile(kColourShader);
    ASSERT_TRUE(program.vs && program.ps) << program.messages;
    h.Use(program);
    RasterizerDesc desc;
    desc.CullMode = CullMode::None;
    desc.DepthClipEnable = false;
    h.device->CreateRasterizerState(&desc, raster.put());
    h.context->RSSetState(raster.get());
    h.SetViewport(1, 1);
  }

  Harness h{16, 16};
  Program program;
  Ref<RasterizerState> raster;
};

// --- Blending ----------------------------------------------------------------------------

float Factor(Blend blend, const Rgba& s, const Rgba& d, const Rgba& k, int c) {
  // Returns the factor for channel c from source s, destination d and constant k. SrcAlphaSat
  // gives min(srcA, 1 - destA) on colour channels and 1 on alpha; with the test's values that is
  // min(0.25, 1 - 0.5) = 0.25. The default of -1 is not a value any listed factor produces, so an
  // unlisted factor shows up as a mismatch instead of passing.
  switch (blend) {
    case Blend::Zero: return 0;
    case Blend::One: return 1;
    case Blend::SrcColor: return s.v[c];
    case Blend::InvSrcColor: return 1 - s.v[c];
    case Blend::SrcAlpha: return s.v[3];
    case Blend::InvSrcAlpha: return 1 - s.v[3];
    case Blend::DestAlpha: return d.v[3];
    case Blend::InvDestAlpha: return 1 - d.v[3];
    case Blend::DestColor: return d.v[c];
    case Blend::InvDestColor: return 1 - d.v[c];
    case Blend::SrcAlphaSat: return c == 3 ? 1.0f : std::min(s.v[3], 1 - d.v[3]);
    case Blend::BlendFactor: return k.v[c];
    case Blend::InvBlendFactor: return 1 - k.v[c];
    default: return -1;
  }
}

// Min and Max compare the unweighted colours and ignore both factors. For example, Subtract with
// SrcAlpha and InvSrcColor on red gives 0.8 * 0.25 - 0.2 * (1 - 0.8) = 0.16.
float Combine(BlendOp op, float s, float fs, float d, float fd) {
  switch (op) {
    case BlendOp::Add: return s * fs + d * fd;
    case BlendOp::Subtract: return s * fs - d * fd;
    case BlendOp::RevSubtract: return d * fd - s * fs;
    case BlendOp::Min: return std::min(s, d);
    case BlendOp::Max: return std::max(s, d);
  }
  return -1;
}

// Maps each colour-based factor to its alpha counterpart and returns every other factor unchanged,
// since those are already valid for alpha.
Blend AlphaFactor(Blend blend) {
  switch (blend) {
    case Blend::SrcColor: return Blend::SrcAlpha;
    case Blend::InvSrcColor: return Blend::InvSrcAlpha;
    case Blend::DestColor: return Blend::DestAlpha;
    case Blend::InvDestColor: return Blend::InvDestAlpha;
    default: return blend;
  }
}

struct BlendCase {
  Blend src, dst;
  BlendOp op;
  // When false, the draw passes nullptr instead of the factor array, and the expected value uses
  // ones.
  bool factor_given;
};

TEST_F(StateTablesTest, BlendFactorsAndOperations) {
  const Blend factors[] = {Blend::Zero,         Blend::One,          Blend::SrcColor,  Blend::InvSrcColor,
                           Blend::SrcAlpha,     Blend::InvSrcAlpha,  Blend::DestAlpha, Blend::InvDestAlpha,
                           Blend::DestColor,    Blend::InvDestColor, Blend::SrcAlphaSat, Blend::BlendFactor,
                           Blend::InvBlendFactor};
  // 13 factors times two positions, plus 4 operations, plus the no-factor case, gives 31 cases.
  std::vector<BlendCase> cases;
  for (Blend f : factors) {
    // Each factor is tested once as the source with destination One, and once as the destination
    // with source One. Add is used so the other term only contributes its plain colour.
    cases.push_back({f, Blend::One, BlendOp::Add, true});
    cases.push_back({Blend::One, f, BlendOp::Add, true});
  }
  for (BlendOp op : {BlendOp::Subtract, BlendOp::RevSubtract, BlendOp::Min, BlendOp::Max}) {
    // This pair gives different weights per channel and for alpha, so an operation that swaps or
    // drops a term produces a visible difference.
    cases.push_back({Blend::SrcAlpha, Blend::InvSrcColor, op, true});
  }
  // No factor given means (1, 1, 1, 1).
  cases.push_back({Blend::BlendFactor, Blend::Zero, BlendOp::Add, false});

  // A 32-bit float target keeps blended values unquantized, so a 1e-5 tolerance is enough. One
  // texel is 16 bytes.
  Target target = h.MakeTarget(1, 1, Format::R32G32B32A32_FLOAT);
  RenderTargetView* views[] = {target.view.get()};
  h.context->OMSetRenderTargets(1, views, nullptr);
  const Rgba source{{0.8f, 0.3f, 0.1f, 0.25f}};
  const Rgba dest{{0.2f, 0.4f, 0.6f, 0.5f}};
  const Rgba factor{{0.3f, 0.6f, 0.9f, 0.1f}};
  const Rgba ones{{1, 1, 1, 1}};
  for (const BlendCase& c : cases) {
    BlendDesc desc;
    RenderTargetBlendDesc& rt = desc.RenderTarget[0];
    rt.BlendEnable = true;
    // The alpha fields set here are overwritten just below with AlphaFactor results. Only the
    // colour fields keep the raw case factors.
    rt.SrcBlend = rt.SrcBlendAlpha = c.src;
    rt.DestBlend = rt.DestBlendAlpha = c.dst;
    rt.BlendOp = rt.BlendOpAlpha = c.op;
    // Colour factors are not allowed for alpha; alpha takes the matching alpha factor.
    rt.SrcBlendAlpha = AlphaFactor(c.src);
    rt.DestBlendAlpha = AlphaFactor(c.dst);
    Ref<BlendState> state;
    ASSERT_TRUE(Succeeded(h.device->CreateBlendState(&desc, state.put())));
    h.context->OMSetBlendState(state.get(), c.factor_given ? factor.v : nullptr, 0xFF);
    // Clearing to dest before each draw makes dest the destination colour every case blends
    // against.
    h.context->ClearRenderTargetView(target.view.get(), dest.v);
    h.DrawRect(-1, -1, 1, 1, 0, source.v);
    std::vector<std::uint8_t> texels = h.Read(target.texture.get());
    ASSERT_EQ(texels.size(), 16u);
    float got[4];
    // Reinterprets the 16 read bytes as four floats in RGBA order.
    std::memcpy(got, texels.data(), sizeof(got));
    const Rgba& k = c.factor_given ? factor : ones;
    for (int channel = 0; channel < 4; ++channel) {
      // The alpha channel must use the factors actually put in the state, rt.SrcBlendAlpha and
      // rt.DestBlendAlpha. Colour channels use the case's own factors.
      const float expected = Combine(c.op, source.v[channel], Factor(channel == 3 ? rt.SrcBlendAlpha : c.src, source, dest, k, channel),
                                     dest.v[channel], Factor(channel == 3 ? rt.DestBlendAlpha : c.dst, source, dest, k, channel));
      EXPECT_NEAR(got[channel], expected, 1e-5f)
          << "src " << static_cast<int>(c.src) << " dst " << static_cast<int>(c.dst) << " op "
          << static_cast<int>(c.op) << " channel " << channel;
    }
  }
}

// --- Depth and stencil -------------------------------------------------------------------

struct DepthTarget {
  Ref<Texture2D> texture;
  Ref<DepthStencilView> view;
};

// Builds a 1x1 texture bound for depth-stencil use with a default view, in the format given. The
// depth tests use D32_FLOAT, and the stencil tests use D24_UNORM_S8_UINT so there are stencil
// bits.
DepthTarget MakeDepth(Harness& h, Format format) {
  DepthTarget target;
  Texture2DDesc desc;
  desc.Width = 1;
  desc.Height = 1;
  desc.Format = format;
  desc.BindFlags = BindFlag::DepthStencil;
  h.device->CreateTexture2D(&desc, nullptr, target.texture.put());
  h.device->CreateDepthStencilView(target.texture.get(), nullptr, target.view.put());
  return target;
}

// Each comparison function is tried at three depths against a cleared depth of 0.5. A case passes
// if the white rectangle replaces the black clear.
TEST_F(StateTablesTest, DepthFunctions) {
  struct Case {
    ComparisonFunc func;
    bool pass[3];  // drawn at z = 0.25, 0.5, 0.75 over a cleared depth of 0.5
  };
  const Case cases[] = {
      {ComparisonFunc::Never, {false, false, false}},   {ComparisonFunc::Less, {true, false, false}},
      {ComparisonFunc::Equal, {false, true, false}},    {ComparisonFunc::LessEqual, {true, true, false}},
      {ComparisonFunc::Greater, {false, false, true}},  {ComparisonFunc::NotEqual, {true, false, true}},
      {ComparisonFunc::GreaterEqual, {false, true, true}}, {ComparisonFunc::Always, {true, true, true}},
  };
  Target colour = h.MakeTarget(1, 1);
  DepthTarget depth = MakeDepth(h, Format::D32_FLOAT);
  RenderTargetView* views[] = {colour.view.get()};
  h.context->OMSetRenderTargets(1, views, depth.view.get());
  const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
  const float depths[3] = {0.25f, 0.5f, 0.75f};
  for (const Case& c : cases) {
    DepthStencilDesc desc;
    desc.DepthFunc = c.func;
    // With depth writes off, the stored depth stays 0.5. The clear inside the loop also resets it
    // before every draw.
    desc.DepthWriteMask = DepthWriteMask::Zero;
    Ref<DepthStencilState> state;
    ASSERT_TRUE(Succeeded(h.device->CreateDepthStencilState(&desc, state.put())));
    h.context->OMSetDepthStencilState(state.get(), 0);
    for (int i = 0; i < 3; ++i) {
      h.context->ClearRenderTargetView(colour.view.get(), black);
      h.context->ClearDepthStencilView(depth.view.get(), ClearFlag::Depth, 0.5f, 0);
      h.DrawRect(-1, -1, 1, 1, depths[i], white);
      // The black clear leaves the first byte at 0, and a written white pixel makes it 255.
      const bool drawn = h.Read(colour.texture.get())[0] == 255;
      EXPECT_EQ(drawn, c.pass[i]) << "function " << static_cast<int>(c.func) << " at z " << depths[i];
    }
  }
}

// Each case runs one operation on one path and checks the resulting stencil byte. For example,
// Invert turns 5 into 250, Incr and Decr wrap around at 255 and 0, the Sat forms clamp there, and
// Replace writes the reference.
TEST_F(StateTablesTest, StencilOperations) {
  // Which operation runs: the pass operation, the stencil-fail one (function Never) or the
  // depth-fail one (depth function Never).
  enum class Path { Pass, StencilFail, DepthFail };
  struct Case {
    StencilOp op;
    Path path;
    std::uint8_t start, reference, expected;
  };
  const Case cases[] = {
      {StencilOp::Keep, Path::Pass, 5, 3, 5},       {StencilOp::Zero, Path::Pass, 5, 3, 0},
      {StencilOp::Replace, Path::Pass, 5, 3, 3},    {StencilOp::IncrSat, Path::Pass, 5, 3, 6},
      {StencilOp::IncrSat, Path::Pass, 255, 3, 255}, {StencilOp::DecrSat, Path::Pass, 5, 3, 4},
      {StencilOp::DecrSat, Path::Pass, 0, 3, 0},    {StencilOp::Invert, Path::Pass, 5, 3, 250},
      {StencilOp::Incr, Path::Pass, 255, 3, 0},     {StencilOp::Incr, Path::Pass, 7, 3, 8},
      {StencilOp::Decr, Path::Pass, 0, 3, 255},     {StencilOp::Replace, Path::StencilFail, 5, 9, 9},
      {StencilOp::Incr, Path::DepthFail, 255, 3, 0}, {StencilOp::Decr, Path::DepthFail, 0, 3, 255},
  };
  Target colour = h.MakeTarget(1, 1);
  DepthTarget depth = MakeDepth(h, Format::D24_UNORM_S8_UINT);
  RenderTargetView* views[] = {colour.view.get()};
  h.context->OMSetRenderTargets(1, views, depth.view.get());
  for (const Case& c : cases) {
    DepthStencilDesc desc;
    // For the depth-fail path, depth Never fails every pixel while the stencil function stays
    // Always, so only the depth-fail operation can run.
    desc.DepthFunc = c.path == Path::DepthFail ? ComparisonFunc::Never : ComparisonFunc::Always;
    desc.StencilEnable = true;
    DepthStencilOpDesc& face = desc.FrontFace;
    face.StencilFunc = c.path == Path::StencilFail ? ComparisonFunc::Never : ComparisonFunc::Always;
    // Each operation not under test is Keep, so any change to the stencil value comes from the
    // chosen path alone.
    face.StencilPassOp = c.path == Path::Pass ? c.op : StencilOp::Keep;
    face.StencilFailOp = c.path == Path::StencilFail ? c.op : StencilOp::Keep;
    face.StencilDepthFailOp = c.path == Path::DepthFail ? c.op : StencilOp::Keep;
    // The back face gets the same settings, so the result does not depend on the rectangle's
    // winding.
    desc.BackFace = face;
    Ref<DepthStencilState> state;
    ASSERT_TRUE(Succeeded(h.device->CreateDepthStencilState(&desc, state.put())));
    h.context->OMSetDepthStencilState(state.get(), c.reference);
    // Sets the stencil to the case's start value before every draw. The depth clear of 0.5 is
    // irrelevant, because the depth function is Always or Never.
    h.context->ClearDepthStencilView(depth.view.get(), ClearFlag::Depth | ClearFlag::Stencil, 0.5f, c.start);
    h.DrawRect(-1, -1, 1, 1, 0.25f);
    std::vector<std::uint8_t> texels = h.Read(depth.texture.get());
    // The 4-byte texel's fourth byte is read as the stencil value.
    ASSERT_EQ(texels.size(), 4u);
    EXPECT_EQ(texels[3], c.expected) << "operation " << static_cast<int>(c.op) << " path "
                                     << static_cast<int>(c.path) << " from " << static_cast<int>(c.start);
  }
}

// The stencil is cleared to 4, the front face passes only on Equal, and the back face never
// passes. Only a clockwise draw with reference 4 should show white. Reference 3 fails Equal, and
// the back face fails regardless of reference.
TEST_F(StateTablesTest, StencilTestUsesTheReferenceAndTheFaceItWasWrittenFor) {
  Target colour = h.MakeTarget(1, 1);
  DepthTarget depth = MakeDepth(h, Format::D24_UNORM_S8_UINT);
  RenderTargetView* views[] = {colour.view.get()};
  h.context->OMSetRenderTargets(1, views, depth.view.get());
  DepthStencilDesc desc;
  desc.DepthFunc = ComparisonFunc::Always;
  desc.StencilEnable = true;
  desc.FrontFace.StencilFunc = ComparisonFunc::Equal;
  desc.BackFace.StencilFunc = ComparisonFunc::Never;
  Ref<DepthStencilState> state;
  ASSERT_TRUE(Succeeded(h.device->CreateDepthStencilState(&desc, state.put())));
  const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
  struct Case {
    std::uint32_t reference;
    bool clockwise;
    bool drawn;
  };
  for (const Case& c : {Case{4, true, true}, Case{3, true, false}, Case{4, false, false}}) {
    h.context->OMSetDepthStencilState(state.get(), c.reference);
    h.context->ClearRenderTargetView(colour.view.get(), black);
    // Depth is cleared to 1.0, but the depth function is Always, so only the stencil test decides
    // the result.
    h.context->ClearDepthStencilView(depth.view.get(), ClearFlag::Depth | ClearFlag::Stencil, 1.0f, 4);
    if (c.clockwise) {
      // DrawRect is used as the clockwise, front-facing case.
      h.DrawRect(-1, -1, 1, 1, 0, white);
    } else {
      // Two triangles covering the same square, listed in the opposite vertex order to make them
      // back-facing.
      h.DrawTriangles({MakeVertex(-1, 1, 0, 0, 0, white), MakeVertex(-1, -1, 0, 0, 0, white),
                       MakeVertex(1, -1, 0, 0, 0, white), MakeVertex(-1, 1, 0, 0, 0, white),
                       MakeVertex(1, -1, 0, 0, 0, white), MakeVertex(1, 1, 0, 0, 0, white)});
    }
    EXPECT_EQ(h.Read(colour.texture.get())[0] == 255, c.drawn)
        << "reference " << c.reference << (c.clockwise ? " front" : " back");
  }
}

}  // namespace
}  // namespace moxtrell::gfx::testing
