// Decoding image files into textures (stb_image, libtiff, our DDS reader) and saving TIFFs.
#include "gfx/images/TextureFile.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/RegularFile.h"
#include "gfx/images/DdsReader.h"
#include "gfx/Device.h"
#include "gfx/DeviceCore.h"
#include "gfx/FormatTable.h"
#include "gfx/images/ImageData.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/Texture2D.h"
#include "gfx/images/TiffFile.h"

namespace moxtrell::gfx {
namespace {

// Only regular files are read: a folder, a named pipe or a device such as /dev/zero is refused
// before a byte of it is read.
HRESULT ReadBytes(const std::string& path, std::vector<std::uint8_t>* bytes) {
  FileKind kind = FileKind::Missing;
  if (ReadRegularFile(path, bytes, &kind)) return S_OK;
  return kind == FileKind::Folder ? E_PATH_IS_FOLDER : D3D11_ERROR_FILE_NOT_FOUND;
}

std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
  return value;
}

// stb_image reads past the end of a BMP as zeros, so a file cut short, or one without any
// pixel data, would come out as a black picture instead of an error.
bool BmpHoldsItsPixels(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 26) return false;
  const std::uint32_t offset = Little(bytes, 10, 4);
  const std::uint32_t header = Little(bytes, 14, 4);
  std::uint64_t width = 0, height = 0, bits = 0, compression = 0;
  if (header == 12) {
    width = Little(bytes, 18, 2);
    height = Little(bytes, 20, 2);
    bits = Little(bytes, 24, 2);
  } else if (header >= 40 && bytes.size() >= 34) {
    width = Little(bytes, 18, 4);
    height = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(Little(bytes, 22, 4)))));
    bits = Little(bytes, 28, 2);
    compression = Little(bytes, 30, 4);
  } else {
    return false;
  }
  if (offset >= bytes.size()) return false;
  // Run-length data has no size known up front; uncompressed rows are padded to 4 bytes.
  const bool packed = compression == 0 || compression == 3 || compression == 6;
  if (!packed) return true;
  const std::uint64_t row = (width * bits + 31) / 32 * 4;
  return offset + row * height <= bytes.size();
}

bool IsBmp(const std::vector<std::uint8_t>& bytes) { return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool IsPng(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= sizeof(kPngSignature) && std::memcmp(bytes.data(), kPngSignature, sizeof(kPngSignature)) == 0;
}

std::uint32_t Big(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The CRC-32 every PNG chunk ends with, over its type and data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> entries{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
    return entries;
  }();
  std::uint32_t crc = 0xffffffffu;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xffu] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

// stb_image never looks at the chunks' checksums, so a file damaged in transfer would be drawn
// as whatever its bytes now say. Every chunk up to IEND must be whole and match its checksum.
bool PngChunksIntact(const std::vector<std::uint8_t>& bytes) {
  std::size_t at = sizeof(kPngSignature);
  while (bytes.size() - at >= 12) {
    const std::uint32_t length = Big(bytes, at);
    if (length > bytes.size() - at - 12) return false;
    const std::uint8_t* type = bytes.data() + at + 4;
    if (Crc32(type, std::size_t{length} + 4) != Big(bytes, at + 8 + length)) return false;
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    at += std::size_t{length} + 12;
  }
  return false;
}

// The largest side a texture may have.
constexpr int kLargestSide = 16384;

bool SizeAllowed(const int& width, const int& height) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

bool DecodeWithStb(const std::vector<std::uint8_t>& bytes, ImageData* image) {
  const auto* data = bytes.data();
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The decoder allocates the whole picture before anything sees its size, so a file of a few
  // kilobytes that declares 16,385 x 16,385 pixels would cost gigabytes: its header is judged first.
  if (stbi_info_from_memory(data, size, &width, &height, &channels) == 0 || !SizeAllowed(width, height)) {
    return false;
  }
  void* pixels = nullptr;
  std::size_t sample = 1;
  if (stbi_is_hdr_from_memory(data, size) != 0) {
    pixels = stbi_loadf_from_memory(data, size, &width, &height, &channels, 4);
    image->format = Format::R32G32B32A32_FLOAT;
    sample = 4;
  } else if (stbi_is_16_bit_from_memory(data, size) != 0) {
    pixels = stbi_load_16_from_memory(data, size, &width, &height, &channels, 4);
    image->format = Format::R16G16B16A16_UNORM;
    sample = 2;
  } else {
    pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    image->format = Format::R8G8B8A8_UNORM;
  }
  if (pixels == nullptr) return false;
  image->width = static_cast<std::uint32_t>(width);
  image->height = static_cast<std::uint32_t>(height);
  const std::size_t total = static_cast<std::size_t>(width) * height * 4 * sample;
  image->subresources.assign(1, std::vector<std::uint8_t>(static_cast<std::uint8_t*>(pixels),
                                                          static_cast<std::uint8_t*>(pixels) + total));
  stbi_image_free(pixels);
  return SizeAllowed(width, height);
}

bool Decode(const std::string& path, const std::vector<std::uint8_t>& bytes, ImageData* image) {
  if (DdsReader::IsDds(bytes)) {
    std::string error;
    return DdsReader::Read(bytes, image, &error);
  }
  image->generate_mips = true;
  if (TiffFile::IsTiff(bytes)) return TiffFile::Read(path, image);
  if (IsBmp(bytes) && !BmpHoldsItsPixels(bytes)) return false;
  if (IsPng(bytes) && !PngChunksIntact(bytes)) return false;
  return DecodeWithStb(bytes, image);
}

bool PowerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// The level below one of 8-bit RGBA texels whose sides are powers of two: each texel the
// rounded mean of the rounded means of its two rows' pairs, which is what the driver's own
// filter (llvmpipe's) gives, texel for texel.
std::vector<std::uint8_t> HalfOf(const std::vector<std::uint8_t>& level, std::uint32_t width, std::uint32_t height) {
  const std::uint32_t half_width = std::max(1u, width / 2), half_height = std::max(1u, height / 2);
  const std::uint32_t across = width > 1 ? 1 : 0, down = height > 1 ? width : 0;
  std::vector<std::uint8_t> half(static_cast<std::size_t>(half_width) * half_height * 4);
  std::uint8_t* out = half.data();
  for (std::uint32_t y = 0; y < half_height; ++y) {
    const std::uint8_t* row = level.data() + static_cast<std::size_t>(y) * (height > 1 ? 2 : 1) * width * 4;
    for (std::uint32_t x = 0; x < half_width; ++x) {
      const std::uint8_t* a = row + static_cast<std::size_t>(x) * (width > 1 ? 2 : 1) * 4;
      const std::uint8_t* b = a + across * 4;
      const std::uint8_t* c = a + static_cast<std::size_t>(down) * 4;
      const std::uint8_t* d = c + across * 4;
      for (int k = 0; k < 4; ++k) {
        const int top = (a[k] + b[k] + 1) >> 1, bottom = (c[k] + d[k] + 1) >> 1;
        *out++ = static_cast<std::uint8_t>((top + bottom + 1) >> 1);
      }
    }
  }
  return half;
}

// Makes the levels below the first on the processor for a picture of 8-bit RGBA texels whose
// sides are powers of two (false for any other, left to OpenGL): llvmpipe compiles a shader
// for the first mipmap generation of a process, over a tenth of a second of the first image
// file a game loads.
bool UploadHalves(Texture2D* texture, const ImageData& image, HRESULT* result) {
  if (image.format != Format::R8G8B8A8_UNORM || image.slices != 1 || image.levels != 1 ||
      !PowerOfTwo(image.width) || !PowerOfTwo(image.height)) {
    return false;
  }
  std::vector<std::uint8_t> level = image.subresources[0];
  std::uint32_t width = image.width, height = image.height;
  for (std::uint32_t below = 1; below < texture->desc().MipLevels && Succeeded(*result); ++below) {
    level = HalfOf(level, width, height);
    width = std::max(1u, width / 2);
    height = std::max(1u, height / 2);
    *result = texture->Upload(below, level.data(), 0, nullptr);
  }
  return true;
}

// A cube map's subresources are face after face, each with its levels: the first face's come
// first.
void KeepFirstFace(ImageData* image) {
  if (!image->cube) return;
  image->subresources.resize(image->levels);
  image->slices = 1;
  image->cube = false;
}

HRESULT CreateView(Device* device, const std::string& path, ShaderResourceView** view, ImageFileLayout* picture) {
  if (view == nullptr) return E_POINTER;
  *view = nullptr;
  if (device == nullptr) return E_INVALIDARG;
  std::vector<std::uint8_t> bytes;
  const HRESULT read = ReadBytes(path, &bytes);
  if (Failed(read)) return read;
  ImageData image;
  if (!Decode(path, bytes, &image)) return E_INVALID_IMAGE;
  if (picture != nullptr) {
    picture->cube = image.cube;
    picture->depth = image.depth;
    KeepFirstFace(&image);
  } else if (image.cube && image.slices % 6 != 0) {
    // A cube texture needs all six faces.
    return E_INVALID_IMAGE;
  }
  const FormatInfo* info = FindFormat(image.format);
  if (info == nullptr) return E_INVALID_IMAGE;

  Texture2DDesc desc;
  desc.Width = image.width;
  desc.Height = image.height;
  desc.ArraySize = image.slices;
  desc.Format = image.format;
  desc.BindFlags = BindFlag::ShaderResource;
  desc.MiscFlags = image.cube ? ResourceMisc::TextureCube : 0;
  const bool generate = image.generate_mips && !info->compressed;
  desc.MipLevels = generate ? 0 : image.levels;
  Texture2D* texture = nullptr;
  HRESULT result = device->CreateTexture2D(&desc, nullptr, &texture);
  if (Failed(result)) return result;
  const std::uint32_t levels = texture->desc().MipLevels;
  for (std::uint32_t slice = 0; slice < image.slices && Succeeded(result); ++slice) {
    for (std::uint32_t level = 0; level < image.levels && level < levels && Succeeded(result); ++level) {
      result = texture->Upload(level + slice * levels, image.subresources[level + slice * image.levels].data(), 0,
                               nullptr);
    }
  }
  if (Succeeded(result) && generate && levels > 1 && !UploadHalves(texture, image, &result)) {
    glGenerateTextureMipmap(texture->name());
  }
  if (Succeeded(result)) result = device->CreateShaderResourceView(texture, nullptr, view);
  texture->Release();
  return result;
}

}  // namespace

HRESULT CreateShaderResourceViewFromFile(Device* device, const std::string& path, ShaderResourceView** view) {
  return CreateView(device, path, view, nullptr);
}

HRESULT CreatePictureViewFromFile(Device* device, const std::string& path, ShaderResourceView** view,
                                  ImageFileLayout* layout) {
  ImageFileLayout ignored;
  return CreateView(device, path, view, layout != nullptr ? layout : &ignored);
}

namespace {

// Level 0 of a 2D texture as RGBA rows, and whether its samples are floats.
HRESULT TexelsOf(DeviceContext* context, Resource* resource, ImageFileFormat format, std::vector<std::uint8_t>* texels,
                 std::uint32_t* width, std::uint32_t* height, bool* floats) {
  if (context == nullptr || resource == nullptr || resource->dimension() != ResourceDimension::Texture2D) {
    return E_INVALIDARG;
  }
  if (format != ImageFileFormat::Tiff) return E_NOTIMPL;
  auto* texture = static_cast<Texture2D*>(resource);
  const FormatInfo& info = texture->format_info();
  if (info.depth || info.compressed || IsDepthStorage(texture->storage())) return E_NOTIMPL;
  *width = texture->desc().Width;
  *height = texture->desc().Height;
  *floats = info.pixel_type == GL_FLOAT || info.pixel_type == GL_HALF_FLOAT;
  texels->assign(static_cast<std::size_t>(*width) * *height * 4 * (*floats ? 4 : 1), 0);
  if (texture->staging()) {
    // Staging memory holds the format's own bytes; only RGBA layouts are written as they are.
    if (info.format != Format::R8G8B8A8_UNORM && info.format != Format::R32G32B32A32_FLOAT) return E_NOTIMPL;
    *texels = texture->memory(0);
  } else {
    if (!texture->core()->alive()) return DXGI_ERROR_DEVICE_REMOVED;
    texture->core()->FlushDraws();
    // OpenGL converts any colour format to RGBA on the way out.
    glGetTextureSubImage(texture->name(), 0, 0, 0, 0, *width, *height, 1, GL_RGBA,
                         *floats ? GL_FLOAT : GL_UNSIGNED_BYTE, static_cast<GLsizei>(texels->size()),
                         texels->data());
  }
  return S_OK;
}

// A TiffFile::Write of the texture's level 0 to a path or into an open file.
template <typename Destination>
HRESULT SaveTexels(DeviceContext* context, Resource* resource, ImageFileFormat format, const Destination& to) {
  std::vector<std::uint8_t> texels;
  std::uint32_t width = 0, height = 0;
  bool floats = false;
  const HRESULT result = TexelsOf(context, resource, format, &texels, &width, &height, &floats);
  if (Failed(result)) return result;
  return TiffFile::Write(to, width, height, floats, texels) ? S_OK : E_FAIL;
}

}  // namespace

HRESULT SaveTextureToFile(DeviceContext* context, Resource* resource, ImageFileFormat format,
                          const std::string& path) {
  return SaveTexels(context, resource, format, path);
}

HRESULT SaveTextureToFile(DeviceContext* context, Resource* resource, ImageFileFormat format, int descriptor) {
  return SaveTexels(context, resource, format, descriptor);
}

}  // namespace moxtrell::gfx
