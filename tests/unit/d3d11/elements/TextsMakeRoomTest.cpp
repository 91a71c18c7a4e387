// Texts in a full font atlas: a text whose glyphs moved while another made room is laid out
// again before its next draw and finds them in the GPU texture; 256 and then 255 goes on; two
// texts that each need more than half the atlas take turns at their draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/AllocatedMemory.h"
#include "d3d11/elements/D3D11Text.h"
#include "d3d11/resources/D3D11FontAtlasTexture.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/Texture2D.h"
#include "media/fonts/Font.h"
#include "media/fonts/FontManager.h"
#include "platform/TextConversion.h"
#include "support/TestFonts.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

// The font manager as start-up leaves it, its atlas on the GPU (started here unless another
// test did).
FontManager* Fonts() {
  FontManager* fonts = FontManager::Instance();
  if (fonts->default_font() == nullptr) {
    moxtrell::testing::LinkTestFonts(GameDirectory());
    Logged([&] { fonts->Initialise(); });
    fonts->atlas()->set_texture(AllocatedMemory::Construct<D3D11FontAtlasTexture>());
    fonts->atlas()->Upload();
  }
  return fonts;
}

// Whether every glyph quad of the text, drawn as it is now, samples its own glyph where the atlas
// holds it: the plain text's code units in order, all in one font.
bool SamplesItsGlyphs(D3D11Text& text, Font* font, const std::u16string& plain) {
  D3D11VertexBuffer* buffer = text.vertex_buffer();
  if (buffer == nullptr) {
    return false;
  }
  const std::vector<Vertex>& v = buffer->vertices();
  size_t q = 0;
  for (const char16_t code : plain) {
    const Glyph* glyph = font->Find(code);
    if (glyph == nullptr || v.size() < 4 * q + 4) {
      return false;
    }
    const Vertex& first = v[4 * q];
    const Vertex& last = v[4 * q + 3];
    if (first.tex_coords.x != glyph->s0 || first.tex_coords.y != glyph->t0 || last.tex_coords.x != glyph->s1 ||
        last.tex_coords.y != glyph->t1) {
      return false;
    }
    ++q;
  }
  return v.size() == 4 * q;
}

bool TextureMatchesTheAtlas() {
  FontAtlas* atlas = Fonts()->atlas();
  auto* texture = dynamic_cast<D3D11FontAtlasTexture*>(atlas->texture());
  const std::vector<std::uint8_t> texels = ReadTexels(texture->texture()->texture()->texture(), 0);
  return std::equal(texels.begin(), texels.end(), atlas->data().begin(), atlas->data().end());
}

class TextsMakeRoomTest : public ::testing::Test {
 protected:
  void SetUp() override { Fonts(); }
};

// Every fixed character of the font manager: at 250 their glyphs take more than half the atlas.
const std::string kFixed =
    Utf16ToUtf8(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,-=+\\/()*&^@#!_><?%~:;\"'"
                u"\u00E1\u00E0\u00E8\u00E9\u0060\u00EB\u00E4\u00FC\u00F9\u00FA\u00EF\u00EC\u00ED\u00EE\u00E2\u00EA"
                u"\u00FB\u00E3\u00F1\u00F6\u00F3\u00F2\u00F4\u00F5");

TEST_F(TextsMakeRoomTest, ATextWhoseGlyphsMovedIsLaidOutAgainBeforeItsNextDraw) {
  FontAtlas* atlas = Fonts()->atlas();
  D3D11Text label;
  Logged([&] {
    label.SetFontSize(32);
    label.set_text("Moxtrell");
  });
  Font* font = label.font();
  ASSERT_TRUE(SamplesItsGlyphs(label, font, u"Moxtrell"));

  // Another text changes its size every frame until the atlas has made room twice.
  D3D11Text wobble;
  const int generation = atlas->generation();
  const std::string log = Logged([&] {
    wobble.set_text("wobble");
    for (int frame = 0; frame < 1000 && atlas->generation() < generation + 2; ++frame) {
      wobble.SetFontSize(16.0f + 8.0f * std::sin(frame * 0.05f));
      wobble.vertex_buffer();
      Fonts()->ReleaseUnusedFonts();
    }
  });
  ASSERT_GE(atlas->generation(), generation + 2);
  EXPECT_EQ(log.find("!"), std::string::npos) << log.substr(0, 2000);

  EXPECT_EQ(label.font(), font);
  EXPECT_TRUE(SamplesItsGlyphs(label, font, u"Moxtrell"));
  EXPECT_TRUE(SamplesItsGlyphs(wobble, wobble.font(), u"wobble"));
  EXPECT_TRUE(TextureMatchesTheAtlas());
}

TEST_F(TextsMakeRoomTest, ASizeOf256ThenOf255GoesOn) {
  D3D11Text text;
  Logged([&] {
    text.set_text("Mx");
    EXPECT_TRUE(text.SetFontSize(256));
    EXPECT_TRUE(text.SetFontSize(255));
  });
  EXPECT_EQ(text.font_size(), 255.0f);
  EXPECT_EQ(text.font()->size(), 255.0f);
  EXPECT_TRUE(SamplesItsGlyphs(text, text.font(), u"Mx"));
  EXPECT_TRUE(TextureMatchesTheAtlas());
}

TEST_F(TextsMakeRoomTest, TwoTextsOfMoreThanHalfTheAtlasEachTakeTurnsAtTheirDraws) {
  D3D11Text first;
  D3D11Text second;
  Logged([&] {
    first.set_text("[size=250]" + kFixed + "[/size]");
    second.set_text("[size=251]" + kFixed + "[/size]");
  });
  Font* first_font = Fonts()->GetFont("fonts/arial.ttf", 250);
  Font* second_font = Fonts()->GetFont("fonts/arial.ttf", 251);
  const std::u16string plain = Utf8ToUtf16(kFixed);
  // Each draw lays its text out again in the glyphs the other dropped.
  for (int turn = 0; turn < 2; ++turn) {
    EXPECT_TRUE(SamplesItsGlyphs(first, first_font, plain)) << turn;
    EXPECT_TRUE(SamplesItsGlyphs(second, second_font, plain)) << turn;
  }
  EXPECT_TRUE(TextureMatchesTheAtlas());
}

}  // namespace
}  // namespace moxtrell::test
