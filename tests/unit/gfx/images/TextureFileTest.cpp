// Texture files: TIFF written and read back unchanged, PNG and DDS decoded upright.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <fstream>

#include "unit/gfx/GfxHarness.h"
#include "gfx/SamplerState.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/images/TextureFile.h"
#include "support/DdsFile.h"

namespace moxtrell::gfx::testing {
namespace {

using moxtrell::test::DdsHeader;

// Fixture giving each test a 16 x 16 harness; every path handed out by Path is deleted again in
// TearDown, which gtest runs even after a failed ASSERT.
class TextureFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h.ok()) << h.surface().error(); }
  void TearDown() override {
    // A path that was never written just makes std::remove return non-zero, which is ignored.
    for (const std::string& file : files_) std::remove(file.c_str());
  }

  std::string Path(const std::string& name) {
    // The path is recorded before it is returned, so cleanup does not depend on the test getting
    // as far as writing it; a name asked for twice, as in the mip-chain loop, is recorded twice
    // and the second remove fails quietly.
    files_.push_back(::testing::TempDir() + name);
    return files_.back();
  }

  // The static_cast assumes the view was made over a 2D texture; every view passed in comes from a
  // 2D image file.
  Ref<Texture2D> TextureOf(ShaderResourceView* view) {
    Ref<Resource> resource;
    view->GetResource(resource.put());
    resource->AddRef();
    return Ref<Texture2D>(static_cast<Texture2D*>(resource.get()));
  }

  // Draws the texture over a size x size target (point sampling unless told) and reads it.
  std::vector<std::uint8_t> Sampled(ShaderResourceView* view, const SamplerDesc* given = nullptr,
                                    std::uint32_t size = 4) {
    // Recompiled on each call; the vertex shader passes position and coordinates through and the
    // pixel shader samples t0 with s0.
    Program program = h.Compile(R"(
Texture2D Tex : register(t0);
SamplerState Sampler : register(s0);
struct PSIn { float4 Position : SV_POSITION; float2 Tex : TEXCOORD0; };
PSIn VS(float4 p : POSITION, float2 t : TEXCOORD0) { PSIn o; o.Position = p; o.Tex = t; return o; }
float4 PS(PSIn i) : SV_Target { return Tex.Sample(Sampler, i.Tex); }
)");
    // A fresh size x size target, bound with a matching viewport so the rectangle from (-1, -1) to
    // (1, 1) covers every pixel of it.
    Target target = h.MakeTarget(size, size);
    RenderTargetView* views[] = {target.view.get()};
    h.context->OMSetRenderTargets(1, views, nullptr);
    h.SetViewport(size, size);
    h.Use(program);
    SamplerDesc desc;
    desc.Filter = Filter::MinMagMipPoint;
    // A given desc replaces the whole default, so its filter and LOD limits are used exactly as
    // passed.
    if (given != nullptr) desc = *given;
    Ref<SamplerState> sampler;
    h.device->CreateSamplerState(&desc, sampler.put());
    SamplerState* samplers[] = {sampler.get()};
    h.context->PSSetSamplers(0, 1, samplers);
    ShaderResourceView* views_in[] = {view};
    h.context->PSSetShaderResources(0, 1, views_in);
    h.DrawRect(-1, -1, 1, 1);
    return h.Read(target.texture.get());
  }

  Harness h{16, 16};
  std::vector<std::string> files_;
};

TEST_F(TextureFileTest, TiffSavedAndReadBackIsIdentical) {
  // Every alpha value survives, not only opaque texels.
  std::vector<std::uint8_t> texels(5 * 3 * 4);
  // i * 37 + 11, taken modulo 256, differs from texel to texel in every channel, alpha included;
  // for example byte 3, the first alpha, is 122.
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 37 + 11);
  Texture2DDesc desc;
  desc.Width = 5;
  desc.Height = 3;
  desc.Format = Format::R8G8B8A8_UNORM;
  desc.BindFlags = BindFlag::ShaderResource | BindFlag::RenderTarget;
  // 20 bytes per row is 5 texels of 4 bytes, and 60 is 20 times the 3 rows.
  SubresourceData data{texels.data(), 20, 60};
  Ref<Texture2D> texture;
  ASSERT_TRUE(Succeeded(h.device->CreateTexture2D(&desc, &data, texture.put())));
  const std::string file = Path("gfx_saved.tiff");
  ASSERT_EQ(SaveTextureToFile(h.context.get(), texture.get(), ImageFileFormat::Tiff, file), S_OK);

  Ref<ShaderResourceView> view;
  ASSERT_EQ(CreateShaderResourceViewFromFile(h.device.get(), file, view.put()), S_OK);
  Ref<Texture2D> loaded = TextureOf(view.get());
  Texture2DDesc loaded_desc;
  loaded->GetDesc(&loaded_desc);
  EXPECT_EQ(loaded_desc.Width, 5u);
  EXPECT_EQ(loaded_desc.Height, 3u);
  EXPECT_EQ(loaded_desc.Format, Format::R8G8B8A8_UNORM);
  // The round trip must be exact byte for byte, not within a tolerance.
  EXPECT_EQ(h.Read(loaded.get()), texels);

  // Float textures keep their values too.
  const float values[4] = {0.1f, 2.5f, -1.0f, 0.75f};
  Texture2DDesc float_desc;
  float_desc.Width = 1;
  float_desc.Height = 1;
  float_desc.Format = Format::R32G32B32A32_FLOAT;
  float_desc.BindFlags = BindFlag::ShaderResource;
  // One texel of four 4-byte floats, so a row and the whole picture are both 16 bytes.
  SubresourceData float_data{values, 16, 16};
  Ref<Texture2D> floats;
  ASSERT_TRUE(Succeeded(h.device->CreateTexture2D(&float_desc, &float_data, floats.put())));
  const std::string float_file = Path("gfx_float.tiff");
  ASSERT_EQ(SaveTextureToFile(h.context.get(), floats.get(), ImageFileFormat::Tiff, float_file), S_OK);
  Ref<ShaderResourceView> float_view;
  ASSERT_EQ(CreateShaderResourceViewFromFile(h.device.get(), float_file, float_view.put()), S_OK);
  std::vector<std::uint8_t> back = h.Read(TextureOf(float_view.get()).get());
  ASSERT_EQ(back.size(), 16u);
  // memcmp compares bit patterns, so 2.5 and -1.0, outside the unit range, must come back exactly.
  EXPECT_EQ(std::memcmp(back.data(), values, 16), 0);

  // Saving PNG is reported as not implemented; a path in a missing folder must fail, with any
  // failure code.
  EXPECT_EQ(SaveTextureToFile(h.context.get(), texture.get(), ImageFileFormat::Png, Path("gfx.png")), E_NOTIMPL);
  EXPECT_TRUE(Failed(SaveTextureToFile(h.context.get(), texture.get(), ImageFileFormat::Tiff, "/nonexistent/dir/x.tiff")));
}

TEST_F(TextureFileTest, PngIsReadTopRowFirst) {
  // 2 x 2: red, green on the top row; blue, white below.
  const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const std::string file = Path("gfx_image.png");
  // The stride of 8 is 2 pixels of 4 bytes.
  ASSERT_NE(stbi_write_png(file.c_str(), 2, 2, 4, pixels, 8), 0);
  Ref<ShaderResourceView> view;
  ASSERT_EQ(CreateShaderResourceViewFromFile(h.device.get(), file, view.put()), S_OK);
  Texture2DDesc desc;
  TextureOf(view.get())->GetDesc(&desc);
  // A 2 x 2 picture has two levels: 2 x 2 and 1 x 1.
  EXPECT_EQ(desc.MipLevels, 2u) << "a full mip chain is made for files without one";
  // With point sampling onto 4 x 4, each file texel fills a 2 x 2 block; a byte index is (row * 4
  // + column) * 4 + channel, so bottom-right red is byte 60.
  std::vector<std::uint8_t> drawn = Sampled(view.get());
  EXPECT_EQ(drawn[0], 255);                      // top-left red
  EXPECT_EQ(drawn[(0 * 4 + 3) * 4 + 1], 255);    // top-right green
  EXPECT_EQ(drawn[(3 * 4 + 0) * 4 + 2], 255);    // bottom-left blue
  EXPECT_EQ(drawn[(3 * 4 + 3) * 4 + 0], 255);    // bottom-right white
  EXPECT_EQ(drawn[(3 * 4 + 3) * 4 + 1], 255);
}

// The chain made for a PNG holds, level by level, what a red-first texture given the same
// picture makes of it, and samples the same at every level: the order the texels are stored in
// is the driver's business, never the picture's.
TEST_F(TextureFileTest, PngMipChainHoldsTheSamePictureAtEveryLevel) {
  // Odd sizes round down level by level; sides that are powers of two, square or not, get
  // their levels made on the processor, which must be OpenGL's own texel for texel.
  const struct {
    // levels is one more than log2 of the longer side, rounded down: 37 gives 5 + 1 = 6, 64 gives
    // 7, 256 gives 9.
    std::uint32_t width, height, levels;
  } cases[] = {{37, 21, 6}, {32, 32, 6}, {64, 8, 7}, {1, 16, 5}, {256, 128, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const std::uint32_t width = c.width, height = c.height;
    std::vector<std::uint8_t> pixels(width * height * 4);
    // The mixed pattern makes neighbouring texels differ, so a wrong average or a swapped row
    // shows up at the lower levels.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 73 + i / 7 * 29) ^ (i >> 3));
    // Each case overwrites the same file.
    const std::string file = Path("gfx_chain.png");
    ASSERT_NE(stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4), 0);
    Ref<ShaderResourceView> view;
    ASSERT_EQ(CreateShaderResourceViewFromFile(h.device.get(), file, view.put()), S_OK);
    Ref<Texture2D> loaded = TextureOf(view.get());
    ASSERT_EQ(loaded->desc().MipLevels, c.levels);

    Texture2DDesc desc;
    desc.Width = width;
    desc.Height = height;
    // MipLevels 0 asks for a chain the level loop below reads c.levels levels of.
    desc.MipLevels = 0;
    desc.Format = Format::R8G8B8A8_UNORM;
    desc.BindFlags = BindFlag::ShaderResource;
    Ref<Texture2D> reference;
    ASSERT_TRUE(Succeeded(h.device->CreateTexture2D(&desc, nullptr, reference.put())));
    // Level 0 gets the same bytes as the file, and GenerateMips makes the rest, as the loaded
    // chain is compared against it.
    ASSERT_EQ(reference->Upload(0, pixels.data(), width * 4, nullptr), S_OK);
    Ref<ShaderResourceView> reference_view;
    ASSERT_TRUE(Succeeded(h.device->CreateShaderResourceView(reference.get(), nullptr, reference_view.put())));
    h.context->GenerateMips(reference_view.get());

    for (std::uint32_t level = 0; level < c.levels; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      std::vector<std::uint8_t> got, expected;
      // Each level must match byte for byte, and not only where it is sampled.
      ASSERT_EQ(loaded->ReadBack(level, got), S_OK);
      ASSERT_EQ(reference->ReadBack(level, expected), S_OK);
      EXPECT_EQ(got, expected);
      for (Filter filter : {Filter::MinMagMipPoint, Filter::MinMagMipLinear}) {
        SamplerDesc sampler;
        sampler.Filter = filter;
        // Setting MinLOD equal to MaxLOD pins sampling to this one level, so the linear filter
        // blends only within it.
        sampler.MinLOD = sampler.MaxLOD = static_cast<float>(level);
        EXPECT_EQ(Sampled(view.get(), &sampler, 16), Sampled(reference_view.get(), &sampler, 16));
      }
    }
  }
}

TEST_F(TextureFileTest, DdsUncompressedAndBlockCompressed) {
  // 2 x 1, 32-bit BGRA: a blue texel then a half-transparent red one.
  std::vector<std::uint8_t> bgra = DdsHeader(2, 1, 0x41, 0, 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000});
  const std::uint8_t texels[8] = {255, 0, 0, 255, 0, 0, 255, 128};
  bgra.insert(bgra.end(), texels, texels + 8);
  const std::string uncompressed = Path("gfx_bgra.dds");
  std::ofstream(uncompressed, std::ios::binary).write(reinterpret_cast<const char*>(bgra.data()),
                                                      static_cast<std::streamsize>(bgra.size()));
  Ref<ShaderResourceView> view;
  ASSERT_EQ(CreateShaderResourceViewFromFile(h.device.get(), uncompressed, view.put()), S_OK);
  // The loader reorders to RGBA: the first texel's file bytes 255, 0, 0, 255 come back as 0, 0,
  // 255, 255.
  const std::vector<std::uint8_t> expected = {0, 0, 255, 255, 255, 0, 0, 128};
  EXPECT_EQ(h.Read(TextureOf(view.get()).get()), expected);

  // One BC1 block, all texels colour 0: pure red in 5:6:5.
  std::vector<std::uint8_t> bc1 = DdsHeader(4, 4, 0x4, 0x31545844u, 0, {0, 0, 0, 0});
  // Little-endian, the first two bytes give colour 0 = 0xF800, which is all five red bits and no
  // green or blue; colour 1 and every 2-bit index are zero, so all 16 texels pick colour 0.
  const std::uint8_t block[8] = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
  bc1.insert(bc1.end(), block, block + 8);
  const std::string compressed = Path("gfx_bc1.dds");
  std::ofstream(compressed, std::ios::binary).write(reinterpret_cast<const char*>(bc1.data()),
                                                    static_cast<std::streamsize>(bc1.size()));
  Ref<ShaderResourceView> bc1_view;
  ASSERT_EQ(CreateShaderResourceViewFromFile(h.device.get(), compressed, bc1_view.put()), S_OK);
  // Only the top-left pixel is checked; every texel of the block has the same colour.
  std::vector<std::uint8_t> drawn = Sampled(bc1_view.get());
  EXPECT_EQ(drawn[0], 255);
  EXPECT_EQ(drawn[1], 0);
  EXPECT_EQ(drawn[2], 0);
  EXPECT_EQ(drawn[3], 255);

  // A truncated file is refused, not read past its end.
  bc1.resize(bc1.size() - 4);
  const std::string truncated = Path("gfx_short.dds");
  std::ofstream(truncated, std::ios::binary).write(reinterpret_cast<const char*>(bc1.data()),
                                                   static_cast<std::streamsize>(bc1.size()));
  Ref<ShaderResourceView> none;
  EXPECT_EQ(CreateShaderResourceViewFromFile(h.device.get(), truncated, none.put()), E_INVALID_IMAGE);
  // A refused file leaves the view null.
  EXPECT_FALSE(none);
}

TEST_F(TextureFileTest, MissingAndUndecodableFiles) {
  Ref<ShaderResourceView> view;
  // A missing file has its own code, distinct from a file that exists but does not decode.
  EXPECT_EQ(CreateShaderResourceViewFromFile(h.device.get(), Path("gfx_absent.png"), view.put()),
            D3D11_ERROR_FILE_NOT_FOUND);
  const std::string junk = Path("gfx_junk.png");
  // Text in a file named .png must be rejected by content, not accepted by extension.
  std::ofstream(junk) << "not an image";
  EXPECT_EQ(CreateShaderResourceViewFromFile(h.device.get(), junk, view.put()), E_INVALID_IMAGE);
  EXPECT_FALSE(view);
  // ErrorText gives fixed text for the codes it knows and formats any other as "Unknown error"
  // followed by the code in hex.
  EXPECT_EQ(ErrorText(D3D11_ERROR_FILE_NOT_FOUND), "The file was not found.");
  EXPECT_EQ(ErrorText(static_cast<HRESULT>(0x80040205u)), "IDispatch error #5");
  EXPECT_EQ(ErrorText(static_cast<HRESULT>(0x80001234u)), "Unknown error 0x80001234");
}

}  // namespace
}  // namespace moxtrell::gfx::testing
