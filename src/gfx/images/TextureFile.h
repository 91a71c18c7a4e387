// Texture files: reading images into shader-resource views and saving textures as TIFF.
#pragma once

#include <cstdint>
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

// What an image file held, for a load that takes one 2D picture of it.
struct ImageFileLayout {
  // A cube map: the picture is its first face (+X).
  bool cube = false;
  // A volume of this many slices: the picture is the first. 1 for any other file.
  std::uint32_t depth = 1;
};

// The same, but always one 2D texture: a cube map gives its first face, a volume its first
// slice, and layout (when given) says which the file was.
HRESULT CreatePictureViewFromFile(Device* device, const std::string& path, ShaderResourceView** view,
                                  ImageFileLayout* layout);

// Writes level 0 of a 2D texture as RGBA: 8-bit samples for the 8-bit formats, 32-bit float
// samples for float ones. ImageFileFormat::Tiff only; other formats give E_NOTIMPL.
HRESULT SaveTextureToFile(DeviceContext* context, Resource* resource, ImageFileFormat format,
                          const std::string& path);
// The same into a file the caller opened (for reading and writing), which stays open.
HRESULT SaveTextureToFile(DeviceContext* context, Resource* resource, ImageFileFormat format, int descriptor);

}  // namespace moxtrell::gfx
