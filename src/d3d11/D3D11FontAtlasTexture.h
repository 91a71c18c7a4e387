// The font atlas's image on the GPU: one texture, re-created from the atlas pixels on upload.
#pragma once

#include "core/SharedPtr.h"
#include "d3d11/D3D11Texture.h"
#include "media/FontAtlas.h"

namespace moxtrell {

class D3D11FontAtlasTexture : public IFontAtlasTextureBase {
 public:
  D3D11FontAtlasTexture();
  void Replace(const uint8_t* pixels, int size, int row_pitch, int rows_in_use) override;
  // Writes the rows into the texture there is, which keeps its size and its view.
  void UpdateRows(const uint8_t* pixels, int size, int row_pitch, int first_row, int row_count) override;

  // The same texture object across uploads, so text elements may keep the pointer.
  D3D11Texture* texture() const { return texture_.get(); }

 private:
  SharedPtr<D3D11Texture> texture_;
};

}  // namespace moxtrell
