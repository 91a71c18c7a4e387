// The engine-wide cache of fonts by file path and size; owns the one font atlas and the default
// font.
#pragma once

#include <map>
#include <string>
#include <unordered_set>

#include "core/SharedPtr.h"
#include "media/fonts/Font.h"
#include "media/fonts/FontAtlas.h"

namespace moxtrell {

// The fonts and glyphs that layouts use, gathered when the atlas has to make room.
struct GlyphMarks {
  std::unordered_set<const Font*> fonts;
  std::unordered_set<const Glyph*> glyphs;

  void MarkFont(const Font* font) { fonts.insert(font); }
  // The font, and its glyph of that code unit while the font holds one.
  void MarkGlyph(const Font* font, uint16_t code);
};

// Whatever lays out glyphs (a text element) while it lives: it names the fonts and glyphs its
// layout uses, so that a full atlas makes room from the others.
class IGlyphUser {
 public:
  virtual void MarkGlyphs(GlyphMarks& marks) const = 0;

 protected:
  ~IGlyphUser() = default;
};

class FontManager {
 public:
  static constexpr const char* kDefaultFontPath = "fonts/arial.ttf";
  static constexpr float kDefaultFontSize = 16.0f;
  static constexpr int kAtlasSize = 2048;
  static constexpr uint8_t kAtlasDepth = 3;

  static FontManager* Instance();

  // Once, from start-up: makes the atlas and loads the default font. A missing default font
  // file is a fatal assertion.
  void Initialise();
  // The font of that file (relative to the game directory) at exactly that size, loaded on first
  // request; a file that cannot be loaded is a fatal assertion. A size Font::IsUsableSize
  // refuses is logged as an error and the file's font at the default size is returned.
  Font* GetFont(const std::string& path, const float& size);

  // Users register for as long as they live.
  void AddGlyphUser(IGlyphUser* user) { users_.insert(user); }
  void RemoveGlyphUser(IGlyphUser* user);
  // The user whose layout is being made from now on (null: none); returns the one before.
  IGlyphUser* BeginLayout(IGlyphUser* user);

  enum class RoomFrom {
    // Glyphs that no user's layout has (the font being preloaded keeps all of its own).
    UnusedGlyphs,
    // Every glyph but those of the layout being made: the other users lay out again.
    OtherLayouts,
  };
  // Packs the atlas anew with only the glyphs that stay; the others are forgotten and load
  // again when asked for. Warns the first time.
  void MakeRoom(const RoomFrom& from, const Font* preloading);
  // Between frames, once the atlas has made room or a few fonts were made since the last
  // time: the fonts no user has (but the default font) are released; a size asked for again
  // is a new font. Each font keeps a FreeType face of its own, some 400 KiB.
  void ReleaseUnusedFonts();
  size_t font_count() const;

  // A fatal assertion before Initialise.
  FontAtlas* atlas() const { return atlas_.get(); }
  Font* default_font() const { return default_font_; }

 private:
  friend class AllocatedMemory;
  FontManager() = default;

  // Declared before the atlas, so destruction releases the atlas first and then the fonts.
  std::map<std::string, std::map<float, SharedPtr<Font>>> fonts_;
  Font* default_font_ = nullptr;
  SharedPtr<FontAtlas> atlas_;
  std::unordered_set<IGlyphUser*> users_;
  IGlyphUser* layout_ = nullptr;
  bool warned_full_ = false;
  bool fonts_may_go_ = false;
  int fonts_made_ = 0;
};

// The layout of one user, for as long as it lives.
class GlyphLayoutScope {
 public:
  explicit GlyphLayoutScope(IGlyphUser* user) : previous_(FontManager::Instance()->BeginLayout(user)) {}
  ~GlyphLayoutScope() { FontManager::Instance()->BeginLayout(previous_); }
  GlyphLayoutScope(const GlyphLayoutScope&) = delete;
  GlyphLayoutScope& operator=(const GlyphLayoutScope&) = delete;

 private:
  IGlyphUser* previous_;
};

}  // namespace moxtrell
