// A full font atlas making room: its blocks packed anew with their pixels and the rows that
// changed sent to the texture, and the font manager keeping the glyphs layouts use, dropping the
// others, releasing the fonts nobody uses, and stopping only for one layout that needs more
// than the whole atlas.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "unit/media/MediaTestSupport.h"
#include "support/TestFonts.h"
#include "core/AllocatedMemory.h"
#include "core/GameDirectory.h"
#include "media/fonts/Font.h"
#include "media/fonts/FontAtlas.h"
#include "media/fonts/FontManager.h"

namespace moxtrell {
namespace {

// A block's own pattern, three bytes a pixel, different in every pixel so a shifted copy shows.
std::vector<uint8_t> Pattern(int width, int height, uint8_t seed) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<uint8_t>(seed + i % 200 + 1);
  }
  return pixels;
}

// The image an atlas of that size holds with the patterns at those places, nothing else.
std::vector<uint8_t> ImageWith(int size, const std::vector<std::pair<FontAtlasRegion, std::vector<uint8_t>>>& blocks) {
  std::vector<uint8_t> image(static_cast<size_t>(size) * size * 4, 0);
  for (const auto& [region, pixels] : blocks) {
    for (int r = 0; r < region.height; ++r) {
      for (int c = 0; c < region.width; ++c) {
        uint8_t* to = &image[((static_cast<size_t>(region.y) + r) * size + region.x + c) * 4];
        const uint8_t* from = &pixels[(static_cast<size_t>(r) * region.width + c) * 3];
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
        to[3] = 255;
      }
    }
  }
  return image;
}

bool SameImage(const FontAtlas& atlas, const std::vector<uint8_t>& image) {
  return std::equal(atlas.data().begin(), atlas.data().end(), image.begin(), image.end());
}

TEST(FontAtlasRepack, KeptBlocksMoveWithTheirPixelsTallestFirstAndTheRestIsCleared) {
  FontAtlas atlas(32, 3);
  const std::vector<std::pair<int, int>> sizes = {{6, 3}, {4, 9}, {5, 5}, {7, 2}};
  std::vector<FontAtlasRegion> regions;
  std::vector<std::vector<uint8_t>> patterns;
  for (size_t i = 0; i < sizes.size(); ++i) {
    regions.push_back(atlas.GetRegion(sizes[i].first, sizes[i].second));
    patterns.push_back(Pattern(sizes[i].first, sizes[i].second, static_cast<uint8_t>(40 * i)));
    atlas.FillRegion(regions.back(), patterns.back().data(), sizes[i].first * 3);
  }
  EXPECT_EQ(atlas.generation(), 0);

  // The 7 by 2 block goes; the others come back at their new places.
  std::vector<FontAtlasRegion> kept = {regions[0], regions[2], regions[1]};
  atlas.Repack(kept);
  EXPECT_EQ(atlas.generation(), 1);
  EXPECT_EQ(atlas.used(), 6 * 3 + 5 * 5 + 4 * 9);
  // Tallest first: 9 rows at the corner, then 5 beside it, then 3.
  EXPECT_EQ(std::make_pair(kept[2].x, kept[2].y), std::make_pair(1, 1));
  EXPECT_EQ(std::make_pair(kept[1].x, kept[1].y), std::make_pair(5, 1));
  EXPECT_EQ(std::make_pair(kept[0].x, kept[0].y), std::make_pair(10, 1));
  EXPECT_TRUE(SameImage(atlas, ImageWith(32, {{kept[0], patterns[0]}, {kept[1], patterns[2]}, {kept[2], patterns[1]}})));

  // Packing goes on from the kept blocks.
  const FontAtlasRegion next = atlas.GetRegion(3, 3);
  EXPECT_FALSE(next.failed());
  EXPECT_EQ(next.y, 1);
}

TEST(FontAtlasRepack, BlocksOutsideTheImageOrWithoutRoomComeBackFailed) {
  FontAtlas atlas(16, 3);
  const FontAtlasRegion whole = atlas.GetRegion(14, 10);
  atlas.FillRegion(whole, Pattern(14, 10, 7).data(), 14 * 3);
  // Two blocks of 14 by 10 read from the same place: only one fits the 14 by 14 inside.
  std::vector<FontAtlasRegion> blocks = {whole, {4, 4, 13, 13}, {4, 4, -1, 2}, {0, 0, 3, 3}, whole};
  atlas.Repack(blocks);
  EXPECT_FALSE(blocks[0].failed());
  for (size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_TRUE(blocks[i].failed()) << i;
  }
  EXPECT_TRUE(SameImage(atlas, ImageWith(16, {{blocks[0], Pattern(14, 10, 7)}})));

  std::vector<FontAtlasRegion> none;
  atlas.Repack(none);
  EXPECT_TRUE(SameImage(atlas, ImageWith(16, {})));
  ASSERT_EQ(atlas.nodes().size(), 1u);
  EXPECT_EQ(atlas.nodes()[0].width, 14);
  EXPECT_EQ(atlas.used(), 0);
  EXPECT_EQ(atlas.generation(), 2);
}

// A texture on the CPU that writes the rows it is given into its copy of the image.
class MirrorTexture : public IFontAtlasTextureBase {
 public:
  void Replace(const uint8_t* pixels, int size, int row_pitch, int) override {
    image.assign(pixels, pixels + static_cast<size_t>(size) * row_pitch);
  }
  void UpdateRows(const uint8_t* pixels, int, int row_pitch, int first_row, int row_count) override {
    rows.emplace_back(first_row, row_count);
    std::copy(pixels + static_cast<size_t>(first_row) * row_pitch,
              pixels + static_cast<size_t>(first_row + row_count) * row_pitch,
              image.begin() + static_cast<std::ptrdiff_t>(first_row) * row_pitch);
  }
  std::vector<uint8_t> image;
  std::vector<std::pair<int, int>> rows;
};

TEST(FontAtlasRepack, TheNextUploadSendsTheRowsClearedWithTheRowsFilled) {
  FontAtlas atlas(32, 3);
  MirrorTexture* texture = AllocatedMemory::Construct<MirrorTexture>();
  atlas.set_texture(texture);
  atlas.Upload();
  std::vector<FontAtlasRegion> regions;
  for (const int height : {20, 12, 3}) {
    regions.push_back(atlas.GetRegion(8, height));
    atlas.FillRegion(regions.back(), Pattern(8, height, static_cast<uint8_t>(height)).data(), 8 * 3);
  }
  atlas.Upload();

  // Only the short block stays: rows 4 to 20 held pixels that are gone now.
  std::vector<FontAtlasRegion> kept = {regions[2]};
  atlas.Repack(kept);
  atlas.Upload();
  ASSERT_FALSE(texture->rows.empty());
  EXPECT_EQ(texture->rows.back(), std::make_pair(0, 21));
  EXPECT_TRUE(std::equal(texture->image.begin(), texture->image.end(), atlas.data().begin(), atlas.data().end()));
}

constexpr const char* kFont = "fonts/arial.ttf";

// The font manager as start-up leaves it (started here unless another test did).
FontManager* Fonts() {
  FontManager* fonts = FontManager::Instance();
  if (fonts->default_font() == nullptr) {
    GameDirectory::Set(moxtrell::testing::TestsDirectory());
    ::testing::internal::CaptureStdout();
    fonts->Initialise();
    ::testing::internal::GetCapturedStdout();
  }
  return fonts;
}

Font* FontAt(const float& size) {
  ::testing::internal::CaptureStdout();
  Font* font = Fonts()->GetFont(kFont, size);
  ::testing::internal::GetCapturedStdout();
  return font;
}

// What a text keeps of its layout: the glyphs it placed, by font and code unit.
class Layout : public IGlyphUser {
 public:
  Layout() { Fonts()->AddGlyphUser(this); }
  ~Layout() { Fonts()->RemoveGlyphUser(this); }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  void MarkGlyphs(GlyphMarks& marks) const override {
    for (const auto& glyph : glyphs) {
      marks.MarkGlyph(glyph.first, glyph.second);
    }
  }
  // Places the glyphs of the text as the text element's layout does, one after another.
  void Place(Font* font, const std::u16string& text) {
    GlyphLayoutScope scope(this);
    for (const char16_t code : text) {
      font->GetGlyph(code);
      glyphs.emplace_back(font, code);
    }
  }
  // Whether the font holds every glyph the layout placed.
  bool Whole() const {
    return std::all_of(glyphs.begin(), glyphs.end(), [](const auto& g) { return g.first->Find(g.second) != nullptr; });
  }

  std::vector<std::pair<Font*, char16_t>> glyphs;
};

// The atlas pixels a glyph's texture coordinates name.
std::vector<uint8_t> PixelsOf(const Glyph& glyph) {
  const FontAtlas* atlas = Fonts()->atlas();
  const int x = static_cast<int>(std::lround(glyph.s0 * atlas->size()));
  const int y = static_cast<int>(std::lround(glyph.t0 * atlas->size()));
  std::vector<uint8_t> pixels;
  for (int r = 0; r < glyph.height; ++r) {
    const auto row = atlas->data().begin() + ((static_cast<ptrdiff_t>(y) + r) * atlas->size() + x) * 4;
    pixels.insert(pixels.end(), row, row + glyph.width * 4);
  }
  return pixels;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The font manager's fixed characters: the glyphs of a font at 250 take more than half the atlas.
const std::u16string kFixed =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,-=+\\/()*&^@#!_><?%~:;\"'"
    u"\u00E1\u00E0\u00E8\u00E9\u0060\u00EB\u00E4\u00FC\u00F9\u00FA\u00EF\u00EC\u00ED\u00EE\u00E2\u00EA\u00FB\u00E3"
    u"\u00F1\u00F6\u00F3\u00F2\u00F4\u00F5";

TEST(FontManagerRoom, AnAtlasFullOfRegionsNoGlyphOwnsStillTakesGlyphsAndFonts) {
  FontManager* fonts = Fonts();
  FontAtlas* atlas = fonts->atlas();
  for (const int side : {128, 32, 8, 2, 1}) {
    while (!atlas->GetRegion(side, side).failed()) {
    }
  }
  const Glyph* smiley = fonts->default_font()->GetGlyph(u'\u263A');
  ASSERT_NE(smiley, nullptr);
  EXPECT_EQ(fonts->default_font()->Find(u'\u263A'), smiley);

  for (const int side : {128, 32, 8, 2, 1}) {
    while (!atlas->GetRegion(side, side).failed()) {
    }
  }
  EXPECT_EQ(FontAt(20.5f)->glyph_count(), 112u);
}

TEST(FontManagerRoom, SizesChangingEveryFrameGoOnKeepingTheGlyphsLayoutsUse) {
  FontManager* fonts = Fonts();
  FontAtlas* atlas = fonts->atlas();
  Font* label_font = FontAt(32);
  Layout label;
  const std::u16string label_text = u"Moxtrell 0123";
  label.Place(label_font, label_text);
  std::vector<std::vector<uint8_t>> label_pixels;
  for (const char16_t code : label_text) {
    label_pixels.push_back(PixelsOf(*label_font->Find(code)));
  }

  const int generation = atlas->generation();
  Layout wobble;
  ::testing::internal::CaptureStdout();
  const int frames = 600;
  for (int frame = 0; frame < frames; ++frame) {
    wobble.glyphs.clear();
    wobble.Place(fonts->GetFont(kFont, 16.0f + 8.0f * std::sin(frame * 0.05f)), u"wobble");
    fonts->ReleaseUnusedFonts();
  }
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_GE(atlas->generation(), generation + 2) << "the atlas was meant to fill twice";
  EXPECT_LE(Count(output, "? The font atlas is full: the glyphs no text uses make room"), 1u);
  EXPECT_EQ(Count(output, "!"), 0u) << output.substr(0, 2000);

  // The label's glyphs stayed, with their pixels, wherever they are now.
  ASSERT_TRUE(label.Whole());
  for (size_t i = 0; i < label_text.size(); ++i) {
    EXPECT_EQ(PixelsOf(*label_font->Find(label_text[i])), label_pixels[i]) << i;
  }
  EXPECT_TRUE(wobble.Whole());
  // The label's font and the default font stay; of the other sizes only the last few made are
  // still there.
  EXPECT_EQ(FontAt(32), label_font);
  EXPECT_LT(fonts->font_count(), 40u);
  EXPECT_EQ(FontAt(16), fonts->default_font());
}

TEST(FontManagerRoom, ASizeNear256ThenOneBelowItMakesRoomFromTheUnusedGlyphsOfTheFirst) {
  Layout text;
  Font* first = FontAt(255.75f);
  text.Place(first, u"Mx");
  const std::vector<uint8_t> m = PixelsOf(*first->Find(u'M'));

  // The text is still laid out in the first size while the second loads.
  Font* second = FontAt(254.75f);
  EXPECT_EQ(second->glyph_count(), 112u);  // the background glyph and every fixed character
  EXPECT_EQ(first->glyph_count(), 2u);
  ASSERT_TRUE(text.Whole());
  EXPECT_EQ(PixelsOf(*first->Find(u'M')), m);
}

TEST(FontManagerRoom, TwoLayoutsOfMoreThanHalfTheAtlasEachTakeTurns) {
  Layout first;
  Layout second;
  first.Place(FontAt(250), kFixed);
  ASSERT_TRUE(first.Whole());
  second.Place(FontAt(251), kFixed);
  EXPECT_TRUE(second.Whole());
  EXPECT_FALSE(first.Whole()) << "both fit: the case needs larger sizes";

  // Laid out again (a text does so before its next draw), the first takes its turn.
  first.glyphs.clear();
  first.Place(FontAt(250), kFixed);
  EXPECT_TRUE(first.Whole());
  EXPECT_FALSE(second.Whole());
}

TEST(FontManagerRoomDeathTest, OneLayoutNeedingMoreThanTheWholeAtlasStopsNamingItsFontAndSize) {
  EXPECT_FATAL(
      {
        Layout text;
        text.Place(FontAt(250), kFixed);
        text.Place(FontAt(251), kFixed);
      },
      "Texture font atlas is full: one text needs more than the whole 2048 x 2048 atlas, font 'fonts/arial.ttf' at "
      "size '251.000000'",
      "Font::LoadGlyphs");
}

}  // namespace
}  // namespace moxtrell
