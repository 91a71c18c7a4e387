// The text element's layout on a real font (DejaVu Sans as fonts/arial.ttf, its bold, italic
// and bold-italic faces as fonts/arial.ttfb, .ttfi and .ttfz): the glyph strip, styles and
// colours from markup, icons, metrics, the three alignments, texts without glyphs, refused
// sizes and alignments, the shadow's round trip, and the atlas uploaded once per layout.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/AllocatedMemory.h"
#include "d3d11/elements/D3D11Text.h"
#include "d3d11/resources/D3D11FontAtlasTexture.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11Texture.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/Texture2D.h"
#include "media/fonts/Font.h"
#include "media/fonts/FontManager.h"
#include "support/TestFonts.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

using namespace math;

// The font manager as start-up leaves it, its atlas on the GPU.
FontManager* Fonts() {
  static FontManager* manager = [] {
    FontManager* fonts = FontManager::Instance();
    moxtrell::testing::LinkTestFonts(GameDirectory());
    Logged([&] { fonts->Initialise(); });
    fonts->atlas()->set_texture(AllocatedMemory::Construct<D3D11FontAtlasTexture>());
    fonts->atlas()->Upload();
    return fonts;
  }();
  return manager;
}

Font* FontOf(const std::string& path, const float& size = 16.0f) {
  Font* font = nullptr;
  Logged([&] { font = Fonts()->GetFont(path, size); });
  return font;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { Fonts(); }

  // Lays the text out, giving what was logged.
  static std::string Set(D3D11Text& text, const std::string& string) {
    return Logged([&] { text.set_text(string); });
  }
};

// The corners of glyph quad q: its left, top, right and bottom.
struct Quad {
  float left, top, right, bottom;
};

Quad QuadOf(const D3D11Text& text, const size_t& q) {
  const std::vector<Vertex>& v = text.vertices();
  return {v[4 * q].position.x, v[4 * q].position.y, v[4 * q + 3].position.x, v[4 * q + 3].position.y};
}

// Whether quad q samples the glyph of that code in that font.
bool Samples(const D3D11Text& text, const size_t& q, Font* font, const char16_t& code) {
  const Glyph* glyph = font->GetGlyph(code);
  const Vertex& first = text.vertices()[4 * q];
  const Vertex& last = text.vertices()[4 * q + 3];
  return first.tex_coords.x == glyph->s0 && first.tex_coords.y == glyph->t0 && last.tex_coords.x == glyph->s1 &&
         last.tex_coords.y == glyph->t1;
}

TEST_F(TextTest, TwoGlyphsMakeOneStripOfTwoQuadsThatNamesNoCornerPastTheEnd) {
  D3D11Text text;
  Set(text, "Hi");
  Font* font = FontOf("fonts/arial.ttf");
  ASSERT_EQ(text.vertices().size(), 8u);
  // Each quad's four corners, joined by the pair (3, 4); nothing after the last quad.
  EXPECT_EQ(text.indices(), (std::vector<int>{0, 1, 2, 3, 3, 4, 4, 5, 6, 7}));
  const Glyph* h = font->GetGlyph(u'H');
  const Glyph* i = font->GetGlyph(u'i');
  const Quad first = QuadOf(text, 0);
  EXPECT_EQ(first.left, std::round(static_cast<float>(h->offset_x)));
  EXPECT_EQ(first.top, std::round(font->ascender() - static_cast<float>(h->offset_y)));
  EXPECT_EQ(first.right - first.left, static_cast<float>(h->width));
  EXPECT_EQ(first.bottom - first.top, static_cast<float>(h->height));
  EXPECT_EQ(QuadOf(text, 1).left, std::round(h->advance_x + static_cast<float>(i->offset_x)));
  for (size_t v = 0; v < 8; ++v) {
    EXPECT_EQ(text.vertices()[v].position.z, v < 4 ? 0.0f : -1.0f);
    EXPECT_EQ(text.vertices()[v].position.w, 1.0f);
  }
  EXPECT_TRUE(Samples(text, 0, font, u'H'));
  EXPECT_TRUE(Samples(text, 1, font, u'i'));
  ASSERT_NE(text.vertex_buffer(), nullptr);
  EXPECT_EQ(text.vertex_buffer()->topology(), 5);
  EXPECT_EQ(text.vertex_buffer()->indices(), text.indices());
  // The metrics reach from the pen's origin to the farthest corners.
  EXPECT_EQ(text.width(), QuadOf(text, 1).right);
  EXPECT_EQ(text.height(), std::max(first.bottom, QuadOf(text, 1).bottom));
}

TEST_F(TextTest, AStyleLastsOneRunAndNestedStylesDoNotAddUp) {
  Font* regular = FontOf("fonts/arial.ttf");
  Font* bold = FontOf("fonts/arial.ttfb");
  Font* italic = FontOf("fonts/arial.ttfi");
  Font* both = FontOf("fonts/arial.ttfz");
  Font* large = FontOf("fonts/arial.ttf", 24.0f);
  Font* large_bold = FontOf("fonts/arial.ttfb", 24.0f);
  Font* italic_face = FontOf("fonts/ariali.ttf");
  struct Case {
    const char* text;
    std::vector<Font*> fonts;  // the font of each glyph in turn
  };
  const Case cases[] = {
      {"[b]a[i]b[/i]c[/b]", {bold, italic, regular}},
      {"[b][i]x[/i][/b]", {both}},
      {"[i][b]x[/b][/i]", {both}},
      {"a[b]b[/b]c", {regular, bold, regular}},
      {"[size=24]ab[/size]c", {large, large, regular}},
      // Bold under a size markup is the bold file at that size; the text after the nested tag
      // loses the outer size too.
      {"[size=24][b]x[/b]y[/size]z", {large_bold, regular, regular}},
      // Font markup takes its own path as it stands.
      {"[font=fonts/ariali.ttf]x[/font]y", {italic_face, regular}},
      // Bold markup inside font markup takes the element's own font as its base.
      {"[font=fonts/ariali.ttf][b]x[/b][/font]", {bold}},
  };
  for (const Case& c : cases) {
    D3D11Text text;
    Set(text, c.text);
    ASSERT_EQ(text.vertices().size(), 4 * c.fonts.size()) << c.text;
    size_t q = 0;
    const std::u16string letters = [&] {
      std::u16string plain;
      bool in_tag = false;
      for (const char* p = c.text; *p != 0; ++p) {
        if (*p == '[') in_tag = true;
        else if (*p == ']') in_tag = false;
        else if (!in_tag) plain += static_cast<char16_t>(*p);
      }
      return plain;
    }();
    for (const char16_t code : letters) {
      EXPECT_TRUE(Samples(text, q, c.fonts[q], code)) << c.text << " glyph " << q;
      ++q;
    }
    // The element's own font and size are back once the text is laid out.
    EXPECT_EQ(text.font(), regular) << c.text;
    EXPECT_EQ(text.font_size(), 16.0f) << c.text;
  }
}

TEST_F(TextTest, ColourMarkupReachesItsRunOnly) {
  D3D11Text text;
  Set(text, "[colour=ff0000]red[/colour] plain");
  ASSERT_EQ(text.vertices().size(), 4u * 9u);
  for (size_t v = 0; v < text.vertices().size(); ++v) {
    const XMFLOAT4& colour = text.vertices()[v].colour;
    const bool red = v < 12;
    EXPECT_EQ(colour.x, 1.0f) << v;
    EXPECT_EQ(colour.y, red ? 0.0f : 1.0f) << v;
    EXPECT_EQ(colour.z, red ? 0.0f : 1.0f) << v;
    EXPECT_EQ(colour.w, 1.0f) << v;
  }
}

TEST_F(TextTest, AnIconStandsOnThePenWithTwiceTheHeightOfA) {
  std::string log;
  LoadContentFile<D3D11Texture>(ContentTypes::Texture, "icon.tga", TgaImage(2, 2, {0, 255, 0}), &log);
  Font* font = FontOf("fonts/arial.ttf");
  const Glyph* a = font->GetGlyph(u'A');
  const Glyph* b = font->GetGlyph(u'B');
  D3D11Text text;
  text.SetSpacing(2.0f, 5.0f);
  Set(text, "A[icon=icon.tga]B");
  ASSERT_EQ(text.icons().size(), 1u);
  const TextIcon& icon = text.icons()[0];
  EXPECT_EQ(icon.x, a->advance_x + 2.0f);
  EXPECT_EQ(icon.y, std::round(static_cast<float>(a->offset_y) - font->ascender()));
  EXPECT_EQ(icon.size, static_cast<float>(a->height));
  EXPECT_EQ(icon.line, 0);
  EXPECT_NE(icon.texture.empty(), true);
  ASSERT_FALSE(icon.buffer.empty());
  EXPECT_EQ(icon.buffer->indices(), (std::vector<int>{0, 1, 2, 3, 2, 1}));
  const float s = 2.0f * icon.size;
  const std::vector<Vertex>& v = icon.vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].position.x, icon.x);
  EXPECT_EQ(v[0].position.y, icon.y);
  EXPECT_EQ(v[3].position.x, icon.x + s);
  EXPECT_EQ(v[3].position.y, icon.y + s);
  EXPECT_EQ(v[3].tex_coords.x, 1.0f);
  EXPECT_EQ(v[3].tex_coords.y, 1.0f);
  // B starts the height of A plus the spacing after the icon's left edge, over its right half.
  EXPECT_EQ(QuadOf(text, 1).left, std::round(icon.x + icon.size + 2.0f + static_cast<float>(b->offset_x)));
  EXPECT_EQ(text.width(), std::max(QuadOf(text, 1).right, icon.x + s));
  EXPECT_EQ(text.spacing_y(), 5.0f);
}

TEST_F(TextTest, RightAndCenterMoveEachLineAndThenTheBlock) {
  D3D11Text left;
  Set(left, "ab\nc");
  const float w = left.width();
  const Quad b = QuadOf(left, 1);
  const Quad c = QuadOf(left, 2);
  EXPECT_GT(c.top, b.top);  // c is on the line below

  D3D11Text right;
  right.SetAlignment(static_cast<int>(TextAlignment::Right));
  Set(right, "ab\nc");
  EXPECT_EQ(right.width(), w);
  // The wider line ends at x = 0, the other one up to the truncation of its shift.
  const float wide_end = std::max(QuadOf(right, 1).right, QuadOf(right, 2).right);
  EXPECT_EQ(wide_end, 0.0f);
  for (const size_t q : {1u, 2u}) {
    EXPECT_LE(QuadOf(right, q).right, 0.0f);
    EXPECT_GT(QuadOf(right, q).right, -1.0f);
  }
  const Quad a = QuadOf(left, 0);
  EXPECT_EQ(QuadOf(right, 0).left, a.left + std::trunc(w - b.right) - w);
  EXPECT_EQ(QuadOf(right, 2).left, c.left + std::trunc(w - c.right) - w);

  D3D11Text centred;
  centred.SetAlignment(static_cast<int>(TextAlignment::Center));
  Set(centred, "ab\nc");
  EXPECT_EQ(QuadOf(centred, 0).left, a.left + static_cast<float>(static_cast<int>(w - b.right) / 2) - w * 0.5f);
  EXPECT_EQ(QuadOf(centred, 2).left, c.left + static_cast<float>(static_cast<int>(w - c.right) / 2) - w * 0.5f);
}

TEST_F(TextTest, LinesWithoutGlyphsAndTextsOfOneCodeUnitAreAlignedToo) {
  // A first empty line has no glyph to take its edge from; the line after it still ends at 0.
  D3D11Text empty_first;
  empty_first.SetAlignment(static_cast<int>(TextAlignment::Right));
  Set(empty_first, "\nab");
  ASSERT_EQ(empty_first.vertices().size(), 8u);
  EXPECT_EQ(QuadOf(empty_first, 1).right, 0.0f);
  EXPECT_GT(QuadOf(empty_first, 0).top, 0.0f);

  // One glyph on its own is moved like any line.
  D3D11Text one;
  one.SetAlignment(static_cast<int>(TextAlignment::Right));
  Set(one, "x");
  EXPECT_EQ(QuadOf(one, 0).right, 0.0f);

  // An icon alone on the second line ends at the right edge like the line above it.
  std::string log;
  LoadContentFile<D3D11Texture>(ContentTypes::Texture, "icon.tga", TgaImage(2, 2, {0, 255, 0}), &log);
  D3D11Text icon_line;
  icon_line.SetAlignment(static_cast<int>(TextAlignment::Right));
  Set(icon_line, "abcdefgh\n[icon=icon.tga]");
  ASSERT_EQ(icon_line.icons().size(), 1u);
  const TextIcon& icon = icon_line.icons()[0];
  EXPECT_EQ(icon.line, 1);
  EXPECT_LE(icon.vertices[3].position.x, 0.0f);
  EXPECT_GT(icon.vertices[3].position.x, -1.0f);
  EXPECT_EQ(QuadOf(icon_line, 7).right, 0.0f);
}

TEST_F(TextTest, TextsWithoutGlyphsDrawNothingAndMeasureOnlyTheirIcons) {
  std::string log;
  LoadContentFile<D3D11Texture>(ContentTypes::Texture, "icon.tga", TgaImage(2, 2, {0, 255, 0}), &log);
  D3D11Text before;
  EXPECT_EQ(before.width(), 0.0f);
  EXPECT_EQ(before.height(), 0.0f);
  EXPECT_EQ(before.vertex_buffer(), nullptr);

  for (const char* string : {"\n", "\n\n\n", "[b][/b]", "[icon=icon.tga]"}) {
    for (const int alignment : {0, 1, 2}) {
      D3D11Text text;
      text.SetAlignment(alignment);
      for (const std::string& line : LogLines(Set(text, string))) {
        EXPECT_NE(line[0], '!') << string << ": " << line;  // no error, nothing fatal
      }
      EXPECT_TRUE(text.vertices().empty()) << string;
      EXPECT_EQ(text.vertex_buffer(), nullptr) << string;
      if (text.icons().empty()) {
        EXPECT_EQ(text.width(), 0.0f) << string;
        EXPECT_EQ(text.height(), 0.0f) << string;
      } else {
        const TextIcon& icon = text.icons()[0];
        EXPECT_EQ(text.width(), icon.x + 2.0f * icon.size) << string;
        EXPECT_FALSE(icon.buffer.empty()) << string;
      }
    }
  }

  // A zero code unit has no glyph: it is passed over, also by the alignment's count.
  D3D11Text zero;
  zero.SetAlignment(static_cast<int>(TextAlignment::Right));
  Set(zero, std::string("a\0b", 3));
  ASSERT_EQ(zero.vertices().size(), 8u);
  EXPECT_EQ(QuadOf(zero, 1).right, 0.0f);

  // An empty text draws nothing and keeps the metrics of the one before.
  D3D11Text text;
  Set(text, "Hi");
  const float w = text.width();
  const float h = text.height();
  Set(text, "");
  EXPECT_EQ(text.vertex_buffer(), nullptr);
  EXPECT_TRUE(text.vertices().empty());
  EXPECT_EQ(text.text(), "");
  EXPECT_EQ(text.width(), w);
  EXPECT_EQ(text.height(), h);
}

TEST_F(TextTest, SizesAndAlignmentsOutsideTheirRangesAreRefused) {
  D3D11Text text;
  Set(text, "ab");
  const std::vector<Vertex> laid_out = text.vertices();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  for (const float size : {nan, infinity, -infinity, 0.0f, -4.0f, D3D11Text::kLargestSize + 1.0f, 5000.0f}) {
    EXPECT_FALSE(text.SetFontSize(size)) << size;
    EXPECT_EQ(text.font_size(), 16.0f) << size;
  }
  EXPECT_TRUE(text.SetFontSize(40.0f));
  EXPECT_TRUE(text.SetFontSize(16.0f));
  for (const int alignment : {-1, 3, 1000}) {
    EXPECT_FALSE(text.SetAlignment(alignment)) << alignment;
    EXPECT_EQ(text.alignment(), 0);
  }
  ASSERT_EQ(text.vertices().size(), laid_out.size());
  EXPECT_EQ(text.vertices()[4].position.x, laid_out[4].position.x);

  // In markup, the run keeps the size in effect.
  D3D11Text markup;
  const std::vector<std::string> logged = LogLines(Set(markup, "[size=0]ab[/size]"));
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged[0],
            "! Invalid font size '0.000000' in the markup of the text '[size=0]ab[/size]', the text keeps the size "
            "'16.000000'");
  ASSERT_EQ(markup.vertices().size(), laid_out.size());
  EXPECT_EQ(markup.vertices()[4].position.x, laid_out[4].position.x);
  EXPECT_EQ(Set(markup, "[size=abc]x[/size]").rfind("! Invalid font size '0.000000' in the markup", 0), 0u);
  EXPECT_EQ(Set(markup, "[size=1e9]x[/size]").rfind("! Invalid font size '1000000000.000000' in the markup", 0), 0u);
}

TEST_F(TextTest, TheShadowComesBackExactlyToTheTextsOwnPlaceAndColours) {
  D3D11Text text;
  D3D11Text child;
  child.SetParent(&text);
  text.translation() = XMFLOAT4(100.3f, 7.1f, 0.25f, 1.0f);
  text.SetBlend(0.5f, 0.6f, 0.7f);
  text.SetAlpha(0.8f);
  text.SetShadowOffset(2.7f, 3.3f);
  text.SetShadowColour(0.1f, 0.2f, 0.3f, 0.5f);
  EXPECT_TRUE(text.has_shadow());
  for (int frame = 0; frame < 1000; ++frame) {
    const XMFLOAT3 blend = text.blend();
    const float alpha = text.alpha();
    text.ApplyShadow();
    if (frame == 0) {
      EXPECT_FLOAT_EQ(text.translation().x, 103.0f);
      EXPECT_FLOAT_EQ(text.translation().y, 10.4f);
      EXPECT_EQ(child.blend().x, 0.1f);
      EXPECT_FLOAT_EQ(child.alpha(), 0.4f);
    }
    text.RestoreShadow(blend, alpha);
  }
  EXPECT_EQ(text.translation().x, 100.3f);
  EXPECT_EQ(text.translation().y, 7.1f);
  EXPECT_EQ(text.translation().z, 0.25f);
  EXPECT_EQ(text.blend().z, 0.7f);
  EXPECT_EQ(child.blend().z, 0.7f);
  EXPECT_EQ(child.alpha(), 0.8f);
  text.ClearShadow();
  EXPECT_FALSE(text.has_shadow());
  EXPECT_EQ(text.shadow_colour().w, 1.0f);
  EXPECT_EQ(text.shadow_offset().x, 0.0f);
}

TEST_F(TextTest, ALayoutOfNewGlyphsUploadsTheAtlasOnceAndTheTextureMatchesIt) {
  FontAtlas* atlas = Fonts()->atlas();
  const int uploads = atlas->uploads();
  D3D11Text text;
  // None of these is in the fixed characters.
  Set(text, "\xC3\x9F \xE2\x82\xAC \xC2\xA9 \xC2\xAE \xC2\xA5 \xC3\x86 \xC3\x98");
  EXPECT_EQ(atlas->uploads(), uploads + 1);
  Set(text, "\xC3\x9F \xE2\x82\xAC");
  EXPECT_EQ(atlas->uploads(), uploads + 1);  // nothing new: nothing to upload

  // The texture is made when first asked for, from the image with every upload so far; later
  // uploads go into the texture that is made.
  auto* texture = dynamic_cast<D3D11FontAtlasTexture*>(atlas->texture());
  ASSERT_NE(texture, nullptr);
  for (const char* more : {"[size=96]W[/size]", "\xC3\xB8 \xC3\xA6 \xC2\xB5"}) {
    Set(text, more);
    const std::vector<std::uint8_t> texels = ReadTexels(texture->texture()->texture()->texture(), 0);
    ASSERT_EQ(texels.size(), atlas->data().size());
    EXPECT_TRUE(std::equal(texels.begin(), texels.end(), atlas->data().begin())) << more;
  }
}

}  // namespace
}  // namespace moxtrell::test
