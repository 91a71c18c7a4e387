// The font atlas's image on the GPU: one texture, made from the atlas pixels when first drawn.
#pragma once

#include "core/SharedPtr.h"
#include "d3d11/resources/D3D11Texture.h"
#include "media/fonts/FontAtlas.h"

namespace moxtrell {

class D3D11FontAtlasTexture : public IFontAtlasTextureBase {
 public:
  D3D11FontAtlasTexture();
  // Notes the image; the texture is made from it when it is first asked for. A 2048 by 2048
  // texture is 16 MiB that the driver allocates and clears, a large part of the start-up of a
  // game that shows no text yet.
  void Replace(const uint8_t* pixels, int size, int row_pitch, int rows_in_use) override;
  // Writes the rows into the texture there is, which keeps its size and its view; before the
  // texture is made, the rows only join the image it will be made from.
  void UpdateRows(const uint8_t* pixels, int size, int row_pitch, int first_row, int row_count) override;

  // The same texture object across uploads, so text elements may keep the pointer; it holds
  // every upload made so far.
  D3D11Texture* texture();

 private:
  SharedPtr<D3D11Texture> texture_;
  // The image the texture is still to be made from, while it is due.
  const uint8_t* due_pixels_ = nullptr;
  int due_size_ = 0;
  int due_row_pitch_ = 0;
  int due_rows_ = 0;
};

}  // namespace moxtrell
