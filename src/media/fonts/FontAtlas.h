// The one font atlas: an RGBA image that every glyph of every font is packed into with a
// skyline bottom-left packer, so that all text draws from a single texture.
#pragma once

#include <cstdint>
#include <vector>

#include "core/SharedPtr.h"
#include "core/ZeroedAllocator.h"

namespace moxtrell {

// One horizontal segment of the skyline: columns x to x + width - 1 are free from row y down
// (row 0 is the top).
struct SkylineNode {
  int32_t x;
  int32_t y;
  int32_t width;
};

// A rectangle of the atlas, its top-left corner at column x, row y.
struct FontAtlasRegion {
  int32_t width;
  int32_t height;
  int32_t x;
  int32_t y;

  // GetRegion's answer when nothing fits: {0, 0, INT32_MAX, INT32_MAX}.
  bool failed() const { return x == INT32_MAX && y == INT32_MAX; }
};

// The GPU side of the atlas. Every upload hands the whole image to it, and it replaces its
// texture with a new one made from those pixels. The graphics code implements it; the atlas
// itself only packs and keeps the pixels, so it works (and is tested) without a render device.
class IFontAtlasTextureBase {
 public:
  virtual ~IFontAtlasTextureBase() = default;
  // pixels: size x size pixels of four bytes (red, green, blue, alpha), row 0 first, rows
  // row_pitch bytes apart: the atlas's own image, which outlives the texture, so the texture
  // may read it later (it holds the later uploads' rows too by then).
  // Rows from rows_in_use down were never written and are all zeros.
  virtual void Replace(const uint8_t* pixels, int size, int row_pitch, int rows_in_use) = 0;
  // Only the rows first_row to first_row + row_count - 1 changed since the last upload; pixels
  // is the whole image as for Replace. A texture that can write part of itself writes only
  // those rows; this one takes the whole image again.
  virtual void UpdateRows(const uint8_t* pixels, int size, int row_pitch, int first_row, int row_count) {
    (void)first_row;
    (void)row_count;
    Replace(pixels, size, row_pitch, size);
  }
};

class FontAtlas {
 public:
  // A depth of 3 (what the fonts ask for) is stored as 4: every pixel carries an alpha byte.
  FontAtlas(const int& size, const uint8_t& depth);

  // A free rectangle, or the failed region when nothing fits (the skyline is then unchanged).
  FontAtlasRegion GetRegion(const int& width, const int& height);
  // The row at which a rectangle of that size can sit with its left edge on node index's x,
  // or INT32_MAX when it cannot.
  int32_t Fit(int index, const int& width, const int& height) const;
  // Joins neighbouring nodes of equal y.
  void Merge();
  // Copies a three-bytes-a-pixel image, rows pitch bytes apart, into the region; every written
  // pixel becomes opaque. A region that touches the border is a fatal assertion.
  void FillRegion(const FontAtlasRegion& region, const uint8_t* pixels, const int& pitch);
  // Hands the pixels to the texture: the whole image the first time, afterwards only the rows
  // filled since the upload before. While uploads are held it only notes that one is due.
  void Upload();
  // Held uploads nest; the last resume makes the one upload that was asked for meanwhile, so
  // a text that rasterises many glyphs sends the atlas to the GPU once.
  void HoldUploads();
  void ResumeUploads();

  // Empties the atlas but for the blocks given (regions as GetRegion handed them out), which
  // are packed anew, tallest first, their pixels moving with them; each block's x and y become
  // its new place, or the failed region's when it no longer fits. The next upload sends every
  // row that changed. Places handed out before are stale afterwards: generation() counts this.
  void Repack(std::vector<FontAtlasRegion>& blocks);
  // How often the atlas was packed anew.
  int generation() const { return generation_; }

  // Takes ownership (the object must come from AllocatedMemory::Construct). Set before the
  // first upload; until then uploads are only counted.
  void set_texture(IFontAtlasTextureBase* texture);
  // The current texture: a fatal assertion when none was set.
  IFontAtlasTextureBase* texture() const { return texture_.get(); }

  int32_t size() const { return size_; }
  uint8_t depth() const { return depth_; }
  int32_t used() const { return used_; }
  int uploads() const { return uploads_; }
  // Mostly zeros that are never written: those pages stay untouched.
  using Pixels = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;
  const Pixels& data() const { return data_; }
  const std::vector<SkylineNode>& nodes() const { return nodes_; }

 private:
  // Every region lies above the skyline, so the rows from its highest node down are untouched.
  int32_t RowsInUse() const;

  SharedPtr<IFontAtlasTextureBase> texture_;
  int32_t size_;
  Pixels data_;
  std::vector<SkylineNode> nodes_;
  uint8_t depth_;
  int32_t used_;
  int uploads_ = 0;
  int holds_ = 0;
  bool upload_due_ = false;
  int generation_ = 0;
  // Whether the texture holds the whole image yet (it needs it once after set_texture).
  bool texture_filled_ = false;
  // The rows filled since the last upload: [dirty_begin_, dirty_end_).
  int32_t dirty_begin_ = INT32_MAX;
  int32_t dirty_end_ = 0;
};

// Holds the atlas's uploads for as long as it lives.
class FontAtlasUploadHold {
 public:
  explicit FontAtlasUploadHold(FontAtlas* atlas) : atlas_(atlas) { atlas_->HoldUploads(); }
  ~FontAtlasUploadHold() { atlas_->ResumeUploads(); }
  FontAtlasUploadHold(const FontAtlasUploadHold&) = delete;
  FontAtlasUploadHold& operator=(const FontAtlasUploadHold&) = delete;

 private:
  FontAtlas* atlas_;
};

}  // namespace moxtrell
