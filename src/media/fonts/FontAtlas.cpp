// The font atlas's skyline packer and pixel store.
#include "media/fonts/FontAtlas.h"

#include <algorithm>

#include "core/Log.h"

namespace moxtrell {

namespace {

constexpr int32_t kNoFit = INT32_MAX;
constexpr FontAtlasRegion kFailedRegion = {0, 0, INT32_MAX, INT32_MAX};

}  // namespace

FontAtlas::FontAtlas(const int& size, const uint8_t& depth)
    : size_(size),
      // FillRegion writes four bytes a pixel, so a shallower image could not hold them.
      depth_(depth < 4 ? 4 : depth),
      used_(0) {
  data_.resize(static_cast<size_t>(size_) * size_ * depth_);
  // Row 0, column 0, the last row and the last column are never handed out: a one-pixel
  // border of zeros stops linear sampling from bleeding one glyph into the next.
  nodes_.push_back({1, 1, size_ - 2});
}

int32_t FontAtlas::Fit(int index, const int& width, const int& height) const {
  // 64-bit sums: a request of any size must fail cleanly instead of overflowing.
  if (index < 0 || static_cast<size_t>(index) >= nodes_.size()) {
    return kNoFit;
  }
  const int64_t limit = static_cast<int64_t>(size_) - 1;
  const SkylineNode& node = nodes_[index];
  if (static_cast<int64_t>(node.x) + width > limit) {
    return kNoFit;
  }
  int32_t y = node.y;
  int64_t remaining = width;
  for (size_t i = static_cast<size_t>(index); remaining > 0; ++i) {
    if (i >= nodes_.size()) {
      return kNoFit;
    }
    y = std::max(y, nodes_[i].y);
    if (static_cast<int64_t>(y) + height > limit) {
      return kNoFit;
    }
    remaining -= nodes_[i].width;
  }
  return y;
}

FontAtlasRegion FontAtlas::GetRegion(const int& width, const int& height) {
  // An empty rectangle would skip Fit's height test and leave a zero-width node behind.
  if (width < 1 || height < 1) {
    return kFailedRegion;
  }
  FontAtlasRegion region = {width, height, 0, 0};
  int64_t best_bottom = INT32_MAX;
  int32_t best_width = INT32_MAX;
  int best = -1;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const int32_t y = Fit(static_cast<int>(i), width, height);
    if (y == kNoFit) {
      continue;
    }
    const int64_t bottom = static_cast<int64_t>(y) + height;
    if (bottom < best_bottom || (bottom == best_bottom && nodes_[i].width < best_width)) {
      best_bottom = bottom;
      best_width = nodes_[i].width;
      best = static_cast<int>(i);
      region.x = nodes_[i].x;
      region.y = y;
    }
  }
  if (best < 0) {
    return kFailedRegion;
  }

  nodes_.insert(nodes_.begin() + best, SkylineNode{region.x, region.y + height, width});
  // The new node covers the start of the nodes to its right: cut them back to its end.
  const size_t next = static_cast<size_t>(best) + 1;
  while (next < nodes_.size()) {
    const SkylineNode& previous = nodes_[next - 1];
    SkylineNode& node = nodes_[next];
    const int32_t previous_end = previous.x + previous.width;
    if (node.x >= previous_end) {
      break;
    }
    const int32_t shrink = previous_end - node.x;
    node.x += shrink;
    if (node.width > shrink) {
      node.width -= shrink;
      break;
    }
    nodes_.erase(nodes_.begin() + next);
  }
  Merge();
  used_ += width * height;
  return region;
}

void FontAtlas::Merge() {
  size_t i = 0;
  while (i + 1 < nodes_.size()) {
    if (nodes_[i].y == nodes_[i + 1].y) {
      nodes_[i].width += nodes_[i + 1].width;
      nodes_.erase(nodes_.begin() + i + 1);
    } else {
      ++i;
    }
  }
}

void FontAtlas::FillRegion(const FontAtlasRegion& region, const uint8_t* pixels, const int& pitch) {
  const int64_t limit = static_cast<int64_t>(size_) - 1;
  if (region.x <= 0 || region.y <= 0 || static_cast<int64_t>(region.x) + region.width > limit ||
      static_cast<int64_t>(region.y) + region.height > limit) {
    Assert("The region does not fit in the atlas", "FontAtlas::FillRegion", __LINE__);
  }
  if (region.width <= 0 || region.height <= 0) {
    return;  // an empty glyph (a space) has no pixels, and may have no buffer either
  }
  dirty_begin_ = std::min(dirty_begin_, region.y);
  dirty_end_ = std::max(dirty_end_, region.y + region.height);
  for (int32_t r = 0; r < region.height; ++r) {
    const uint8_t* source = pixels + static_cast<ptrdiff_t>(r) * pitch;
    uint8_t* destination =
        data_.data() + (static_cast<size_t>(region.y + r) * size_ + region.x) * depth_;
    for (int32_t c = 0; c < region.width; ++c) {
      destination[0] = source[3 * c];
      destination[1] = source[3 * c + 1];
      destination[2] = source[3 * c + 2];
      destination[3] = 255;
      destination += depth_;
    }
  }
}

void FontAtlas::Upload() {
  if (holds_ > 0) {
    upload_due_ = true;
    return;
  }
  ++uploads_;
  if (texture_.empty()) {
    return;
  }
  const int row_pitch = static_cast<int>(depth_) * size_;
  // A whole 2048 by 2048 image is 16 MiB; most uploads add a glyph or two.
  if (!texture_filled_) {
    texture_->Replace(data_.data(), size_, row_pitch, RowsInUse());
    texture_filled_ = true;
  } else if (dirty_end_ > dirty_begin_) {
    texture_->UpdateRows(data_.data(), size_, row_pitch, dirty_begin_, dirty_end_ - dirty_begin_);
  }
  dirty_begin_ = INT32_MAX;
  dirty_end_ = 0;
}

int32_t FontAtlas::RowsInUse() const {
  int32_t rows = 0;
  for (const SkylineNode& node : nodes_) rows = std::max(rows, node.y);
  return rows;
}

void FontAtlas::Repack(std::vector<FontAtlasRegion>& blocks) {
  // The blocks' pixels leave the image before it is cleared.
  std::vector<std::vector<uint8_t>> pixels(blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    const FontAtlasRegion& block = blocks[i];
    if (block.failed() || block.x < 0 || block.y < 0 || block.width < 1 || block.height < 1 ||
        static_cast<int64_t>(block.x) + block.width > size_ || static_cast<int64_t>(block.y) + block.height > size_) {
      blocks[i] = kFailedRegion;
      continue;
    }
    const size_t row_bytes = static_cast<size_t>(block.width) * depth_;
    pixels[i].resize(row_bytes * block.height);
    for (int32_t r = 0; r < block.height; ++r) {
      const uint8_t* source = data_.data() + (static_cast<size_t>(block.y + r) * size_ + block.x) * depth_;
      std::copy(source, source + row_bytes, pixels[i].data() + r * row_bytes);
    }
  }
  const int32_t old_rows = RowsInUse();
  std::fill(data_.begin(), data_.begin() + static_cast<ptrdiff_t>(old_rows) * size_ * depth_, 0);
  nodes_.assign(1, SkylineNode{1, 1, size_ - 2});
  used_ = 0;

  // Tallest first packs a skyline tightly: each row of blocks settles on even ground.
  std::vector<size_t> order;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (!blocks[i].failed()) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return blocks[a].height != blocks[b].height ? blocks[a].height > blocks[b].height
                                                : blocks[a].width > blocks[b].width;
  });
  for (const size_t i : order) {
    const FontAtlasRegion region = GetRegion(blocks[i].width, blocks[i].height);
    if (region.failed()) {
      blocks[i] = kFailedRegion;
      continue;
    }
    const size_t row_bytes = static_cast<size_t>(region.width) * depth_;
    for (int32_t r = 0; r < region.height; ++r) {
      uint8_t* destination = data_.data() + (static_cast<size_t>(region.y + r) * size_ + region.x) * depth_;
      std::copy(pixels[i].data() + r * row_bytes, pixels[i].data() + (r + 1) * row_bytes, destination);
    }
    blocks[i].x = region.x;
    blocks[i].y = region.y;
  }
  // The rows cleared go up with the rows filled: a stale pixel beside a new glyph would bleed
  // into it when sampled.
  dirty_begin_ = 0;
  dirty_end_ = std::max(old_rows, RowsInUse());
  ++generation_;
}

void FontAtlas::HoldUploads() { ++holds_; }

void FontAtlas::ResumeUploads() {
  if (holds_ > 0 && --holds_ == 0 && upload_due_) {
    upload_due_ = false;
    Upload();
  }
}

void FontAtlas::set_texture(IFontAtlasTextureBase* texture) {
  texture_ = SharedPtr<IFontAtlasTextureBase>(texture);
  texture_filled_ = false;
}

}  // namespace moxtrell
