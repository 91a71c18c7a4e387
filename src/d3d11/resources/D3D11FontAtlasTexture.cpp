// The font atlas's image on the GPU.
#include "d3d11/resources/D3D11FontAtlasTexture.h"

#include <algorithm>
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "gfx/DeviceContext.h"
#include "gfx/Resource.h"
#include "gfx/ShaderResourceView.h"

namespace moxtrell {

// The atlas owns one texture from construction. It has no GPU image until texture() first creates
// one.
D3D11FontAtlasTexture::D3D11FontAtlasTexture()
    : texture_(AllocatedMemory::Construct<D3D11Texture>()) {}

// Only the pointer is kept, so the pixels must stay valid until the next texture() call uploads
// them. A negative row count is stored as 0.
void D3D11FontAtlasTexture::Replace(const uint8_t* pixels, int size, int row_pitch, int rows_in_use) {
  due_pixels_ = pixels;
  due_size_ = size;
  due_row_pitch_ = row_pitch;
  due_rows_ = std::max(rows_in_use, 0);
}

// While a replacement is pending, an update of the same image only raises the rows to upload. With
// 64 rows due, rows 100 to 131 make it 132. Any mismatch or bad range schedules a full replacement
// of all size rows.
void D3D11FontAtlasTexture::UpdateRows(const uint8_t* pixels, int size, int row_pitch, int first_row,
                                       int row_count) {
  if (due_pixels_ != nullptr) {
    if (due_pixels_ == pixels && due_size_ == size && due_row_pitch_ == row_pitch && first_row >= 0 &&
        row_count > 0 && first_row + row_count <= size) {
      due_rows_ = std::max(due_rows_, first_row + row_count);
    } else {
      Replace(pixels, size, row_pitch, size);
    }
    return;
  }
  // Updates in place only when a texture exists at the same square size and the rows lie inside
  // it; otherwise it falls back to a full replacement.
  gfx::ShaderResourceView* view = texture_->texture();
  if (view == nullptr || texture_->width() != size || texture_->height() != size || first_row < 0 ||
      row_count <= 0 || first_row + row_count > size) {
    Replace(pixels, size, row_pitch, size);
    return;
  }
  gfx::Resource* resource = nullptr;
  // GetResource adds a reference to the texture, which ReleaseHeld drops after the copy.
  view->GetResource(&resource);
  gfx::Box rows;
  rows.left = 0;
  rows.right = static_cast<std::uint32_t>(size);
  rows.top = static_cast<std::uint32_t>(first_row);
  rows.bottom = static_cast<std::uint32_t>(first_row + row_count);
  rows.front = 0;
  rows.back = 1;
  // The source points at first_row inside the whole image, stepping row_pitch bytes per row.
  GraphicsContext()->UpdateSubresource(resource, 0, &rows,
                                       pixels + static_cast<std::size_t>(first_row) * row_pitch,
                                       static_cast<std::uint32_t>(row_pitch), 0);
  ReleaseHeld(resource, "D3D11FontAtlasTexture::UpdateRows", __LINE__);
}

// Creates the texture lazily from the pending image, reading only due_rows_ rows. It clears the
// pending pointer so later row updates go straight to the GPU.
D3D11Texture* D3D11FontAtlasTexture::texture() {
  if (due_pixels_ != nullptr) {
    // The empty rows are not read: reading memory nobody wrote still costs resident memory.
    texture_->Create(due_size_, due_size_, gfx::Format::R8G8B8A8_UNORM, due_pixels_,
                     static_cast<std::uint32_t>(due_row_pitch_), static_cast<std::uint32_t>(due_rows_));
    due_pixels_ = nullptr;
  }
  return texture_.get();
}

}  // namespace moxtrell
