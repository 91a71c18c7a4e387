// The font manager: fonts by path and size, the shared atlas, the default font.
#include "media/FontManager.h"

#include "core/AllocatedMemory.h"
#include "core/Log.h"

namespace moxtrell {

namespace {

// Every font shares these code units from the start, so ordinary text needs no rasterising
// later. The underscore and U+00E4 come twice; the second finds its glyph already loaded.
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
  font->Load(path, size);
  font->LoadGlyphs(kFixedCharacters);
  fonts_[path].emplace(size, font);
  Log(LogSeverity::Info,
      "Loading font '" + path + "' with size '" + std::to_string(size) + "'");
  return font.get();
}

}  // namespace moxtrell
