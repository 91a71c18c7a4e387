// Fonts: FreeType faces rasterised glyph by glyph into the font atlas.
#include "media/fonts/Font.h"

#include <cmath>
#include <string>
#include <vector>

#include FT_BITMAP_H
#include FT_LCD_FILTER_H

#include "core/AllocatedMemory.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "files/RegularFile.h"
#include "media/fonts/FontAtlas.h"
#include "media/fonts/FontManager.h"

namespace moxtrell {

namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LCD;

// The background block: 4 by 4 white pixels, three bytes a pixel.
constexpr int kBackgroundSide = 4;
constexpr int kBackgroundPitch = kBackgroundSide * 3;
const std::vector<uint8_t> kBackgroundPixels(kBackgroundSide * kBackgroundPitch, 255);

// A rendered glyph as three bytes (red, green, blue coverage) a pixel, top row first.
struct RgbBitmap {
  int width = 0;  // pixels
  int rows = 0;
  int pitch = 0;  // bytes from one row to the next; negative when rows run upwards in memory
  const uint8_t* top = nullptr;
  std::vector<uint8_t> storage;  // only for bitmaps that had to be converted
};

// Outline glyphs come out as LCD bitmaps, which the atlas takes as they are. A face with
// embedded bitmaps can hand back monochrome, grey or colour strikes instead; reading those as
// LCD rows would run past their ends, so they are turned into grey coverage in all three
// channels.
RgbBitmap ToRgb(FT_Library library, const FT_Bitmap& bitmap) {
  RgbBitmap rgb;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_LCD) {
    rgb.width = static_cast<int>(bitmap.width / 3);
    rgb.rows = static_cast<int>(bitmap.rows);
    rgb.pitch = bitmap.pitch;
    rgb.top = bitmap.buffer;
    if (bitmap.pitch < 0 && rgb.rows > 0) {
      rgb.top = bitmap.buffer + static_cast<ptrdiff_t>(rgb.rows - 1) * -bitmap.pitch;
    }
    return rgb;
  }
  FT_Bitmap grey;
  FT_Bitmap_Init(&grey);
  if (bitmap.rows > 0 && bitmap.width > 0 && FT_Bitmap_Convert(library, &bitmap, &grey, 1) == 0) {
    const int levels = grey.num_grays > 1 ? grey.num_grays - 1 : 1;
    rgb.width = static_cast<int>(grey.width);
    rgb.rows = static_cast<int>(grey.rows);
    rgb.pitch = rgb.width * 3;
    rgb.storage.resize(static_cast<size_t>(rgb.rows) * rgb.pitch);
    for (int r = 0; r < rgb.rows; ++r) {
      const int source_row = grey.pitch < 0 ? rgb.rows - 1 - r : r;
      const uint8_t* source = grey.buffer + static_cast<ptrdiff_t>(source_row) * std::abs(grey.pitch);
      for (int c = 0; c < rgb.width; ++c) {
        const uint8_t value = static_cast<uint8_t>(source[c] * 255 / levels);
        uint8_t* destination = &rgb.storage[static_cast<size_t>(r) * rgb.pitch + 3 * c];
        destination[0] = destination[1] = destination[2] = value;
      }
    }
    rgb.top = rgb.storage.data();
  }
  FT_Bitmap_Done(library, &grey);
  return rgb;
}

}  // namespace

Font::Font() = default;

Font::~Font() {
  if (face_ != nullptr) {
    FT_Done_Face(face_);
  }
  if (library_ != nullptr) {
    FT_Done_FreeType(library_);
  }
}

bool Font::IsUsableSize(float size) {
  return std::isfinite(size) && size >= 0.0f && size < kSizeLimit;
}

Glyph* Font::Load(const std::string& path, const float& size) {
  const std::string context = "Font::Load::" + path;
  if (FT_Init_FreeType(&library_) != 0) {
    Assert("Error initialising freetype for font '" + path + "'", context, __LINE__);
  }
  // Only a regular file is read: a named pipe would block the game, a device fill its memory.
  if (!ReadRegularFile(GameDirectory::Path(path), &file_) ||
      FT_New_Memory_Face(library_, file_.data(), static_cast<FT_Long>(file_.size()), 0, &face_) != 0) {
    face_ = nullptr;
    Assert("Failed loading face for font '" + path + "'", context, __LINE__);
  }
  if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
    Assert("Error selecting charmap for font '" + path + "'", context, __LINE__);
  }
  // 64 times the horizontal resolution, undone by the transform's x scale of 1/64, hints the
  // outlines vertically only and keeps sub-pixel precision in the horizontal advances. A size
  // FreeType would overflow on (or refuse) fails here like a refused size.
  if (!IsUsableSize(size) ||
      FT_Set_Char_Size(face_, static_cast<FT_F26Dot6>(size * 64.0f), 0, 72 * 64, 72) != 0) {
    Assert("Error setting size for font '" + path + "'", context, __LINE__);
  }
  FT_Matrix transform = {0x400, 0, 0, 0x10000};
  FT_Set_Transform(face_, &transform, nullptr);

  path_ = path;
  size_ = size;
  const FT_Size_Metrics& metrics = face_->size->metrics;
  ascender_ = static_cast<float>(metrics.ascender >> 6);
  descender_ = static_cast<float>(metrics.descender >> 6);
  height_ = static_cast<float>(metrics.height >> 6);
  linegap_ = height_ - ascender_ + descender_;
  return LoadGlyph(kBackgroundCode);
}

int Font::LoadGlyphs(const std::u16string& codes) { return LoadGlyphs(codes, false); }

void Font::Preload(const std::u16string& codes) { LoadGlyphs(codes, true); }

int Font::LoadGlyphs(const std::u16string& codes, bool preload) {
  FontAtlas* atlas = FontManager::Instance()->atlas();
  const float atlas_size = static_cast<float>(atlas->size());
  bool room_made = false;
  for (const char16_t code : codes) {
    if (glyphs_.count(code) != 0) {
      continue;
    }
    // A code the face lacks gives index 0, the face's missing glyph, kept under that code.
    const FT_UInt index = FT_Get_Char_Index(face_, code);
    FT_Library_SetLcdFilter(library_, FT_LCD_FILTER_LIGHT);
    FT_Library_SetLcdFilterWeights(library_, lcd_weights_);
    if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) {
      Assert("Unable to load glyph", "Font::LoadGlyphs", __LINE__);
    }
    const FT_GlyphSlot slot = face_->glyph;
    const RgbBitmap bitmap = ToRgb(library_, slot->bitmap);

    // One spare pixel right of and below every glyph keeps neighbours from touching.
    FontAtlasRegion region = atlas->GetRegion(bitmap.width + 1, bitmap.rows + 1);
    if (region.failed()) {
      region = MakeRoomFor(bitmap.width + 1, bitmap.rows + 1, preload, room_made, "Font::LoadGlyphs");
      if (region.failed()) {
        break;  // a preload that found no room: the rest loads when a text needs it
      }
    }
    region.width -= 1;
    region.height -= 1;
    atlas->FillRegion(region, bitmap.top, bitmap.pitch);

    SharedPtr<Glyph> glyph(AllocatedMemory::Construct<Glyph>());
    glyph->charcode = code;
    glyph->width = bitmap.width;
    glyph->height = bitmap.rows;
    glyph->offset_x = slot->bitmap_left;
    glyph->offset_y = slot->bitmap_top;
    glyph->s0 = region.x / atlas_size;
    glyph->t0 = region.y / atlas_size;
    glyph->s1 = glyph->s0 + glyph->width / atlas_size;
    glyph->t1 = glyph->t0 + glyph->height / atlas_size;
    glyph->advance_x = slot->advance.x / 64.0f;
    glyph->advance_y = slot->advance.y / 64.0f;
    glyphs_.emplace(code, glyph);
  }
  atlas->Upload();
  return 0;
}

Glyph* Font::LoadGlyph(uint16_t code) {
  if (code != kBackgroundCode) {
    LoadGlyphs(std::u16string(1, static_cast<char16_t>(code)));
    return Find(code);
  }
  if (Glyph* background = Find(kBackgroundCode)) {
    return background;
  }
  FontAtlas* atlas = FontManager::Instance()->atlas();
  const float atlas_size = static_cast<float>(atlas->size());
  FontAtlasRegion region = atlas->GetRegion(kBackgroundSide + 1, kBackgroundSide + 1);
  if (region.failed()) {
    bool room_made = false;
    region = MakeRoomFor(kBackgroundSide + 1, kBackgroundSide + 1, false, room_made, "Font::LoadGlyph");
  }
  region.width = kBackgroundSide;
  region.height = kBackgroundSide;
  atlas->FillRegion(region, kBackgroundPixels.data(), kBackgroundPitch);

  SharedPtr<Glyph> glyph(AllocatedMemory::Construct<Glyph>());
  glyph->charcode = kBackgroundCode;
  glyph->width = kBackgroundSide;
  glyph->height = kBackgroundSide;
  glyph->s0 = region.x / atlas_size;
  glyph->t0 = region.y / atlas_size;
  glyph->s1 = glyph->s0 + kBackgroundSide / atlas_size;
  glyph->t1 = glyph->t0 + kBackgroundSide / atlas_size;
  glyphs_.emplace(kBackgroundCode, glyph);
  // No upload here: the font's first LoadGlyphs uploads the block with its glyphs.
  return glyph.get();
}

Glyph* Font::GetGlyph(uint16_t code) {
  if (Glyph* glyph = Find(code)) {
    return glyph;
  }
  return LoadGlyph(code);
}

Glyph* Font::Find(uint16_t code) const {
  const auto found = glyphs_.find(code);
  return found == glyphs_.end() ? nullptr : found->second.get();
}

FontAtlasRegion Font::MakeRoomFor(const int& width, const int& height, bool preload, bool& room_made,
                                  const char* context) {
  constexpr FontAtlasRegion kNoRoom = {0, 0, INT32_MAX, INT32_MAX};
  // One try a preload: a second full atlas would find nothing more to drop.
  if (preload && room_made) {
    return kNoRoom;
  }
  room_made = true;
  FontManager* manager = FontManager::Instance();
  FontAtlas* atlas = manager->atlas();
  manager->MakeRoom(FontManager::RoomFrom::UnusedGlyphs, preload ? this : nullptr);
  FontAtlasRegion region = atlas->GetRegion(width, height);
  if (!region.failed() || preload) {
    return region;
  }
  // Every glyph left is in use: the other texts give theirs up and lay out again when drawn.
  manager->MakeRoom(FontManager::RoomFrom::OtherLayouts, nullptr);
  region = atlas->GetRegion(width, height);
  if (region.failed()) {
    Assert("Texture font atlas is full: one text needs more than the whole " + std::to_string(atlas->size()) +
               " x " + std::to_string(atlas->size()) + " atlas, font '" + path_ + "' at size '" +
               std::to_string(size_) + "'",
           context, __LINE__);
  }
  return region;
}

FontAtlasRegion Font::BlockOf(const Glyph& glyph, float atlas_size) const {
  // Coordinates are whole pixels over the atlas size, which a float holds exactly.
  return {glyph.width + 1, glyph.height + 1, static_cast<int32_t>(std::lround(glyph.s0 * atlas_size)),
          static_cast<int32_t>(std::lround(glyph.t0 * atlas_size))};
}

void Font::KeepGlyphs(const std::unordered_set<const Glyph*>& marked, bool keep_all, std::vector<KeptGlyph>& kept) {
  const float atlas_size = static_cast<float>(FontManager::Instance()->atlas()->size());
  for (auto glyph = glyphs_.begin(); glyph != glyphs_.end();) {
    if (keep_all || marked.count(glyph->second.get()) != 0) {
      kept.push_back({this, glyph->second.get(), BlockOf(*glyph->second.get(), atlas_size)});
      ++glyph;
    } else {
      glyph = glyphs_.erase(glyph);
    }
  }
}

void Font::MoveGlyph(Glyph* glyph, const FontAtlasRegion& block) {
  if (block.failed()) {
    glyphs_.erase(glyph->charcode);
    return;
  }
  const float atlas_size = static_cast<float>(FontManager::Instance()->atlas()->size());
  glyph->s0 = block.x / atlas_size;
  glyph->t0 = block.y / atlas_size;
  glyph->s1 = glyph->s0 + glyph->width / atlas_size;
  glyph->t1 = glyph->t0 + glyph->height / atlas_size;
}

}  // namespace moxtrell
