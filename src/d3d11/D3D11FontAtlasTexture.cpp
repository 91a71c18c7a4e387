// The font atlas's image on the GPU.
#include "d3d11/D3D11FontAtlasTexture.h"

#include <algorithm>

namespace moxtrell {

D3D11FontAtlasTexture::D3D11FontAtlasTexture()
    : texture_(AllocatedMemory::Construct<D3D11Texture>()) {}

void D3D11FontAtlasTexture::Replace(const uint8_t* pixels, int size, int row_pitch, int rows_in_use) {
  // The empty rows are not read: reading memory nobody wrote still costs resident memory.
  texture_->Create(size, size, gfx::Format::R8G8B8A8_UNORM, pixels, static_cast<std::uint32_t>(row_pitch),
                   static_cast<std::uint32_t>(std::max(rows_in_use, 0)));
}

}  // namespace moxtrell
