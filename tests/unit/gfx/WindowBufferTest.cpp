// The swap chain's buffer drawn straight into the window: viewports and scissors still count
// from the top, shaders that depend on row order still see rows from the top, and the
// picture reads back and reaches the window whichever way it was drawn.
#include <gtest/gtest.h>

#include "GfxHarness.h"
#include "gfx/RasterizerState.h"

namespace moxtrell::gfx::testing {
namespace {

// Red on the top 16 rows of the target, green below, from the pixel's own position.
const char* const kRowShader = R"(
struct VSIn { float4 Position : POSITION; float4 Colour : COLOUR; float2 Tex : TEXCOORD0; };
struct PSIn { float4 Position : SV_POSITION; float4 Colour : COLOUR; float2 Tex : TEXCOORD0; };
PSIn VS(VSIn i) { PSIn o; o.Position = i.Position; o.Colour = i.Colour; o.Tex = i.Tex; return o; }
float4 PS(PSIn i) : SV_Target { return i.Position.y < 16.0 ? float4(1, 0, 0, 1) : float4(0, 1, 0, 1); }
)";

const float kRed[4] = {1, 0, 0, 1};
const float kBlue[4] = {0, 0, 1, 1};
const float kBlack[4] = {0, 0, 0, 1};

struct Colour {
  int r, g, b;
};
const Colour kRedPixel{255, 0, 0};
const Colour kGreenPixel{0, 255, 0};
const Colour kBluePixel{0, 0, 255};
const Colour kBlackPixel{0, 0, 0};

struct Expected {
  int x, y;
  Colour colour;
  const char* what;
};

class WindowBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ok()) << h.surface().error();
    ASSERT_TRUE(Succeeded(h.swap_chain->GetBuffer(0, back_buffer.put())));
    ASSERT_TRUE(Succeeded(h.device->CreateRenderTargetView(back_buffer.get(), nullptr, view.put())));
    RenderTargetView* views[] = {view.get()};
    h.context->OMSetRenderTargets(1, views, nullptr);
    h.SetViewport(64, 64);
    h.context->ClearRenderTargetView(view.get(), kBlack);
  }

  // Each pixel in the buffer's read-back, then on the window after a present.
  void ExpectEverywhere(const std::vector<Expected>& pixels) {
    const std::vector<std::uint8_t> texels = h.Read(back_buffer.get());
    ASSERT_EQ(texels.size(), 64u * 64u * 4u);
    h.surface().CaptureNextSwap();
    ASSERT_TRUE(Succeeded(h.swap_chain->Present(0, 0)));
    for (const Expected& e : pixels) {
      const std::uint8_t* read = &texels[(static_cast<std::size_t>(e.y) * 64 + e.x) * 4];
      const std::uint8_t* shown = h.surface().WindowPixel(e.x, e.y);
      for (const std::uint8_t* p : {read, shown}) {
        const char* where = p == read ? "read back" : "on the window";
        EXPECT_EQ(p[0], e.colour.r) << e.what << ", " << where;
        EXPECT_EQ(p[1], e.colour.g) << e.what << ", " << where;
        EXPECT_EQ(p[2], e.colour.b) << e.what << ", " << where;
        EXPECT_EQ(p[3], 255) << e.what << ", " << where;
      }
    }
  }

  Harness h{64, 64};
  Ref<Texture2D> back_buffer;
  Ref<RenderTargetView> view;
};

TEST_F(WindowBufferTest, ViewportsAndScissorsCountFromTheTop) {
  Program colour = h.Compile(kColourShader);
  ASSERT_TRUE(colour.vs && colour.ps) << colour.messages;
  h.Use(colour);
  // The top-left quarter as viewport, its left half as scissor.
  Viewport quarter{0.0f, 0.0f, 32.0f, 32.0f, 0.0f, 1.0f};
  h.context->RSSetViewports(1, &quarter);
  RasterizerDesc desc;
  desc.CullMode = CullMode::None;
  desc.ScissorEnable = true;
  Ref<RasterizerState> scissored;
  h.device->CreateRasterizerState(&desc, scissored.put());
  h.context->RSSetState(scissored.get());
  Rect left_half{0, 0, 16, 32};
  h.context->RSSetScissorRects(1, &left_half);
  h.DrawRect(-1, -1, 1, 1, 0, kRed);
  ExpectEverywhere({{8, 8, kRedPixel, "inside viewport and scissor"},
                    {24, 8, kBlackPixel, "inside the viewport, right of the scissor"},
                    {8, 40, kBlackPixel, "below the viewport"},
                    {40, 8, kBlackPixel, "right of the viewport"}});
}

TEST_F(WindowBufferTest, ShadersReadingTheirPositionAndPlainShadersShareThePicture) {
  Program rows = h.Compile(kRowShader);
  Program colour = h.Compile(kColourShader);
  ASSERT_TRUE(rows.vs && rows.ps) << rows.messages;
  ASSERT_TRUE(colour.vs && colour.ps) << colour.messages;
  // Cleared on the window, drawn in the texture, then drawn on the window again: each way
  // starts from what the other left.
  h.Use(rows);
  h.DrawRect(-1, -1, 1, 1);
  h.Use(colour);
  h.DrawRect(-1, -1, 0, 1, 0, kBlue);
  ExpectEverywhere({{8, 8, kBluePixel, "left half, drawn last"},
                    {40, 8, kRedPixel, "top rows of the right half"},
                    {40, 40, kGreenPixel, "lower rows of the right half"}});
}

TEST_F(WindowBufferTest, CopiesIntoTheBufferReplaceWhatTheWindowHeld) {
  Program colour = h.Compile(kColourShader);
  ASSERT_TRUE(colour.vs && colour.ps) << colour.messages;
  h.Use(colour);
  h.DrawRect(-1, -1, 1, 1, 0, kRed);
  // A picture from elsewhere, copied over the whole buffer, is what the window shows.
  Target blue = h.MakeTarget(64, 64);
  h.context->ClearRenderTargetView(blue.view.get(), kBlue);
  h.context->CopyResource(back_buffer.get(), blue.texture.get());
  ExpectEverywhere({{8, 8, kBluePixel, "top left"}, {56, 56, kBluePixel, "bottom right"}});
}

TEST_F(WindowBufferTest, ColoursAreStoredAsGivenWhicheverFramebufferHoldsThem) {
  // The window's framebuffer may encode sRGB; the buffer it stands for does not.
  Program colour = h.Compile(kColourShader);
  ASSERT_TRUE(colour.vs && colour.ps) << colour.messages;
  const float quarter[4] = {0.25f, 0.25f, 0.25f, 1.0f};
  const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  h.context->ClearRenderTargetView(view.get(), quarter);
  h.Use(colour);
  h.DrawRect(-1, -1, 0, 1, 0, half);
  ExpectEverywhere({{8, 8, {128, 128, 128}, "drawn at one half"}, {40, 8, {64, 64, 64}, "cleared to one quarter"}});
}

}  // namespace
}  // namespace moxtrell::gfx::testing
