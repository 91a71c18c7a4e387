// The font atlas: skyline placement, the one-pixel border, region filling and the upload hook.
#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>

#include "unit/media/MediaTestSupport.h"
#include "core/AllocatedMemory.h"
#include "media/fonts/FontAtlas.h"

namespace moxtrell {

// Found by argument-dependent lookup, so outside the unnamed namespace.
bool operator==(const SkylineNode& a, const SkylineNode& b) {
  // Nodes compare equal only when x, y and width all match, so any differing field fails the
  // skyline checks below.
  return a.x == b.x && a.y == b.y && a.width == b.width;
}

// Lets googletest print a node as {x, y, width} in failure messages instead of raw bytes.
void PrintTo(const SkylineNode& node, std::ostream* out) {
  *out << "{" << node.x << ", " << node.y << ", " << node.width << "}";
}

namespace {

// Fields run width, height, x, y, the same order as FontAtlasRegion's brace initialisers used
// later in this file.
struct Request {
  int width;
  int height;
  int x;  // expected place; -1 for a request that must fail
  int y;
};

struct PackCase {
  const char* name;
  int size;
  std::vector<Request> requests;
  // An atlas of size 2048 starts as the single node {1, 1, 2046}: one border pixel on each side
  // leaves 2046 usable columns.
  std::vector<SkylineNode> nodes;  // the skyline after the last request
};

TEST(FontAtlas, PlacesRegionsBottomLeftOnTheSkyline) {
  // Example from "a tie goes to the narrower node": after the first three requests the skyline is
  // {1,3,22}, {23,6,4}, {27,3,4}. A 4x2 request would end at y 5 on both the first and last nodes,
  // and the 4-wide node at 27 wins over the 22-wide one.
  const std::vector<PackCase> cases = {
      {"first region at 1,1", 2048, {{5, 5, 1, 1}}, {{1, 6, 5}, {6, 1, 2041}}},
      {"lower bottom wins, equal heights merge", 2048, {{5, 5, 1, 1}, {5, 5, 6, 1}},
       {{1, 6, 10}, {11, 1, 2036}}},
      {"full usable width fits", 2048, {{2046, 1, 1, 1}}, {{1, 2, 2046}}},
      {"wider than the usable width fails", 2048, {{2047, 1, -1, -1}}, {{1, 1, 2046}}},
      {"full usable height fits", 2048, {{1, 2046, 1, 1}}, {{1, 2047, 1}, {2, 1, 2045}}},
      {"taller than the usable height fails", 2048, {{1, 2047, -1, -1}}, {{1, 1, 2046}}},
      {"a failed request leaves the skyline", 16, {{14, 10, 1, 1}, {3, 5, -1, -1}},
       {{1, 11, 14}}},
      {"empty requests fail", 16, {{0, 3, -1, -1}, {3, 0, -1, -1}, {-2, 3, -1, -1}}, {{1, 1, 14}}},
      {"a tie goes to the narrower node", 32,
       {{22, 2, 1, 1}, {4, 5, 23, 1}, {4, 2, 27, 1}, {4, 2, 27, 3}},
       {{1, 3, 22}, {23, 6, 4}, {27, 5, 4}}},
      {"a full tie goes to the left node", 14,
       {{4, 2, 1, 1}, {4, 5, 5, 1}, {4, 2, 9, 1}, {4, 2, 1, 3}},
       {{1, 5, 4}, {5, 6, 4}, {9, 3, 4}}},
      {"a wide region covers and trims the nodes below it", 24,
       {{4, 3, 1, 1}, {4, 6, 5, 1}, {4, 1, 9, 1}, {12, 2, 9, 2}},
       {{1, 4, 4}, {5, 7, 4}, {9, 4, 12}, {21, 1, 2}}},
      {"a region that levels the skyline merges it", 16, {{4, 2, 1, 1}, {10, 2, 5, 1}},
       {{1, 3, 14}}},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh atlas per case, so no case sees another's skyline.
    FontAtlas atlas(c.size, 3);
    int used = 0;
    for (const Request& request : c.requests) {
      const FontAtlasRegion region = atlas.GetRegion(request.width, request.height);
      // A negative x marks a request that must fail, and a failed region must also report zero
      // width and height.
      if (request.x < 0) {
        EXPECT_TRUE(region.failed());
        EXPECT_EQ(region.width, 0);
        EXPECT_EQ(region.height, 0);
        continue;
      }
      ASSERT_FALSE(region.failed());
      EXPECT_EQ(region.x, request.x);
      EXPECT_EQ(region.y, request.y);
      EXPECT_EQ(region.width, request.width);
      EXPECT_EQ(region.height, request.height);
      // Only successful regions add area, so atlas.used() must ignore failed requests.
      used += request.width * request.height;
    }
    EXPECT_EQ(atlas.nodes(), c.nodes);
    EXPECT_EQ(atlas.used(), used);
  }
}

// Fills the whole atlas with random requests and checks what the packer promises: regions in
// the usable area, none overlapping, the border never written, the skyline contiguous.
TEST(FontAtlas, RandomPackingNeverOverlapsAndKeepsTheBorder) {
  const int size = 256;
  FontAtlas atlas(size, 3);
  // A fixed seed keeps the sequence of sizes, and so any failure, repeatable.
  std::mt19937 random(11);
  std::uniform_int_distribution<int> side(1, 24);
  // One 24x24 source of three bytes a pixel, large enough for the biggest side the distribution
  // can draw.
  std::vector<uint8_t> pixels(24 * 24 * 3, 200);
  // Records which region claimed each atlas pixel, with -1 for none; this is how overlaps and
  // unwritten pixels are found.
  std::vector<int> owner(size * size, -1);
  int placed = 0;
  int failures = 0;
  // Stops after 200 failures in total, not 200 in a row.
  while (failures < 200) {
    const int width = side(random);
    const int height = side(random);
    const std::vector<SkylineNode> before = atlas.nodes();
    const FontAtlasRegion region = atlas.GetRegion(width, height);
    if (region.failed()) {
      ++failures;
      // A failed request must leave the skyline exactly as it was.
      ASSERT_EQ(atlas.nodes(), before);
      continue;
    }
    // With size 256, regions must lie in columns and rows 1 to 254, keeping pixel 0 and 255 as
    // border.
    ASSERT_GE(region.x, 1);
    ASSERT_GE(region.y, 1);
    ASSERT_LE(region.x + width, size - 1);
    ASSERT_LE(region.y + height, size - 1);
    for (int y = region.y; y < region.y + height; ++y) {
      for (int x = region.x; x < region.x + width; ++x) {
        ASSERT_EQ(owner[y * size + x], -1) << "regions " << owner[y * size + x] << " and " << placed;
        owner[y * size + x] = placed;
      }
    }
    // The source rows are packed tightly, so the pitch is the region width times three bytes.
    atlas.FillRegion(region, pixels.data(), width * 3);
    ++placed;

    // The skyline must tile the usable width exactly: it starts at x 1, each node begins where the
    // last ended, and the last ends at 255.
    int next_x = 1;
    for (const SkylineNode& node : atlas.nodes()) {
      ASSERT_EQ(node.x, next_x);
      ASSERT_GE(node.y, 1);
      ASSERT_GT(node.width, 0);
      next_x = node.x + node.width;
    }
    ASSERT_EQ(next_x, size - 1);
  }
  EXPECT_GT(placed, 100);

  // Atlas data is four bytes a pixel: untouched pixels, border included, must be all zero, and
  // filled ones opaque.
  const FontAtlas::Pixels& data = atlas.data();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint8_t* pixel = &data[(y * size + x) * 4];
      if (owner[y * size + x] < 0) {
        ASSERT_EQ(pixel[0] | pixel[1] | pixel[2] | pixel[3], 0) << x << "," << y;
      } else {
        ASSERT_EQ(pixel[3], 255) << x << "," << y;
      }
    }
  }
}

TEST(FontAtlas, FillRegionCopiesRowsByPitchAndMakesPixelsOpaque) {
  FontAtlas atlas(8, 3);
  EXPECT_EQ(atlas.depth(), 4);
  ASSERT_EQ(atlas.data().size(), 8u * 8u * 4u);
  // Two rows of two pixels, each row padded to 10 bytes.
  const std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 99, 99, 99, 99,
                                       7, 8, 9, 10, 11, 12, 99, 99, 99, 99};
  // The braces give width 2, height 2, x 3, y 1; a pitch of 10 skips the four padding bytes (99)
  // at the end of each source row.
  atlas.FillRegion({2, 2, 3, 1}, source.data(), 10);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &atlas.data()[(y * 8 + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  // Three source bytes become RGB and alpha is set to 255.
  EXPECT_EQ(pixel(3, 1), (std::vector<int>{1, 2, 3, 255}));
  EXPECT_EQ(pixel(4, 1), (std::vector<int>{4, 5, 6, 255}));
  EXPECT_EQ(pixel(3, 2), (std::vector<int>{7, 8, 9, 255}));
  EXPECT_EQ(pixel(4, 2), (std::vector<int>{10, 11, 12, 255}));
  // The pixels just right of and below the region stay zero, so nothing is written past its width
  // or height.
  EXPECT_EQ(pixel(5, 1), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(pixel(3, 3), (std::vector<int>{0, 0, 0, 0}));
}

TEST(FontAtlasDeathTest, FillRegionRefusesTheBorder) {
  const std::vector<uint8_t> source(16 * 16 * 3, 255);
  const std::vector<FontAtlasRegion> outside = {
      {2, 2, 0, 3}, {2, 2, 3, 0}, {2, 2, 14, 3}, {2, 2, 3, 14}, {15, 1, 1, 1}};
  for (const FontAtlasRegion& region : outside) {
    FontAtlas atlas(16, 3);
    EXPECT_FATAL(atlas.FillRegion(region, source.data(), 48), "The region does not fit in the atlas",
                 "FontAtlas::FillRegion");
  }
  FontAtlas atlas(16, 3);
  // Width 1 at x 14 ends at column 15, the first border column, so this is the limit that
  // FillRegion still accepts.
  atlas.FillRegion({14, 14, 1, 1}, source.data(), 48);  // the largest region that fits
}

// A texture on the CPU: keeps a copy of the last image it was given.
class CopyingTexture : public IFontAtlasTextureBase {
 public:
  // Copies size rows of row_pitch bytes; the unnamed last argument is ignored.
  void Replace(const uint8_t* pixels, int size, int row_pitch, int) override {
    ++replaced;
    this->size = size;
    this->row_pitch = row_pitch;
    image.assign(pixels, pixels + static_cast<size_t>(size) * row_pitch);
  }
  int replaced = 0;
  int size = 0;
  int row_pitch = 0;
  std::vector<uint8_t> image;
};

TEST(FontAtlas, UploadHandsTheWholeImageToTheTexture) {
  FontAtlas atlas(32, 3);
  // Upload with no texture still raises the upload count.
  atlas.Upload();  // no texture yet: only counted
  EXPECT_EQ(atlas.uploads(), 1);

  CopyingTexture* texture = AllocatedMemory::Construct<CopyingTexture>();
  atlas.set_texture(texture);
  const std::vector<uint8_t> white(3 * 3 * 3, 255);
  const FontAtlasRegion region = atlas.GetRegion(3, 3);
  atlas.FillRegion(region, white.data(), 9);
  atlas.Upload();
  EXPECT_EQ(atlas.uploads(), 2);
  EXPECT_EQ(texture->replaced, 1);
  EXPECT_EQ(texture->size, 32);
  // The texture receives the atlas's full row of size times four bytes.
  EXPECT_EQ(texture->row_pitch, 32 * 4);
  EXPECT_TRUE(std::equal(texture->image.begin(), texture->image.end(), atlas.data().begin(), atlas.data().end()));
  EXPECT_EQ(atlas.texture(), texture);
}

// A texture that can take rows: remembers which rows it was given.
class RowTexture : public CopyingTexture {
 public:
  // Writes the given rows into the copy at their own offsets; the copy must already be full size,
  // which the first Upload's Replace ensures.
  void UpdateRows(const uint8_t* pixels, int, int row_pitch, int first_row, int row_count) override {
    rows.push_back({first_row, row_count});
    std::copy(pixels + static_cast<size_t>(first_row) * row_pitch,
              pixels + static_cast<size_t>(first_row + row_count) * row_pitch,
              image.begin() + static_cast<std::ptrdiff_t>(first_row) * row_pitch);
  }
  std::vector<std::pair<int, int>> rows;
};

TEST(FontAtlas, LaterUploadsSendOnlyTheRowsFilledSinceAndHeldUploadsComeOnce) {
  FontAtlas atlas(32, 3);
  RowTexture* texture = AllocatedMemory::Construct<RowTexture>();
  atlas.set_texture(texture);
  const std::vector<uint8_t> white(4 * 6 * 3, 255);  // enough rows for both regions
  atlas.Upload();  // the first upload after set_texture is the whole image
  EXPECT_EQ(texture->replaced, 1);
  EXPECT_TRUE(texture->rows.empty());

  // Fills and uploads while held must not reach the texture.
  atlas.HoldUploads();
  const FontAtlasRegion a = atlas.GetRegion(4, 4);
  atlas.FillRegion(a, white.data(), 12);
  atlas.Upload();
  atlas.HoldUploads();  // holds nest
  const FontAtlasRegion b = atlas.GetRegion(4, 6);
  atlas.FillRegion(b, white.data(), 12);
  atlas.Upload();
  atlas.ResumeUploads();
  EXPECT_TRUE(texture->rows.empty());
  // After only the inner ResumeUploads the count is still 1, so uploads stay held until the outer
  // hold is released.
  EXPECT_EQ(atlas.uploads(), 1);
  atlas.ResumeUploads();
  EXPECT_EQ(atlas.uploads(), 2);
  ASSERT_EQ(texture->rows.size(), 1u);
  // Region a takes rows 1 to 4 and b, placed beside it at y 1, rows 1 to 6; the deferred upload
  // sends their union once, as first row 1 and count 6.
  EXPECT_EQ(texture->rows[0], std::make_pair(1, 6));  // rows 1 to 6: both regions
  // The row update alone keeps the texture's copy equal to the atlas data.
  EXPECT_TRUE(std::equal(texture->image.begin(), texture->image.end(), atlas.data().begin()));

  atlas.Upload();  // nothing filled since: nothing sent
  EXPECT_EQ(texture->rows.size(), 1u);
  // Later uploads never fall back to replacing the whole image.
  EXPECT_EQ(texture->replaced, 1);
}

TEST(FontAtlasDeathTest, TextureBeforeOneIsSetIsFatal) {
  FontAtlas atlas(32, 3);
  // Asking for the texture before set_texture hits the null pointer check.
  EXPECT_FATAL(atlas.texture(), "Attempt to get a null pointer!", "SharedPtr::get");
}

}  // namespace
}  // namespace moxtrell
