// Texture files: reading images into shader-resource views and saving textures as TIFF.
#pragma once

#include <string>

#include "gfx/Result.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class Device;
class DeviceContext;
class Resource;
class ShaderResourceView;

// PNG, JPEG, BMP, TGA, GIF (first frame), HDR and PSD, TIFF, and DDS (uncompressed layouts,
// BC1 to BC3, cube maps, mip levels). Row 0 of the picture is row 0 of the texture, sampled
// at v = 0. Files without mip levels get the full chain. A missing file fails with
// D3D11_ERROR_FILE_NOT_FOUND, a folder with E_PATH_IS_FOLDER, a file that does not decode with
// E_INVALID_IMAGE.
HRESULT CreateShaderResourceViewFromFile(Device* device, const std::string& path, ShaderResourceView** view);

// Writes level 0 of a 2D texture as RGBA: 8-bit samples for the 8-bit formats, 32-bit float
// samples for float ones. ImageFileFormat::Tiff only; other formats give E_NOTIMPL.
HRESULT SaveTextureToFile(DeviceContext* context, Resource* resource, ImageFileFormat format,
                          const std::string& path);

}  // namespace moxtrell::gfx
