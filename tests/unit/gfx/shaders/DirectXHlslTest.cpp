// HLSL that Direct3D 11's compiler takes and games ported from it hold: texture offsets from
// the counters of constant loops, texel loads and sizes, the effect framework's sampler blocks
// and cbuffer defaults, casts to arrays; and what is refused, said with its file and line.
#include <gtest/gtest.h>

#include <fstream>

#include "gfx/SamplerState.h"
#include "gfx/Shader.h"
#include "gfx/ShaderResourceView.h"
#include "support/TemporaryFolder.h"
#include "unit/gfx/GfxHarness.h"

namespace moxtrell::gfx::testing {
namespace {

constexpr std::uint32_t kFlags = CompileFlag::EnableStrictness | CompileFlag::PackMatrixRowMajor;

// Passes the texture coordinate through; each test brings its pixel shader.
constexpr const char* kVertex = R"(
struct VSIn { float4 Position : POSITION; float2 Tex : TEXCOORD0; };
struct PSIn { float4 Position : SV_POSITION; float2 Tex : TEXCOORD0; };
PSIn VS(VSIn i) { PSIn o; o.Position = i.Position; o.Tex = i.Tex; return o; }
)";

std::string Said(const Ref<Blob>& messages) {
  return messages ? std::string(static_cast<const char*>(messages->GetBufferPointer())) : std::string();
}

class DirectXHlslTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ok()) << h.surface().error();
    target = h.MakeTarget(4, 4, Format::R32G32B32A32_FLOAT);
    RenderTargetView* views[] = {target.view.get()};
    h.context->OMSetRenderTargets(1, views, nullptr);
    h.SetViewport(4, 4);
    // A 4 x 4 texture whose texel (x, y) is (64 x, 64 y, 0, 255), one level.
    std::uint8_t texels[4 * 4 * 4];
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        std::uint8_t* texel = &texels[(y * 4 + x) * 4];
        texel[0] = static_cast<std::uint8_t>(64 * x);
        texel[1] = static_cast<std::uint8_t>(64 * y);
        texel[2] = 0;
        texel[3] = 255;
      }
    }
    Texture2DDesc desc;
    desc.Width = 4;
    desc.Height = 4;
    desc.Format = Format::R8G8B8A8_UNORM;
    desc.BindFlags = BindFlag::ShaderResource;
    SubresourceData data{texels, 16, 64};
    ASSERT_TRUE(Succeeded(h.device->CreateTexture2D(&desc, &data, texture.put())));
    ASSERT_TRUE(Succeeded(h.device->CreateShaderResourceView(texture.get(), nullptr, srv.put())));
    ShaderResourceView* srvs[] = {srv.get()};
    h.context->PSSetShaderResources(0, 1, srvs);
  }

  void BindSampler(Filter filter) {
    SamplerDesc desc;
    desc.Filter = filter;
    ASSERT_TRUE(Succeeded(h.device->CreateSamplerState(&desc, sampler.put())));
    SamplerState* samplers[] = {sampler.get()};
    h.context->PSSetSamplers(0, 1, samplers);
  }

  // Compiles kVertex with pixel, draws it over the whole target and gives pixel (x, y); the
  // compiler must say nothing.
  std::vector<float> Draw(const std::string& pixel, int x, int y) {
    Program program = h.Compile(kVertex + pixel);
    EXPECT_TRUE(program.vs && program.ps) << program.messages;
    EXPECT_EQ(program.messages, "");
    if (!program.vs || !program.ps) return {0, 0, 0, 0};
    h.Use(program);
    h.DrawRect(-1, -1, 1, 1);
    std::vector<std::uint8_t> texels = h.Read(target.texture.get());
    std::vector<float> value(4);
    std::memcpy(value.data(), &texels[(static_cast<std::size_t>(y) * 4 + x) * 16], 16);
    return value;
  }

  static void ExpectNear(const std::vector<float>& got, std::initializer_list<float> expected) {
    int i = 0;
    for (float e : expected) EXPECT_NEAR(got[i++], e, 2e-3f) << "component " << i - 1;
  }

  Harness h{16, 16};
  Target target;
  Ref<Texture2D> texture;
  Ref<ShaderResourceView> srv;
  Ref<SamplerState> sampler;
};

// Pixel (1, 1) samples the texel centre (1, 1); its neighbours to the right and below are
// (2, 1), (1, 2) and (2, 2).
TEST_F(DirectXHlslTest, OffsetsFromTheCountersOfConstantLoopsAreUnrolled) {
  BindSampler(Filter::MinMagMipPoint);
  const std::vector<float> average = Draw(R"(
Texture2D Tex : register(t0);
SamplerState Sampler : register(s0);
float4 PS(PSIn i) : SV_Target {
  float4 sum = 0;
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 2; x++)
      sum += Tex.Sample(Sampler, i.Tex, int2(x, y));
  return sum / 4;
}
)", 1, 1);
  ExpectNear(average, {96 / 255.0f, 96 / 255.0f, 0, 1});
}

TEST_F(DirectXHlslTest, TexelLoadsIndexingAndSizesReadTheTextureWhateverItsSampler) {
  // A filtering sampler with mipmaps on a one-level texture: loads read texels all the same.
  BindSampler(Filter::MinMagMipLinear);
  const std::vector<float> read = Draw(R"(
Texture2D Tex : register(t0);
float4 PS(PSIn i) : SV_Target {
  uint width, height;
  Tex.GetDimensions(width, height);
  float4 loaded = Tex.Load(int3(2, 1, 0));
  float4 indexed = Tex[uint2(3, 2)];
  return float4(loaded.r, indexed.g, width / 16.0, height / 32.0);
}
)", 0, 0);
  ExpectNear(read, {128 / 255.0f, 128 / 255.0f, 0.25f, 0.125f});
}

TEST_F(DirectXHlslTest, SamplerBlocksAndCbufferDefaultsAreIgnoredAsDirect3DIgnoresThem) {
  // The block asks for linear filtering and the default for a tint of 1: the bound point
  // sampler and the buffer's 0.5 are what count.
  BindSampler(Filter::MinMagMipPoint);
  const float tint[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  Ref<Buffer> buffer = h.MakeBuffer(BindFlag::ConstantBuffer, tint, sizeof(tint));
  Buffer* buffers[] = {buffer.get()};
  h.context->PSSetConstantBuffers(0, 1, buffers);
  // Pixel 1 samples at 1.9 texels: texel 1 when pointed, 89.6 / 255 when filtered.
  const std::vector<float> sampled = Draw(R"(
Texture2D Tex;
SamplerState Sampler
{
    Filter = MIN_MAG_MIP_LINEAR;
    AddressU = Wrap;
    AddressV = Wrap;
};
cbuffer Changes
{
    float4 Tint = float4(1, 1, 1, 1);
};
float4 PS(PSIn i) : SV_Target { return Tex.Sample(Sampler, i.Tex + float2(0.1, 0)) * Tint; }
)", 1, 0);
  ExpectNear(sampled, {32 / 255.0f, 0, 0, 0.5f});
}

TEST_F(DirectXHlslTest, CastsToArraysSpreadTheComponents) {
  const float constants[12] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};
  float with_index[12];
  std::memcpy(with_index, constants, sizeof(constants));
  const std::int32_t index = 2;
  std::memcpy(&with_index[8], &index, 4);
  Ref<Buffer> buffer = h.MakeBuffer(BindFlag::ConstantBuffer, with_index, sizeof(with_index));
  Buffer* buffers[] = {buffer.get()};
  h.context->PSSetConstantBuffers(0, 1, buffers);
  const std::vector<float> cast = Draw(R"(
cbuffer Values : register(b0) { float4 Packed[2]; int Index; };
float4 PS(PSIn i) : SV_Target {
  float Depths[8] = (float[8])Packed;
  float4 v = float4(0.1, 0.2, 0.3, 0.4);
  float parts[4] = (float[4])v;
  uint counts[4] = (uint[4])uint4(5, 6, 7, 8);
  return float4(Depths[Index], parts[Index], counts[Index] / 10.0, Depths[7]);
}
)", 0, 0);
  ExpectNear(cast, {0.2f, 0.3f, 0.7f, 0.7f});
}

// What Direct3D's compiler also refuses, or what cannot be read here, is refused with the
// file and line and in HLSL's words, never in the translator's.
TEST_F(DirectXHlslTest, RefusalsNameTheFileAndLineInHlslWords) {
  struct Case {
    const char* source;
    const char* function;
    const char* expected;
  } cases[] = {
      {"sampler2D Samp : register(s0);\n"
       "float4 PS(float4 p : SV_POSITION, float2 uv : TEXCOORD0) : SV_Target { return tex2D(Samp, uv); }\n",
       "PS", "t.fx:1: error: 'sampler2D' is Direct3D 9 syntax"},
      {"cbuffer Mixed : register(b0)\n{\n    float Scale;\n    int3 Counts;\n};\n"
       "float4 PS() : SV_Target { return Scale * Counts.x; }\n",
       "PS", "t.fx:4: error: cbuffer 'Mixed' mixes integer and float members, and its member 'Counts' (int3) starts at byte 4"},
      {"Texture2D Tex : register(t0);\nSamplerState Samp : register(s0);\ncbuffer C : register(b0) { int Count; };\n"
       "float4 PS(float2 uv : TEXCOORD0) : SV_Target {\n  float4 sum = 0;\n  for (int y = 0; y < Count; y++)\n"
       "    sum += Tex.Sample(Samp, uv, int2(0, y));\n  return sum;\n}\n",
       "PS", "t.fx:7: error: a texture offset must be a literal or come from the counters of loops with constant bounds"},
      {"float4 VSMain(float4 p : POSITION) : SV_POSITION { return p; }\n", "VS",
       "t.fx: error: entry point 'VS' not found: the file defines no vertex shader function named 'VS'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Ref<Blob> code, messages;
    const char* profile = c.function[0] == 'V' ? "vs_4_0" : "ps_4_0";
    EXPECT_TRUE(Failed(CompileFromMemory(c.source, "t.fx", c.function, profile, kFlags, code.put(), messages.put())));
    EXPECT_FALSE(code);
    const std::string said = Said(messages);
    EXPECT_NE(said.find(c.expected), std::string::npos) << said;
    for (const char* inner : {"shaderc", "SPIR", "GLSL", "std140", "Linking"}) {
      EXPECT_EQ(said.find(inner), std::string::npos) << said;
    }
  }
}

// Code the driver refuses is refused as the file's compile error: at the function's line, with
// the driver's reason.
TEST_F(DirectXHlslTest, ADriverRefusalIsACompileErrorOfTheFile) {
  ShaderCode refused;
  refused.stage = ShaderCode::Stage::Pixel;
  refused.glsl = "#version 450\nout vec4 colour;\nvoid main() { colour = no_such_function(); }\n";
  const std::vector<std::uint8_t> bytes = refused.Serialize();
  Ref<PixelShader> ps;
  EXPECT_EQ(h.device->CreatePixelShader(bytes.data(), bytes.size(), nullptr, ps.put()), E_INVALIDARG);
  const std::string driver = Shader::last_refusal();
  EXPECT_NE(driver.find("no_such_function"), std::string::npos) << driver;

  test::TemporaryFolder folder("moxtrell-driver-refusal");
  const std::string path = folder.path() + "/glow.fx";
  std::ofstream(path) << "// A glow.\n\nfloat4 PS() : SV_Target { return 1; }\n";
  const std::string said = DriverRefusal(path, "PS", driver);
  EXPECT_EQ(said.rfind(path + ":3: error: 'PS' as translated for OpenGL is refused by the driver: ", 0), 0u) << said;
  EXPECT_NE(said.find("no_such_function"), std::string::npos) << said;
  EXPECT_EQ(said.find("0:"), std::string::npos) << said;
}

}  // namespace
}  // namespace moxtrell::gfx::testing
