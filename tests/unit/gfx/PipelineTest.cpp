// The conventions a draw relies on: facing, orientation on the window, texture rows, depth,
// empty slots, untouched targets, clears.
#include <gtest/gtest.h>

#include "GfxHarness.h"
#include "gfx/DepthStencilState.h"
#include "gfx/DepthStencilView.h"
#include "gfx/RasterizerState.h"
#include "gfx/SamplerState.h"
#include "gfx/ShaderResourceView.h"

namespace moxtrell::gfx::testing {
namespace {

// This shader passes position and TEXCOORD0 through unchanged and samples Tex in slot t0 with
// Sampler in slot s0 at the interpolated coordinates.
const char* const kTextureShader = R"(
Texture2D Tex : register(t0);
SamplerState Sampler : register(s0);
struct VSIn { float4 Position : POSITION; float2 Tex : TEXCOORD0; };
struct PSIn { float4 Position : SV_POSITION; float2 Tex : TEXCOORD0; };
PSIn VS(VSIn i) { PSIn o; o.Position = i.Position; o.Tex = i.Tex; return o; }
float4 PS(PSIn i) : SV_Target { return Tex.Sample(Sampler, i.Tex); }
)";

// These are float RGBA colours, used both as clear values and as vertex colours for DrawRect and
// MakeVertex.
const float kRed[4] = {1, 0, 0, 1};
const float kGreen[4] = {0, 1, 0, 1};
const float kBlue[4] = {0, 0, 1, 1};
const float kBlack[4] = {0, 0, 0, 1};

// Each test gets a fresh 64x64 harness, built by the member initialiser before SetUp runs. A
// failed harness makes SetUp's fatal assertion skip the test body.
class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h.ok()) << h.surface().error(); }

  // Pixel (x, y) of an RGBA8 read-back of the given width.
  static const std::uint8_t* At(const std::vector<std::uint8_t>& texels, int width, int x, int y) {
    // The offset is (y * width + x) * 4 bytes. For example, pixel (32, 8) of a 64-wide read-back
    // starts at (8 * 64 + 32) * 4 = 2176. The cast to size_t keeps the product from being computed
    // in int.
    return &texels[(static_cast<std::size_t>(y) * width + x) * 4];
  }
  // All four channels are compared as bytes, and each failure is labelled with the text in what.
  static void ExpectPixel(const std::uint8_t* p, int r, int g, int b, int a, const char* what) {
    EXPECT_EQ(p[0], r) << what;
    EXPECT_EQ(p[1], g) << what;
    EXPECT_EQ(p[2], b) << what;
    EXPECT_EQ(p[3], a) << what;
  }

  // The defaults here turn depth clipping and scissoring off, so callers that only change the cull
  // mode get clamped depth and no scissor. The creation result is not checked.
  Ref<RasterizerState> Raster(CullMode cull, bool depth_clip = false, bool scissor = false) {
    RasterizerDesc desc;
    desc.CullMode = cull;
    desc.DepthClipEnable = depth_clip;
    desc.ScissorEnable = scissor;
    Ref<RasterizerState> state;
    h.device->CreateRasterizerState(&desc, state.put());
    return state;
  }

  Harness h{64, 64};
};

// Three things are checked here: which winding counts as front, whether culling uses it, and
// whether Present shows the picture the right way up. Everything is drawn into the swap chain's
// back buffer.
TEST_F(PipelineTest, ClockwiseIsFrontAndThePictureIsUprightOnTheWindow) {
  Program colour = h.Compile(kColourShader);
  ASSERT_TRUE(colour.vs && colour.ps) << colour.messages;
  Ref<Texture2D> back_buffer;
  ASSERT_TRUE(Succeeded(h.swap_chain->GetBuffer(0, back_buffer.put())));
  Ref<RenderTargetView> view;
  ASSERT_TRUE(Succeeded(h.device->CreateRenderTargetView(back_buffer.get(), nullptr, view.put())));
  RenderTargetView* views[] = {view.get()};
  h.context->OMSetRenderTargets(1, views, nullptr);
  h.SetViewport(64, 64);
  h.Use(colour);
  // Clearing to black first means any pixel left undrawn reads 0, 0, 0, 255.
  h.context->ClearRenderTargetView(view.get(), kBlack);

  // Back faces culled: the clockwise rectangle in the top half shows, the same rectangle
  // wound counter-clockwise in the bottom half does not.
  Ref<RasterizerState> cull_back = Raster(CullMode::Back);
  h.context->RSSetState(cull_back.get());
  // This rectangle fills the top half of clip space, y from 0 to 1. It is expected to survive
  // back-face culling, so DrawRect must wind it clockwise.
  h.DrawRect(-1, 0, 1, 1, 0, kRed);
  // The corners (-1, 0), (1, -1), (1, 0) give a cross product of (2, -1) x (2, 0) = +2. That is
  // counter-clockwise with y pointing up, and the triangle lies in the lower right.
  h.DrawTriangles({MakeVertex(-1, 0, 0, 0, 0, kGreen), MakeVertex(1, -1, 0, 0, 0, kGreen),
                   MakeVertex(1, 0, 0, 0, 0, kGreen)});

  std::vector<std::uint8_t> texels = h.Read(back_buffer.get());
  // Read-back row 8 maps to clip y of 1 - 8.5 / 32, about 0.73, which is inside the red half. So
  // row 0 of the read-back is the top of clip space.
  ExpectPixel(At(texels, 64, 32, 8), 255, 0, 0, 255, "top half, row 0 side of the texture");
  // Pixel (60, 40) maps to clip (0.89, -0.27). That point lies inside the counter-clockwise
  // triangle, whose lower edge at x = 0.89 is at y = -0.95.
  ExpectPixel(At(texels, 64, 60, 40), 0, 0, 0, 255, "counter-clockwise triangle culled");

  // Culling front faces removes the clockwise one instead.
  Ref<RasterizerState> cull_front = Raster(CullMode::Front);
  h.context->RSSetState(cull_front.get());
  h.context->ClearRenderTargetView(view.get(), kBlack);
  h.DrawRect(-1, 0, 1, 1, 0, kRed);
  h.DrawTriangles({MakeVertex(-1, 0, 0, 0, 0, kGreen), MakeVertex(1, -1, 0, 0, 0, kGreen),
                   MakeVertex(1, 0, 0, 0, 0, kGreen)});
  texels = h.Read(back_buffer.get());
  ExpectPixel(At(texels, 64, 32, 8), 0, 0, 0, 255, "clockwise culled as front");
  ExpectPixel(At(texels, 64, 60, 40), 0, 255, 0, 255, "counter-clockwise drawn as back");

  // On the window the red half is at the top.
  h.context->RSSetState(cull_back.get());
  h.context->ClearRenderTargetView(view.get(), kBlack);
  h.DrawRect(-1, 0, 1, 1, 0, kRed);
  // The capture is armed before Present so that WindowPixel reads the frame this swap puts on the
  // window.
  h.surface().CaptureNextSwap();
  EXPECT_TRUE(Succeeded(h.swap_chain->Present(0, 0)));
  // Red near the top of the window means presenting does not flip the picture vertically.
  ExpectPixel(h.surface().WindowPixel(32, 4), 255, 0, 0, 255, "window top");
  ExpectPixel(h.surface().WindowPixel(32, 60), 0, 0, 0, 255, "window bottom");
}

TEST_F(PipelineTest, TextureRowZeroIsSampledAtVZero) {
  Program textured = h.Compile(kTextureShader);
  ASSERT_TRUE(textured.vs && textured.ps) << textured.messages;
  // Two rows: red first, then blue.
  const std::uint8_t rows[] = {255, 0, 0, 255, 0, 0, 255, 255};
  Texture2DDesc desc;
  desc.Width = 1;
  desc.Height = 2;
  desc.Format = Format::R8G8B8A8_UNORM;
  desc.BindFlags = BindFlag::ShaderResource;
  // The row pitch of 4 bytes is one texel; the slice pitch of 8 bytes covers both rows.
  SubresourceData data{rows, 4, 8};
  Ref<Texture2D> texture;
  ASSERT_TRUE(Succeeded(h.device->CreateTexture2D(&desc, &data, texture.put())));
  Ref<ShaderResourceView> srv;
  ASSERT_TRUE(Succeeded(h.device->CreateShaderResourceView(texture.get(), nullptr, srv.put())));
  SamplerDesc point;
  // Point filtering makes each pixel take exactly one texel, so the two rows are never blended
  // together.
  point.Filter = Filter::MinMagMipPoint;
  Ref<SamplerState> sampler;
  ASSERT_TRUE(Succeeded(h.device->CreateSamplerState(&point, sampler.put())));

  Target target = h.MakeTarget(8, 8);
  RenderTargetView* views[] = {target.view.get()};
  h.context->OMSetRenderTargets(1, views, nullptr);
  h.SetViewport(8, 8);
  h.Use(textured);
  ShaderResourceView* srvs[] = {srv.get()};
  h.context->PSSetShaderResources(0, 1, srvs);
  SamplerState* samplers[] = {sampler.get()};
  h.context->PSSetSamplers(0, 1, samplers);
  // v = 0 at the top edge of the rectangle, v = 1 at the bottom.
  h.DrawRect(-1, -1, 1, 1);
  std::vector<std::uint8_t> texels = h.Read(target.texture.get());
  // Pixel row 1 of 8 samples at v = 1.5 / 8, about 0.19, which falls in texel row 0 (red). Pixel
  // row 6 samples at v = 6.5 / 8, about 0.81, which falls in row 1 (blue).
  ExpectPixel(At(texels, 8, 4, 1), 255, 0, 0, 255, "v near 0");
  ExpectPixel(At(texels, 8, 4, 6), 0, 0, 255, 255, "v near 1");
}

// Each of the four columns of a 4x1 target tests one depth case. The depth texture is then read
// back as four floats.
TEST_F(PipelineTest, DepthRunsFromZeroToOneWithLessAndClamping) {
  Program colour = h.Compile(kColourShader);
  ASSERT_TRUE(colour.vs && colour.ps) << colour.messages;
  Target target = h.MakeTarget(4, 1);
  Texture2DDesc depth_desc;
  depth_desc.Width = 4;
  depth_desc.Height = 1;
  // A typeless format lets the same texture be viewed as D32_FLOAT for depth testing and as
  // R32_FLOAT for a shader resource.
  depth_desc.Format = Format::R32_TYPELESS;
  depth_desc.BindFlags = BindFlag::DepthStencil | BindFlag::ShaderResource;
  Ref<Texture2D> depth;
  ASSERT_TRUE(Succeeded(h.device->CreateTexture2D(&depth_desc, nullptr, depth.put())));
  DepthStencilViewDesc dsv_desc;
  dsv_desc.Format = Format::D32_FLOAT;
  dsv_desc.ViewDimension = DsvDimension::Texture2D;
  Ref<DepthStencilView> dsv;
  ASSERT_TRUE(Succeeded(h.device->CreateDepthStencilView(depth.get(), &dsv_desc, dsv.put())));
  ShaderResourceViewDesc srv_desc;
  srv_desc.Format = Format::R32_FLOAT;
  srv_desc.ViewDimension = SrvDimension::Texture2D;
  srv_desc.Texture2D.MipLevels = 1;
  Ref<ShaderResourceView> depth_srv;
  ASSERT_TRUE(Succeeded(h.device->CreateShaderResourceView(depth.get(), &srv_desc, depth_srv.put())));

  // The state is created from its defaults. The colours expected below are those of a Less
  // comparison that also writes depth.
  DepthStencilDesc less;
  Ref<DepthStencilState> depth_state;
  ASSERT_TRUE(Succeeded(h.device->CreateDepthStencilState(&less, depth_state.put())));
  RenderTargetView* views[] = {target.view.get()};
  h.context->OMSetRenderTargets(1, views, dsv.get());
  h.context->OMSetDepthStencilState(depth_state.get(), 1);
  h.SetViewport(4, 1);
  h.Use(colour);
  h.context->ClearRenderTargetView(target.view.get(), kBlack);
  // Depth is cleared to 1.0. Draws at exactly 1.0 therefore fail the Less test, and a clipped
  // column keeps 1.0.
  h.context->ClearDepthStencilView(dsv.get(), ClearFlag::Depth | ClearFlag::Stencil, 1.0f, 0);

  // With depth clipping off, depth outside 0 to 1 is clamped instead of clipped.
  Ref<RasterizerState> no_clip = Raster(CullMode::None, false);
  h.context->RSSetState(no_clip.get());
  // Column 0: 0.5 drawn, then 0.7 behind it refused, then 0.3 in front accepted.
  h.DrawRect(-1, -1, -0.5f, 1, 0.5f, kRed);
  h.DrawRect(-1, -1, -0.5f, 1, 0.7f, kGreen);
  h.DrawRect(-1, -1, -0.5f, 1, 0.3f, kBlue);
  // Column 1: beyond the far plane, clamped to 1, which is not less than the cleared 1.
  h.DrawRect(-0.5f, -1, 0, 1, 1.5f, kRed);
  // Column 2: in front of the near plane, clamped to 0 and drawn.
  h.DrawRect(0, -1, 0.5f, 1, -0.5f, kGreen);
  // Column 3: with depth clipping on, the same primitive is clipped away.
  Ref<RasterizerState> clip = Raster(CullMode::None, true);
  h.context->RSSetState(clip.get());
  h.DrawRect(0.5f, -1, 1, 1, -0.5f, kGreen);

  std::vector<std::uint8_t> colours = h.Read(target.texture.get());
  ExpectPixel(At(colours, 4, 0, 0), 0, 0, 255, 255, "nearest of three");
  ExpectPixel(At(colours, 4, 1, 0), 0, 0, 0, 255, "clamped to the far plane");
  ExpectPixel(At(colours, 4, 2, 0), 0, 255, 0, 255, "clamped to the near plane");
  ExpectPixel(At(colours, 4, 3, 0), 0, 0, 0, 255, "clipped");
  std::vector<std::uint8_t> depths = h.Read(depth.get());
  // Four texels at 4 bytes each give 16 bytes, one 32-bit float per pixel, in pixel order.
  ASSERT_EQ(depths.size(), 16u);
  float values[4];
  // memcpy copies the bytes into floats without reading the byte vector through a float pointer.
  std::memcpy(values, depths.data(), sizeof(values));
  // 0.3 has no exact float value, so it gets a tolerance. The 1.0 and 0.0 that come from clamping
  // or clearing are compared as exact floats.
  EXPECT_NEAR(values[0], 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(values[1], 1.0f);
  EXPECT_FLOAT_EQ(values[2], 0.0f);
  EXPECT_FLOAT_EQ(values[3], 1.0f);
}

// Nothing is bound at t2 or t3. Sampling an empty slot of either kind must give 0 in all four
// channels, so the sum is (0, 0, 0, 0) and replaces the white clear, alpha included.
TEST_F(PipelineTest, EmptySlotsSampleZeroOfEveryKind) {
  Program empty = h.Compile(R"(
Texture2D Flat : register(t3);
TextureCube Cube : register(t2);
SamplerState Sampler : register(s0);
struct PSIn { float4 Position : SV_POSITION; float2 Tex : TEXCOORD0; };
PSIn VS(float4 p : POSITION, float2 t : TEXCOORD0) { PSIn o; o.Position = p; o.Tex = t; return o; }
float4 PS(PSIn i) : SV_Target { return Flat.Sample(Sampler, i.Tex) + Cube.Sample(Sampler, float3(1, 0, 0)); }
)");
  ASSERT_TRUE(empty.vs && empty.ps) << empty.messages;
  Target target = h.MakeTarget(2, 2);
  RenderTargetView* views[] = {target.view.get()};
  h.context->OMSetRenderTargets(1, views, nullptr);
  h.SetViewport(2, 2);
  h.Use(empty);
  const float white[4] = {1, 1, 1, 1};

  // Nothing bound yet; then a texture bound to slot 3 and unbound again.
  for (int round = 0; round < 2; ++round) {
    h.context->ClearRenderTargetView(target.view.get(), white);
    h.DrawRect(-1, -1, 1, 1);
    std::vector<std::uint8_t> texels = h.Read(target.texture.get());
    ExpectPixel(At(texels, 2, 0, 0), 0, 0, 0, 0, round == 0 ? "never bound" : "unbound");
    ShaderResourceView* none[] = {nullptr};
    h.context->PSSetShaderResources(3, 1, none);
    // The 1x1 target's texture serves as a real resource to bind at t3. It is unbound before the
    // iteration ends and the target is destroyed.
    Target other = h.MakeTarget(1, 1);
    Ref<ShaderResourceView> srv;
    h.device->CreateShaderResourceView(other.texture.get(), nullptr, srv.put());
    ShaderResourceView* some[] = {srv.get()};
    h.context->PSSetShaderResources(3, 1, some);
    h.DrawRect(-1, -1, 1, 1);
    h.context->PSSetShaderResources(3, 1, none);
  }
}

// first_only writes only SV_Target0 and second_only writes only SV_Target1, with all three targets
// bound. Each target left unwritten must keep its clear colour.
TEST_F(PipelineTest, MultiTargetDrawLeavesUnwrittenTargetsUntouched) {
  Program first_only = h.Compile(R"(
float4 VS(float4 p : POSITION) : SV_POSITION { return p; }
float4 PS() : SV_Target0 { return float4(1, 1, 1, 1); }
)");
  Program second_only = h.Compile(R"(
float4 VS(float4 p : POSITION) : SV_POSITION { return p; }
struct Out { float4 Second : SV_Target1; };
Out PS() { Out o; o.Second = float4(1, 1, 0, 1); return o; }
)");
  // Only the pixel shaders are checked, because both vertex shaders are the same pass-through.
  ASSERT_TRUE(first_only.ps && second_only.ps) << first_only.messages << second_only.messages;
  Target targets[3] = {h.MakeTarget(2, 2), h.MakeTarget(2, 2), h.MakeTarget(2, 2)};
  RenderTargetView* views[] = {targets[0].view.get(), targets[1].view.get(), targets[2].view.get()};
  const float* clears[] = {kRed, kGreen, kBlue};
  h.context->OMSetRenderTargets(3, views, nullptr);
  h.SetViewport(2, 2);

  // Each target gets its own clear colour, so an untouched target can be recognised by its colour.
  for (int i = 0; i < 3; ++i) h.context->ClearRenderTargetView(views[i], clears[i]);
  h.Use(first_only);
  h.DrawRect(-1, -1, 1, 1);
  ExpectPixel(At(h.Read(targets[0].texture.get()), 2, 1, 1), 255, 255, 255, 255, "written");
  ExpectPixel(At(h.Read(targets[1].texture.get()), 2, 1, 1), 0, 255, 0, 255, "second untouched");
  ExpectPixel(At(h.Read(targets[2].texture.get()), 2, 1, 1), 0, 0, 255, 255, "third untouched");

  for (int i = 0; i < 3; ++i) h.context->ClearRenderTargetView(views[i], clears[i]);
  h.Use(second_only);
  h.DrawRect(-1, -1, 1, 1);
  ExpectPixel(At(h.Read(targets[0].texture.get()), 2, 1, 1), 255, 0, 0, 255, "first untouched");
  ExpectPixel(At(h.Read(targets[1].texture.get()), 2, 1, 1), 255, 255, 0, 255, "written");
  ExpectPixel(At(h.Read(targets[2].texture.get()), 2, 1, 1), 0, 0, 255, 255, "third untouched");
}

// The blend write mask keeps only red and the scissor keeps only pixel (0, 0). Clears must ignore
// both, while draws before and after the clear respect both.
TEST_F(PipelineTest, ClearsIgnoreScissorAndWriteMasks) {
  Program colour = h.Compile(kColourShader);
  ASSERT_TRUE(colour.vs && colour.ps) << colour.messages;
  Target target = h.MakeTarget(4, 4);
  RenderTargetView* views[] = {target.view.get()};
  h.context->OMSetRenderTargets(1, views, nullptr);
  h.SetViewport(4, 4);
  h.Use(colour);
  BlendDesc masked;
  masked.RenderTarget[0].RenderTargetWriteMask = ColorWriteEnable::Red;
  Ref<BlendState> blend;
  ASSERT_TRUE(Succeeded(h.device->CreateBlendState(&masked, blend.put())));
  // A null blend factor is passed, and the sample mask of 0xFF leaves every sample enabled.
  h.context->OMSetBlendState(blend.get(), nullptr, 0xFF);
  Ref<RasterizerState> scissored = Raster(CullMode::None, false, true);
  h.context->RSSetState(scissored.get());
  // The scissor rectangle contains pixel (0, 0) and not pixel (3, 3).
  const Rect corner{0, 0, 1, 1};
  h.context->RSSetScissorRects(1, &corner);
  // A draw first, so the mask and the scissor are really in place when the clear comes.
  h.DrawRect(-1, -1, 1, 1, 0, kGreen);
  h.context->ClearRenderTargetView(target.view.get(), kBlue);
  std::vector<std::uint8_t> texels = h.Read(target.texture.get());
  // A clear that followed the write mask would change only red, and one that followed the scissor
  // would leave (3, 3) alone. Full blue there shows it did neither.
  ExpectPixel(At(texels, 4, 3, 3), 0, 0, 255, 255, "cleared outside the scissor, every channel");
  // And the draw after the clear is masked and scissored again.
  h.DrawRect(-1, -1, 1, 1, 0, kRed);
  texels = h.Read(target.texture.get());
  // The red draw passes through the red-only mask, so it replaces only red in the blue pixel:
  // (255, 0, 255, 255).
  ExpectPixel(At(texels, 4, 0, 0), 255, 0, 255, 255, "red written into the blue, inside the scissor");
  ExpectPixel(At(texels, 4, 3, 3), 0, 0, 255, 255, "outside the scissor");
}

// After a clear of a second target, the next draw must land in the target bound with
// OMSetRenderTargets, not in the target that was just cleared.
TEST_F(PipelineTest, ClearingAnotherTargetBetweenDrawsLeavesTheNextDrawInItsOwn) {
  Program colour = h.Compile(kColourShader);
  ASSERT_TRUE(colour.vs && colour.ps) << colour.messages;
  Target drawn = h.MakeTarget(2, 2);
  Target other = h.MakeTarget(2, 2);
  RenderTargetView* views[] = {drawn.view.get()};
  h.context->OMSetRenderTargets(1, views, nullptr);
  h.SetViewport(2, 2);
  h.Use(colour);
  h.context->ClearRenderTargetView(drawn.view.get(), kBlack);
  h.DrawRect(-1, -1, 1, 1, 0, kRed);
  // The clear binds the other target for itself; the draw after it must go back to its own.
  h.context->ClearRenderTargetView(other.view.get(), kBlue);
  h.DrawRect(-1, -1, 1, 1, 0, kGreen);
  // Green over the earlier red shows the second draw reached the bound target.
  ExpectPixel(At(h.Read(drawn.texture.get()), 2, 1, 1), 0, 255, 0, 255, "the bound target drawn");
  // Blue alone shows that neither draw wrote into the cleared target.
  ExpectPixel(At(h.Read(other.texture.get()), 2, 1, 1), 0, 0, 255, 255, "the other target only cleared");
}

// The swap chain reports the harness's 64x64 size. After resizing with width and height 0, its
// buffer must match the window's drawable size.
TEST_F(PipelineTest, SwapChainFollowsTheWindowAndReportsItsBuffer) {
  SwapChainDesc desc;
  ASSERT_TRUE(Succeeded(h.swap_chain->GetDesc(&desc)));
  EXPECT_EQ(desc.BufferDesc.Width, 64u);
  EXPECT_EQ(desc.BufferDesc.Height, 64u);
  // A width and height of 0 ask for the size to be taken from the window; the test then checks it
  // against DrawableSize.
  ASSERT_TRUE(Succeeded(h.swap_chain->ResizeBuffers(1, 0, 0, Format::R8G8B8A8_UNORM, SwapChainFlag::AllowModeSwitch)));
  Ref<Texture2D> buffer;
  ASSERT_TRUE(Succeeded(h.swap_chain->GetBuffer(0, buffer.put())));
  Texture2DDesc texture;
  buffer->GetDesc(&texture);
  int width = 0, height = 0;
  // DrawableSize returns the width and height through its two reference arguments.
  h.surface().DrawableSize(width, height);
  EXPECT_EQ(texture.Width, static_cast<std::uint32_t>(width));
  EXPECT_EQ(texture.Height, static_cast<std::uint32_t>(height));
  EXPECT_EQ(texture.Format, Format::R8G8B8A8_UNORM);
  Ref<Texture2D> missing;
  // Only buffer 0 exists, so asking for index 1 gives DXGI_ERROR_INVALID_CALL.
  EXPECT_EQ(h.swap_chain->GetBuffer(1, missing.put()), DXGI_ERROR_INVALID_CALL);
}

}  // namespace
}  // namespace moxtrell::gfx::testing
