// Fonts and the font manager on a real TrueType file (DejaVu Sans as fonts/arial.ttf): start-up,
// glyph metrics and atlas placement, glyphs loaded on demand, missing glyphs, refused sizes and
// the fatal failures.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "unit/media/MediaTestSupport.h"
#include "core/GameDirectory.h"
#include "media/fonts/Font.h"
#include "media/fonts/FontAtlas.h"
#include "media/fonts/FontManager.h"

namespace moxtrell {
namespace {

// Uses MOXTRELL_SOURCE_DIR plus "/tests" when that variable is set. Otherwise it cuts the last
// three '/'-separated parts off this file's compiled path. If the path has no '/', rfind gives
// npos and substr keeps the whole string.
std::string TestsDirectory() {
  if (const char* source = std::getenv("MOXTRELL_SOURCE_DIR")) {
    return std::string(source) + "/tests";
  }
  const std::string file = __FILE__;  // tests/unit/media/FontTest.cpp
  std::string directory = file;
  for (int i = 0; i < 3; ++i) {
    directory = directory.substr(0, directory.rfind('/'));
  }
  return directory;
}

// What FontManager::Initialise did, seen once per process before any test changes the atlas.
struct StartUp {
  std::string output;
  int uploads = 0;
  size_t glyphs = 0;
};

const StartUp& InitialisedFontManager() {
  // A function-local static runs the lambda once per process, on the first call, so only the first
  // test to run sees the real start-up. GameDirectory::Set comes before Initialise so that the
  // relative font path resolves. CaptureStdout has to start before Initialise, or the start-up log
  // is lost.
  static const StartUp start_up = [] {
    FontManager* manager = FontManager::Instance();
    GameDirectory::Set(TestsDirectory());
    testing::internal::CaptureStdout();
    manager->Initialise();
    StartUp result;
    result.output = testing::internal::GetCapturedStdout();
    // The upload and glyph counts are read right after Initialise, because later tests attach
    // textures and load more glyphs.
    result.uploads = manager->atlas()->uploads();
    result.glyphs = manager->default_font()->glyph_count();
    return result;
  }();
  return start_up;
}

// The RGBA bytes of one atlas pixel.
std::vector<int> AtlasPixel(int x, int y) {
  const FontAtlas* atlas = FontManager::Instance()->atlas();
  // The atlas is row-major with four bytes per pixel. For a 2048 atlas, pixel (5, 1) starts at
  // byte (1 * 2048 + 5) * 4 = 8212.
  const uint8_t* p = &atlas->data()[(static_cast<size_t>(y) * atlas->size() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

const std::vector<int> kEmptyPixel = {0, 0, 0, 0};

TEST(FontManager, InitialiseLoadsTheDefaultFontAndLogs) {
  const StartUp& start_up = InitialisedFontManager();
  EXPECT_EQ(start_up.output,
            "$ Loading font 'fonts/arial.ttf' with size '16.000000'\n"
            "> Succesfully initialised the FreeType font manager\n");
  EXPECT_EQ(start_up.uploads, 1);
  // Start-up loads the fixed character set plus one background glyph. Any test that loads a glyph
  // first would change this count, which is why it comes from the cached StartUp.
  EXPECT_EQ(start_up.glyphs, 112u);  // the background glyph and 111 distinct code units

  FontManager* manager = FontManager::Instance();
  testing::internal::CaptureStdout();
  // The same path and size return the cached font and print nothing, unlike the first load.
  Font* again = manager->GetFont("fonts/arial.ttf", 16);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(again, manager->default_font());
  EXPECT_EQ(again->size(), 16.0f);
}

TEST(FontManager, BackgroundGlyphIsTheFirstRegionOfTheAtlas) {
  InitialisedFontManager();
  Glyph* background = FontManager::Instance()->default_font()->GetGlyph(Font::kBackgroundCode);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->charcode, 0xFFFF);
  // In a 2048 atlas, coordinates 1/2048 to 5/2048 mean pixels 1 to 4. The checks below find white
  // inside that square, an empty pixel 0 border before it and an empty pixel 5 after it.
  EXPECT_FLOAT_EQ(background->s0, 1 / 2048.0f);
  EXPECT_FLOAT_EQ(background->t0, 1 / 2048.0f);
  EXPECT_FLOAT_EQ(background->s1, 5 / 2048.0f);
  EXPECT_FLOAT_EQ(background->t1, 5 / 2048.0f);
  const std::vector<int> white = {255, 255, 255, 255};
  EXPECT_EQ(AtlasPixel(1, 1), white);
  EXPECT_EQ(AtlasPixel(4, 4), white);
  EXPECT_EQ(AtlasPixel(5, 1), kEmptyPixel);
  EXPECT_EQ(AtlasPixel(1, 5), kEmptyPixel);
  EXPECT_EQ(AtlasPixel(0, 0), kEmptyPixel);
}

TEST(Font, GlyphHasPlausibleMetricsAndPixels) {
  InitialisedFontManager();
  Font* font = FontManager::Instance()->default_font();
  EXPECT_GT(font->ascender(), 10.0f);
  EXPECT_LT(font->descender(), 0.0f);
  EXPECT_GE(font->height(), font->ascender() - font->descender());
  // The descender is negative, so the line gap is whatever height is left after ascender plus the
  // descender's depth.
  EXPECT_EQ(font->linegap(), font->height() - font->ascender() + font->descender());

  Glyph* a = font->GetGlyph(u'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->charcode, u'A');
  EXPECT_GE(a->width, 9);
  EXPECT_LE(a->width, 16);
  EXPECT_GE(a->height, 10);
  EXPECT_LE(a->height, 13);
  EXPECT_EQ(a->offset_y, a->height);  // A stands on the baseline
  EXPECT_GT(a->advance_x, 9.0f);
  EXPECT_LT(a->advance_x, 13.0f);
  // A whole-number advance here would mean the horizontal metrics had been rounded to pixels.
  EXPECT_NE(a->advance_x, std::floor(a->advance_x));  // horizontal advances keep sub-pixels
  EXPECT_EQ(a->advance_y, 0.0f);
  EXPECT_FLOAT_EQ(a->s1 - a->s0, a->width / 2048.0f);
  EXPECT_FLOAT_EQ(a->t1 - a->t0, a->height / 2048.0f);

  // Texture coordinates times the atlas size, rounded, give back the pixel corner of the glyph's
  // region.
  const int x0 = static_cast<int>(std::lround(a->s0 * 2048));
  const int y0 = static_cast<int>(std::lround(a->t0 * 2048));
  int covered = 0;
  for (int y = y0; y < y0 + a->height; ++y) {
    for (int x = x0; x < x0 + a->width; ++x) {
      const std::vector<int> pixel = AtlasPixel(x, y);
      // Every pixel inside the glyph's rectangle is opaque; the glyph's coverage shows only in the
      // colour bytes.
      ASSERT_EQ(pixel[3], 255);
      covered += pixel[0] + pixel[1] + pixel[2] > 0;
    }
  }
  // More than a quarter of the box must have some colour, which rules out a region that was
  // reserved but never filled.
  EXPECT_GT(covered, a->width * a->height / 4);
  // The spare column and row of the glyph's region stay empty.
  EXPECT_EQ(AtlasPixel(x0 + a->width, y0), kEmptyPixel);
  EXPECT_EQ(AtlasPixel(x0, y0 + a->height), kEmptyPixel);
}

// Counts the atlas uploads the graphics side would see.
class CountingTexture : public IFontAtlasTextureBase {
 public:
  // Only whole-image uploads are counted; the size and row pitch of the last one are kept for
  // checks.
  void Replace(const uint8_t*, int size, int row_pitch, int) override {
    ++replaced;
    last_size = size;
    last_row_pitch = row_pitch;
  }
  int replaced = 0;
  int last_size = 0;
  int last_row_pitch = 0;
};

TEST(Font, CharactersOutsideTheFixedSetLoadOnFirstUse) {
  InitialisedFontManager();
  FontAtlas* atlas = FontManager::Instance()->atlas();
  // Once a texture is attached, each glyph loaded later should cause exactly one Replace call.
  CountingTexture* texture = AllocatedMemory::Construct<CountingTexture>();
  atlas->set_texture(texture);
  Font* font = FontManager::Instance()->default_font();
  // A space, a sharp s and a euro sign, none of them among the characters loaded at start-up.
  for (const char16_t code : {u' ', u'\u00DF', u'\u20AC'}) {
    const size_t glyphs = font->glyph_count();
    const int replaced = texture->replaced;
    Glyph* glyph = font->GetGlyph(code);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->charcode, code);
    EXPECT_GT(glyph->advance_x, 2.0f);
    EXPECT_EQ(font->glyph_count(), glyphs + 1);
    EXPECT_EQ(texture->replaced, replaced + 1);
    EXPECT_EQ(texture->last_size, 2048);
    // The row pitch is 2048 pixels times 4 bytes, which is 8192.
    EXPECT_EQ(texture->last_row_pitch, 8192);
    EXPECT_EQ(font->GetGlyph(code), glyph);
    EXPECT_EQ(texture->replaced, replaced + 1);  // the second call uploads nothing
  }
}

TEST(Font, CodeUnitsWithoutAGlyphGetTheMissingGlyph) {
  InitialisedFontManager();
  Font* font = FontManager::Instance()->default_font();
  // CJK and kana are not in DejaVu Sans; 0 and lone surrogate halves have no glyph anywhere.
  const std::vector<char16_t> missing = {0x4E00, 0x3042, 0x0000, 0xD83D, 0xDE00};
  // The first missing code gives the font's fallback glyph, which has a real width. Every other
  // missing code below is compared against it.
  Glyph* first = font->GetGlyph(missing[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->width, 0);
  for (const char16_t code : missing) {
    Glyph* glyph = font->GetGlyph(code);
    ASSERT_NE(glyph, nullptr) << static_cast<int>(code);
    EXPECT_EQ(glyph->charcode, code);
    // Each missing code gets its own Glyph with its own charcode, but the shape metrics are the
    // same as the fallback's.
    EXPECT_EQ(glyph->width, first->width);
    EXPECT_EQ(glyph->height, first->height);
    EXPECT_EQ(glyph->advance_x, first->advance_x);
    // LoadGlyph on a code that is already loaded returns the same cached pointer.
    EXPECT_EQ(font->LoadGlyph(code), glyph);
  }
}

TEST(FontManager, EachPathAndSizeIsItsOwnFont) {
  InitialisedFontManager();
  FontManager* manager = FontManager::Instance();
  Font* regular = manager->default_font();
  testing::internal::CaptureStdout();
  // Sizes 16 and 16.5 are different fonts, and each new one logs its load once.
  Font* larger = manager->GetFont("fonts/arial.ttf", 16.5f);
  Font* bold = manager->GetFont("fonts/arialb.ttf", 16);
  Font* italic = manager->GetFont("fonts/ariali.ttf", 16);
  Font* bold_italic = manager->GetFont("fonts/arialz.ttf", 16);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "$ Loading font 'fonts/arial.ttf' with size '16.500000'\n"
            "$ Loading font 'fonts/arialb.ttf' with size '16.000000'\n"
            "$ Loading font 'fonts/ariali.ttf' with size '16.000000'\n"
            "$ Loading font 'fonts/arialz.ttf' with size '16.000000'\n");
  const std::vector<Font*> fonts = {regular, larger, bold, italic, bold_italic};
  for (size_t i = 0; i < fonts.size(); ++i) {
    for (size_t j = i + 1; j < fonts.size(); ++j) {
      EXPECT_NE(fonts[i], fonts[j]);
      // Distinct fonts place their 'A' at distinct atlas spots, so no two fonts share glyph
      // regions.
      EXPECT_NE(fonts[i]->GetGlyph(u'A')->s0, fonts[j]->GetGlyph(u'A')->s0);
    }
  }
  EXPECT_EQ(manager->GetFont("fonts/arial.ttf", 16.5f), larger);
  EXPECT_GT(bold->GetGlyph(u'A')->advance_x, regular->GetGlyph(u'A')->advance_x);
}

TEST(FontManager, UnusableSizesAreRefused) {
  InitialisedFontManager();
  FontManager* manager = FontManager::Instance();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // Refused: NaN, both infinities, negatives, and anything from 1024 up. The accepted cases below
  // show that 0 and 1023.5 pass.
  const std::vector<float> refused = {nan, infinity, -infinity, -1.0f, -0.5f, 1024.0f, 1e30f};
  for (const float size : refused) {
    EXPECT_FALSE(Font::IsUsableSize(size)) << size;
    testing::internal::CaptureStdout();
    Font* font = manager->GetFont("fonts/arial.ttf", size);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(font, manager->default_font()) << size;
    // std::to_string formats a float with six decimals, so -0.5 appears as "-0.500000". A refused
    // size falls back to the default font.
    EXPECT_EQ(output, "! Invalid font size '" + std::to_string(size) +
                          "' for font 'fonts/arial.ttf', using size '16.000000'\n");
  }
  for (const float size : {0.0f, 0.25f, 16.0f, 1023.5f}) {
    EXPECT_TRUE(Font::IsUsableSize(size)) << size;
  }
}

TEST(FontManagerDeathTest, FailuresToLoadAreFatal) {
  InitialisedFontManager();
  FontManager* manager = FontManager::Instance();
  // A file that does not exist and a file that is not a font both fail at face loading and stop
  // with the same message form.
  EXPECT_FATAL(manager->GetFont("fonts/missing.ttf", 16),
               "Failed loading face for font 'fonts/missing.ttf'", "Font::Load::fonts/missing.ttf");
  EXPECT_FATAL(manager->GetFont("fonts/LICENSE-DejaVu", 16),
               "Failed loading face for font 'fonts/LICENSE-DejaVu'",
               "Font::Load::fonts/LICENSE-DejaVu");
}

}  // namespace
}  // namespace moxtrell
