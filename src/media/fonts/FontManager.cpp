// The font manager: fonts by path and size, the shared atlas, the default font.
#include "media/fonts/FontManager.h"

#include <iterator>
#include <vector>

#include "core/AllocatedMemory.h"
#include "core/Log.h"

namespace moxtrell {

namespace {

// Every font shares these code units from the start, so ordinary text needs no rasterising
// later. The underscore and U+00E4 come twice; the second finds its glyph already loaded.
// Fonts made between two looks for unused ones: a size that changes every frame keeps about
// this many faces alive, a game whose sizes stay put never pays for a look.
constexpr int kFontsBeforeRelease = 16;

const std::u16string kFixedCharacters =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    u".,-=+\\/()*&^@#!_><?%~:;\"'_"
    u"\u00E1\u00E0\u00E8\u00E9\u0060\u00EB\u00E4\u00FC\u00F9\u00FA\u00E4\u00EF\u00EC"
    u"\u00ED\u00EE\u00E2\u00EA\u00FB\u00E3\u00F1\u00F6\u00F3\u00F2\u00F4\u00F5";

}  // namespace

FontManager* FontManager::Instance() {
  static SharedPtr<FontManager> instance(AllocatedMemory::Construct<FontManager>());
  return instance.get();
}

void FontManager::Initialise() {
  atlas_ = SharedPtr<FontAtlas>(AllocatedMemory::Construct<FontAtlas>(kAtlasSize, kAtlasDepth));
  default_font_ = GetFont(kDefaultFontPath, kDefaultFontSize);
  Log(LogSeverity::Success, "Succesfully initialised the FreeType font manager");
}

Font* FontManager::GetFont(const std::string& path, const float& size) {
  // A NaN would break the ordering of the size map and an infinite or huge size would
  // overflow FreeType's 26.6 numbers, so such sizes never reach the cache.
  if (!Font::IsUsableSize(size)) {
    Log(LogSeverity::Error, "Invalid font size '" + std::to_string(size) + "' for font '" + path +
                                "', using size '" + std::to_string(kDefaultFontSize) + "'");
    return GetFont(path, kDefaultFontSize);
  }
  auto by_path = fonts_.find(path);
  if (by_path != fonts_.end()) {
    auto by_size = by_path->second.find(size);
    if (by_size != by_path->second.end()) {
      return by_size->second.get();
    }
  }
  SharedPtr<Font> font(AllocatedMemory::Construct<Font>());
  // Listed before its glyphs load: room made meanwhile must move them too.
  fonts_[path].emplace(size, font);
  if (++fonts_made_ >= kFontsBeforeRelease) {
    fonts_may_go_ = true;
  }
  try {
    font->Load(path, size);
    font->Preload(kFixedCharacters);
  } catch (const ScriptCallAssertion&) {
    // A file that cannot be loaded, while the game is edited live: no half-made font may stay
    // listed, and a later request tries the file again.
    auto& sizes = fonts_[path];
    sizes.erase(size);
    if (sizes.empty()) {
      fonts_.erase(path);
    }
    throw;
  }
  Log(LogSeverity::Info,
      "Loading font '" + path + "' with size '" + std::to_string(size) + "'");
  return font.get();
}

void GlyphMarks::MarkGlyph(const Font* font, uint16_t code) {
  fonts.insert(font);
  if (const Glyph* glyph = font->Find(code)) {
    glyphs.insert(glyph);
  }
}

void FontManager::RemoveGlyphUser(IGlyphUser* user) {
  users_.erase(user);
  if (layout_ == user) {
    layout_ = nullptr;
  }
}

IGlyphUser* FontManager::BeginLayout(IGlyphUser* user) {
  IGlyphUser* previous = layout_;
  layout_ = user;
  return previous;
}

void FontManager::MakeRoom(const RoomFrom& from, const Font* preloading) {
  GlyphMarks marks;
  if (from == RoomFrom::UnusedGlyphs) {
    for (const IGlyphUser* user : users_) {
      user->MarkGlyphs(marks);
    }
  } else if (layout_ != nullptr) {
    layout_->MarkGlyphs(marks);
  }
  std::vector<KeptGlyph> kept;
  for (auto& by_path : fonts_) {
    for (auto& by_size : by_path.second) {
      Font* font = by_size.second.get();
      font->KeepGlyphs(marks.glyphs, from == RoomFrom::UnusedGlyphs && font == preloading, kept);
    }
  }
  std::vector<FontAtlasRegion> blocks;
  blocks.reserve(kept.size());
  for (const KeptGlyph& glyph : kept) {
    blocks.push_back(glyph.block);
  }
  atlas_->Repack(blocks);
  for (size_t i = 0; i < kept.size(); ++i) {
    kept[i].font->MoveGlyph(kept[i].glyph, blocks[i]);
  }
  fonts_may_go_ = true;
  if (!warned_full_) {
    warned_full_ = true;
    Log(LogSeverity::Warning,
        "The font atlas is full: the glyphs no text uses make room, and texts lay out again the glyphs that "
        "moved (every font size has glyphs of its own)");
  }
}

void FontManager::ReleaseUnusedFonts() {
  if (!fonts_may_go_ || layout_ != nullptr) {
    return;
  }
  fonts_may_go_ = false;
  fonts_made_ = 0;
  GlyphMarks marks;
  for (const IGlyphUser* user : users_) {
    user->MarkGlyphs(marks);
  }
  for (auto by_path = fonts_.begin(); by_path != fonts_.end();) {
    auto& sizes = by_path->second;
    for (auto by_size = sizes.begin(); by_size != sizes.end();) {
      const Font* font = by_size->second.get();
      if (font == default_font_ || marks.fonts.count(font) != 0) {
        ++by_size;
      } else {
        by_size = sizes.erase(by_size);
      }
    }
    by_path = sizes.empty() ? fonts_.erase(by_path) : std::next(by_path);
  }
}

size_t FontManager::font_count() const {
  size_t count = 0;
  for (const auto& by_path : fonts_) {
    count += by_path.second.size();
  }
  return count;
}

}  // namespace moxtrell
