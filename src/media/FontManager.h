// The engine-wide cache of fonts by file path and size; owns the one font atlas and the default
// font.
#pragma once

#include <map>
#include <string>

#include "core/SharedPtr.h"
#include "media/Font.h"
#include "media/FontAtlas.h"

namespace moxtrell {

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
  // The font of that file (relative to directory()) at exactly that size, loaded on first
  // request; a file that cannot be loaded is a fatal assertion. A size Font::IsUsableSize
  // refuses is logged as an error and the file's font at the default size is returned.
  Font* GetFont(const std::string& path, const float& size);

  // A fatal assertion before Initialise.
  FontAtlas* atlas() const { return atlas_.get(); }
  Font* default_font() const { return default_font_; }

  // The game directory that font paths are relative to; start-up sets it before Initialise.
  void set_directory(const std::string& directory) { directory_ = directory; }
  const std::string& directory() const { return directory_; }

 private:
  friend class AllocatedMemory;
  FontManager() = default;

  // Declared before the atlas, so destruction releases the atlas first and then the fonts.
  std::map<std::string, std::map<float, SharedPtr<Font>>> fonts_;
  Font* default_font_ = nullptr;
  SharedPtr<FontAtlas> atlas_;
  std::string directory_ = ".";
};

}  // namespace moxtrell
