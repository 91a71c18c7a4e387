// Initial data that holds only the top rows of an image: the rows below come out as zeros and
// are never read from the caller's memory.
#include <gtest/gtest.h>

#include <vector>

#include "GfxHarness.h"

namespace moxtrell::gfx::testing {
namespace {

TEST(TextureRowsTest, RowsBelowTheGivenOnesAreZerosWhateverTheMemoryHolds) {
  Harness h(8, 8);
  ASSERT_TRUE(h.ok()) << h.surface().error();
  constexpr std::uint32_t kSize = 8, kPitch = kSize * 4;
  struct Case {
    std::uint32_t rows;
    std::uint32_t expected_rows;  // rows that come from the memory
  };
  // 0 means every row; as many rows as the image has, or more, means every row too.
  const Case cases[] = {{3, 3}, {1, 1}, {0, kSize}, {kSize, kSize}, {kSize + 5, kSize}};
  for (const Case& c : cases) {
    // Every byte is non-zero, so a row that was read would show.
    std::vector<std::uint8_t> pixels(kSize * kPitch);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(1 + i % 251);
    Texture2DDesc desc;
    desc.Width = kSize;
    desc.Height = kSize;
    desc.MipLevels = 1;
    desc.ArraySize = 1;
    desc.Format = Format::R8G8B8A8_UNORM;
    desc.SampleDesc.Count = 1;
    desc.Usage = Usage::Default;
    desc.BindFlags = BindFlag::ShaderResource;
    SubresourceData initial;
    initial.pSysMem = pixels.data();
    initial.SysMemPitch = kPitch;
    initial.SysMemRows = c.rows;
    Ref<Texture2D> texture;
    ASSERT_TRUE(Succeeded(h.device->CreateTexture2D(&desc, &initial, texture.put()))) << c.rows;
    const std::vector<std::uint8_t> texels = h.Read(texture.get());
    ASSERT_EQ(texels.size(), pixels.size());
    for (std::uint32_t y = 0; y < kSize; ++y) {
      for (std::uint32_t x = 0; x < kPitch; ++x) {
        const std::uint8_t expected = y < c.expected_rows ? pixels[y * kPitch + x] : 0;
        ASSERT_EQ(texels[y * kPitch + x], expected) << "rows " << c.rows << ", row " << y << ", byte " << x;
      }
    }
  }
}

}  // namespace
}  // namespace moxtrell::gfx::testing
