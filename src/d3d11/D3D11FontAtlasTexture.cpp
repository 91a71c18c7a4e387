// The font atlas's image on the GPU.
#include "d3d11/D3D11FontAtlasTexture.h"

namespace moxtrell {

D3D11FontAtlasTexture::D3D11FontAtlasTexture()
    : texture_(AllocatedMemory::Construct<D3D11Texture>()) {}

void D3D11FontAtlasTexture::Replace(const uint8_t* pixels, int size, int row_pitch) {
  texture_->Create(size, size, gfx::Format::R8G8B8A8_UNORM, pixels,
                   static_cast<std::uint32_t>(row_pitch));
}

}  // namespace moxtrell
