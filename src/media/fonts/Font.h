// A TrueType face at one pixel size, rasterised with FreeType into LCD (sub-pixel) glyphs whose
// pixels go into the shared font atlas.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "core/SharedPtr.h"
#include "media/fonts/FontAtlas.h"
#include "media/fonts/Glyph.h"

namespace moxtrell {

class Font;

// A glyph that stays in the atlas while it is packed anew, and the block it takes there: its
// pixels with the spare column and row beside them.
struct KeptGlyph {
  Font* font;
  Glyph* glyph;
  FontAtlasRegion block;
};

class Font {
 public:
  // The background glyph's code: a small opaque white block that untextured quads sample.
  static constexpr uint16_t kBackgroundCode = 0xFFFF;
  // FreeType keeps pixels per em in 16 bits, and the horizontal resolution is 64 times the
  // vertical one, so a size of 1024 or more cannot be set.
  static constexpr float kSizeLimit = 1024.0f;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Sizes a font can be made at: finite, not negative and below kSizeLimit.
  static bool IsUsableSize(float size);

  // Opens the face under the game directory and sets it up; returns the background
  // glyph. Every failure is a fatal assertion.
  Glyph* Load(const std::string& path, const float& size);
  // Loads every code unit of codes that the font does not hold yet, then uploads the atlas.
  // Returns 0 (every failure is fatal). A full atlas makes room (FontManager::MakeRoom); only
  // a glyph that does not fit beside the glyphs of the layout being made is fatal.
  int LoadGlyphs(const std::u16string& codes);
  // LoadGlyphs for glyphs no text asked for yet: when the atlas is full even after dropping
  // the glyphs no text uses, the rest is left to load when a text needs it.
  void Preload(const std::u16string& codes);
  // The background glyph for kBackgroundCode (made on first use), otherwise LoadGlyphs with
  // the one code unit and its glyph.
  Glyph* LoadGlyph(uint16_t code);
  // The glyph of a code unit, rasterised on first use. Never null: a code unit the face has no
  // glyph for gets the face's missing glyph under its own code.
  Glyph* GetGlyph(uint16_t code);

  // The glyph of a code unit when the font holds it, else null; loads nothing.
  Glyph* Find(uint16_t code) const;

  // While the atlas is packed anew: the glyphs that stay (every one when keep_all is set, else
  // those marked) join kept, the others are forgotten.
  void KeepGlyphs(const std::unordered_set<const Glyph*>& marked, bool keep_all, std::vector<KeptGlyph>& kept);
  // The glyph's block was packed at its new place, or did not fit (the glyph is forgotten and
  // loads again when a text asks for it).
  void MoveGlyph(Glyph* glyph, const FontAtlasRegion& block);

  const std::string& path() const { return path_; }
  const float& size() const { return size_; }
  const float& height() const { return height_; }
  const float& linegap() const { return linegap_; }
  const float& ascender() const { return ascender_; }
  const float& descender() const { return descender_; }
  size_t glyph_count() const { return glyphs_.size(); }

 private:
  int LoadGlyphs(const std::u16string& codes, bool preload);
  // A region for a glyph when the atlas had none: after making room, or the failed region for
  // a preload that found no room (room_made: it already made room once). Fatal otherwise.
  FontAtlasRegion MakeRoomFor(const int& width, const int& height, bool preload, bool& room_made,
                              const char* context);
  // Where a glyph's texture coordinates say its pixels are.
  FontAtlasRegion BlockOf(const Glyph& glyph, float atlas_size) const;

  std::map<uint16_t, SharedPtr<Glyph>> glyphs_;
  std::string path_;
  FT_Library library_ = nullptr;
  // The font file's bytes, which the face reads from for as long as it lives: FreeType given a
  // path would map the file, and a file saved over while the game runs would change under it.
  std::vector<std::uint8_t> file_;
  FT_Face face_ = nullptr;
  float size_ = 0.0f;
  FT_Byte lcd_weights_[5] = {16, 64, 112, 64, 16};
  float height_ = 0.0f;
  float linegap_ = 0.0f;
  float ascender_ = 0.0f;
  float descender_ = 0.0f;
};

}  // namespace moxtrell
