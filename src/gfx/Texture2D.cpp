// Texture storage, uploads and read-backs.
#include "gfx/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "gfx/DeviceCore.h"
#include "gfx/FormatTable.h"

namespace moxtrell::gfx {
namespace {

// Counts the levels of a full mip chain down to 1 x 1, taken from the larger side: 256 x 100 gives
// 9 (256 down to 1), and 5 x 3 gives 3 (5, 2, 1).
std::uint32_t FullChain(std::uint32_t width, std::uint32_t height) {
  std::uint32_t levels = 1;
  std::uint32_t size = std::max(width, height);
  while (size > 1) {
    size /= 2;
    ++levels;
  }
  return levels;
}

// llvmpipe copies and blends 8-bit pictures along its fast paths only when they are stored blue
// first: a target copied onto the window costs about half as much. It picks that order only for
// a texture defined from blue-first data under an unsized format (immutable storage of GL_RGBA8
// is always red first), and such a texture cannot be viewed in part: only textures of one level
// and one slice, whose every view is the whole texture, are made so.
bool StoredBlueFirst(const Texture2DDesc& desc, GLenum target, GLenum storage) {
  return target == GL_TEXTURE_2D && storage == GL_RGBA8 && desc.MipLevels == 1 && desc.ArraySize == 1 &&
         desc.SampleDesc.Count <= 1 &&
         (desc.Format == Format::R8G8B8A8_UNORM || desc.Format == Format::B8G8R8A8_UNORM);
}

}  // namespace

Texture2D::Texture2D(DeviceCore* core, const Texture2DDesc& desc, const FormatInfo* info)
    : Resource(core, ResourceDimension::Texture2D), desc_(desc), info_(info) {}

// After the context is destroyed, gl() is false and only memory is freed.
Texture2D::~Texture2D() {
  if (!gl()) return;
  if (copy_framebuffer_ != 0) glDeleteFramebuffers(1, &copy_framebuffer_);
  if (name_ != 0) glDeleteTextures(1, &name_);
}

// Made on first use and then kept: a framebuffer that reads and draws level 0 of this texture.
// Staging textures have no name and get 0.
std::uint32_t Texture2D::CopyFramebuffer() {
  if (copy_framebuffer_ == 0 && name_ != 0) {
    glCreateFramebuffers(1, &copy_framebuffer_);
    glNamedFramebufferTexture(copy_framebuffer_, GL_COLOR_ATTACHMENT0, name_, 0);
    glNamedFramebufferReadBuffer(copy_framebuffer_, GL_COLOR_ATTACHMENT0);
    glNamedFramebufferDrawBuffer(copy_framebuffer_, GL_COLOR_ATTACHMENT0);
  }
  return copy_framebuffer_;
}

// Each level halves the size but never goes below 1: width 100 at level 3 is 12, and width 5 at
// level 3 is 1.
std::uint32_t Texture2D::LevelWidth(std::uint32_t level) const { return std::max(1u, desc_.Width >> level); }
std::uint32_t Texture2D::LevelHeight(std::uint32_t level) const { return std::max(1u, desc_.Height >> level); }

HRESULT Texture2D::Create(DeviceCore* core, const Texture2DDesc& given, const SubresourceData* data,
                          Texture2D** texture) {
  if (texture == nullptr) return E_POINTER;
  *texture = nullptr;
  const FormatInfo* info = FindFormat(given.Format);
  if (info == nullptr) return E_INVALIDARG;
  if (given.Width == 0 || given.Height == 0 || given.ArraySize == 0) return E_INVALIDARG;
  if (given.Width > 16384 || given.Height > 16384) return E_INVALIDARG;
  if (given.SampleDesc.Count != 1) return E_INVALIDARG;
  const bool cube = (given.MiscFlags & ResourceMisc::TextureCube) != 0;
  if (cube && (given.ArraySize != 6 || given.Width != given.Height)) return E_INVALIDARG;
  if (given.Usage == Usage::Immutable && data == nullptr) return E_INVALIDARG;
  if ((given.BindFlags & BindFlag::DepthStencil) != 0 && info->depth_internal == 0) return E_INVALIDARG;
  if ((given.BindFlags & (BindFlag::VertexBuffer | BindFlag::IndexBuffer | BindFlag::ConstantBuffer)) != 0) {
    return E_INVALIDARG;
  }
  Texture2DDesc desc = given;
  const std::uint32_t full = FullChain(desc.Width, desc.Height);
  // A MipLevels of 0, or one beyond the full chain, means the full chain, so 256 x 100 asking for
  // 12 gets 9.
  if (desc.MipLevels == 0 || desc.MipLevels > full) desc.MipLevels = full;
  // The device is checked only after the description, so a bad description reports E_INVALIDARG
  // even when the device is gone.
  if (!core->alive()) return DXGI_ERROR_DEVICE_REMOVED;

  Texture2D* made = new (std::nothrow) Texture2D(core, desc, info);
  if (made == nullptr) return E_OUTOFMEMORY;
  // One byte vector per subresource, numbered slice by slice with each slice's levels together:
  // subresource s is level s % MipLevels of slice s / MipLevels.
  made->memory_.resize(made->subresources());
  if (desc.Usage == Usage::Staging) {
    // Staging textures live only in zero-filled memory and have no OpenGL object.
    for (std::uint32_t s = 0; s < made->subresources(); ++s) {
      const std::uint32_t level = s % desc.MipLevels;
      made->memory_[s].assign(LevelSize(*info, made->LevelWidth(level), made->LevelHeight(level)), 0);
    }
  } else {
    // All six faces of a cube map come from the single 2D storage call below.
    made->target_ = cube ? GL_TEXTURE_CUBE_MAP : (desc.ArraySize > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D);
    made->storage_ = StorageFormat(*info, desc.BindFlags);
    glCreateTextures(made->target_, 1, &made->name_);
    if (made->target_ == GL_TEXTURE_2D_ARRAY) {
      glTextureStorage3D(made->name_, desc.MipLevels, made->storage_, desc.Width, desc.Height, desc.ArraySize);
    } else if (StoredBlueFirst(desc, made->target_, made->storage_)) {
      // Through the active unit, whose binding the device's record may name: it is put back.
      GLint bound = 0;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      glBindTexture(GL_TEXTURE_2D, made->name_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(desc.Width), static_cast<GLsizei>(desc.Height), 0,
                   GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    } else {
      glTextureStorage2D(made->name_, desc.MipLevels, made->storage_, desc.Width, desc.Height);
    }
    // The highest level is pinned to the last one made, so the mutable single-level texture counts
    // as complete without mipmaps.
    glTextureParameteri(made->name_, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.MipLevels - 1));
    // AlphaFromRed samples as black, with the red channel as alpha; AlphaOne forces alpha to 1.
    if (info->swizzle == FormatInfo::Swizzle::AlphaFromRed) {
      const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
      glTextureParameteriv(made->name_, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else if (info->swizzle == FormatInfo::Swizzle::AlphaOne) {
      glTextureParameteri(made->name_, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    // A depth-stencil texture is sampled for its depth.
    if (IsDepthStorage(made->storage_) && HasStencilStorage(made->storage_)) {
      glTextureParameteri(made->name_, GL_DEPTH_STENCIL_TEXTURE_MODE, GL_DEPTH_COMPONENT);
    }
    core->Check("CreateTexture2D");
  }
  if (data != nullptr) {
    for (std::uint32_t s = 0; s < made->subresources(); ++s) {
      // Subresources given no data are left as created.
      if (data[s].pSysMem == nullptr) continue;
      const std::uint32_t level = s % desc.MipLevels;
      const std::uint32_t height = made->LevelHeight(level);
      const std::uint32_t rows = data[s].SysMemRows;
      HRESULT result = S_OK;
      // SysMemRows gives how many rows the data really holds. A value of 0, or at least the
      // level's height, uploads the whole level, as do compressed, staging and depth textures.
      // Otherwise the level is cleared to zero and only the given rows are uploaded: 10 rows of a
      // 64-row level fill rows 0 to 9 and leave 54 rows of zeros.
      if (rows == 0 || rows >= height || info->compressed || made->staging() || IsDepthStorage(made->storage_)) {
        result = made->Upload(s, data[s].pSysMem, data[s].SysMemPitch, nullptr);
      } else {
        made->ClearToZero(s);
        Box box;
        box.right = made->LevelWidth(level);
        box.bottom = rows;
        if (rows > 0) result = made->Upload(s, data[s].pSysMem, data[s].SysMemPitch, &box);
      }
      // A failed upload releases the texture, and no object is handed out.
      if (Failed(result)) {
        made->Release();
        return result;
      }
    }
  }
  *texture = made;
  return S_OK;
}

HRESULT Texture2D::Upload(std::uint32_t subresource, const void* data, std::uint32_t pitch, const Box* box) {
  if (subresource >= subresources() || data == nullptr) return E_INVALIDARG;
  const std::uint32_t level = subresource % desc_.MipLevels;
  const std::uint32_t slice = subresource / desc_.MipLevels;
  std::uint32_t x = 0, y = 0, width = LevelWidth(level), height = LevelHeight(level);
  if (box != nullptr) {
    // The box must be non-empty and lie inside the level. Its left and top then offset the write,
    // and its size replaces the level size.
    if (box->right <= box->left || box->bottom <= box->top || box->right > width || box->bottom > height) {
      return E_INVALIDARG;
    }
    x = box->left;
    y = box->top;
    width = box->right - box->left;
    height = box->bottom - box->top;
  }
  const std::uint32_t tight = RowPitch(*info_, width);
  // A pitch of 0 means tightly packed rows; a pitch shorter than a row is refused.
  if (pitch == 0) pitch = tight;
  if (pitch < tight) return E_INVALIDARG;

  if (staging()) {
    std::vector<std::uint8_t>& memory = memory_[subresource];
    const std::uint32_t row = RowPitch(*info_, LevelWidth(level));
    // Staging memory uses the full level's row pitch, so a box lands at its place within the
    // level. Compressed formats move in 4 x 4 blocks: a box of height 10 at y 8 copies 3 block
    // rows starting at block row 2.
    const std::uint32_t rows = info_->compressed ? (height + 3) / 4 : height;
    const std::uint32_t first = info_->compressed ? y / 4 : y;
    const std::uint32_t column = info_->compressed ? (x / 4) * info_->bytes : x * info_->bytes;
    for (std::uint32_t r = 0; r < rows; ++r) {
      std::memcpy(memory.data() + (first + r) * row + column, static_cast<const std::uint8_t*>(data) + r * pitch,
                  tight);
    }
    return S_OK;
  }
  if (!gl()) return DXGI_ERROR_DEVICE_REMOVED;
  core()->FlushDraws();
  if (info_->compressed) {
    // Compressed rows cannot be re-strided by OpenGL; pack them first when needed.
    std::vector<std::uint8_t> packed;
    const std::uint32_t rows = (height + 3) / 4;
    const void* source = data;
    if (pitch != tight) {
      packed.resize(static_cast<std::size_t>(tight) * rows);
      for (std::uint32_t r = 0; r < rows; ++r) {
        std::memcpy(packed.data() + r * tight, static_cast<const std::uint8_t*>(data) + r * pitch, tight);
      }
      source = packed.data();
    }
    const GLsizei size = static_cast<GLsizei>(tight * rows);
    // Arrays and cubes take the 3D call, with the slice as the layer, or for a cube as the face.
    if (target_ == GL_TEXTURE_2D) {
      glCompressedTextureSubImage2D(name_, level, x, y, width, height, storage_, size, source);
    } else {
      glCompressedTextureSubImage3D(name_, level, x, y, slice, width, height, 1, storage_, size, source);
    }
  } else {
    // The pitch is passed to OpenGL as a row length in texels: a 1024-byte pitch of a 4-byte
    // format is 256. It is set back to 0 afterwards, so later uploads read tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(pitch / info_->bytes));
    // A texture whose storage is depth but whose format entry is not a depth format is uploaded as
    // depth, or as depth and stencil.
    const GLenum format = IsDepthStorage(storage_) && !info_->depth ? (HasStencilStorage(storage_) ? GL_DEPTH_STENCIL
                                                                                                  : GL_DEPTH_COMPONENT)
                                                                   : info_->pixel_format;
    if (target_ == GL_TEXTURE_2D) {
      glTextureSubImage2D(name_, level, x, y, width, height, format, info_->pixel_type, data);
    } else {
      glTextureSubImage3D(name_, level, x, y, slice, width, height, 1, format, info_->pixel_type, data);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  core()->Check("Upload");
  return S_OK;
}

void Texture2D::ClearToZero(std::uint32_t subresource) {
  if (!gl()) return;
  const std::uint32_t level = subresource % desc_.MipLevels;
  const std::uint32_t slice = subresource / desc_.MipLevels;
  // A null pointer clears to zeros in every format.
  glClearTexSubImage(name_, static_cast<GLint>(level), 0, 0, static_cast<GLint>(slice), static_cast<GLsizei>(LevelWidth(level)),
                     static_cast<GLsizei>(LevelHeight(level)), 1, info_->pixel_format, info_->pixel_type, nullptr);
}

HRESULT Texture2D::ReadBack(std::uint32_t subresource, std::vector<std::uint8_t>& texels) const {
  if (subresource >= subresources()) return E_INVALIDARG;
  const std::uint32_t level = subresource % desc_.MipLevels;
  const std::uint32_t slice = subresource / desc_.MipLevels;
  const std::uint32_t width = LevelWidth(level), height = LevelHeight(level);
  const std::uint32_t size = LevelSize(*info_, width, height);
  // Staging data is copied out of memory. Other textures read the whole subresource from OpenGL
  // into a vector sized for the level.
  if (staging()) {
    texels = memory_[subresource];
    return S_OK;
  }
  if (!gl()) return DXGI_ERROR_DEVICE_REMOVED;
  const_cast<DeviceCore*>(core())->FlushDraws();
  texels.resize(size);
  if (info_->compressed) {
    glGetCompressedTextureSubImage(name_, level, 0, 0, slice, width, height, 1, static_cast<GLsizei>(size),
                                   texels.data());
  } else if (HasStencilStorage(storage_)) {
    glGetTextureSubImage(name_, level, 0, 0, slice, width, height, 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                         static_cast<GLsizei>(size), texels.data());
    // OpenGL packs the depth above the stencil; the layer's layout has the stencil on top.
    auto* words = reinterpret_cast<std::uint32_t*>(texels.data());
    // Example: the OpenGL word 0xAABBCC11 (depth AABBCC, stencil 11) becomes 0x11AABBCC.
    for (std::uint32_t i = 0; i < width * height; ++i) words[i] = (words[i] >> 8) | ((words[i] & 0xFFu) << 24);
  } else if (IsDepthStorage(storage_)) {
    // Depth without stencil comes back as floats.
    glGetTextureSubImage(name_, level, 0, 0, slice, width, height, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                         static_cast<GLsizei>(size), texels.data());
  } else {
    glGetTextureSubImage(name_, level, 0, 0, slice, width, height, 1, info_->pixel_format, info_->pixel_type,
                         static_cast<GLsizei>(size), texels.data());
  }
  core()->Check("ReadBack");
  return S_OK;
}

HRESULT Texture2D::Map(std::uint32_t subresource, MapType type, MappedSubresource* mapped) {
  if (mapped == nullptr) return E_POINTER;
  *mapped = MappedSubresource{};
  // Only one subresource can be mapped at a time; a second Map before Unmap fails.
  if (subresource >= subresources() || mapped_ >= 0) return E_INVALIDARG;
  // Every type other than Read writes, and Read and ReadWrite read; each needs the matching CPU
  // access flag.
  const bool write = type != MapType::Read;
  const bool read = type == MapType::Read || type == MapType::ReadWrite;
  if (write && (desc_.CPUAccessFlags & CpuAccess::Write) == 0) return E_INVALIDARG;
  if (read && (desc_.CPUAccessFlags & CpuAccess::Read) == 0) return E_INVALIDARG;
  const std::uint32_t level = subresource % desc_.MipLevels;
  std::vector<std::uint8_t>& memory = memory_[subresource];
  // Non-staging textures get their memory on their first map. It starts zero-filled and is not
  // filled from OpenGL here.
  if (memory.empty()) memory.assign(LevelSize(*info_, LevelWidth(level), LevelHeight(level)), 0);
  // mapped_ packs the subresource into the low 32 bits and the write flag into bit 40, with -1
  // meaning nothing is mapped. Mapping subresource 3 for writing stores 3 | 1 << 40.
  mapped_ = static_cast<std::int64_t>(subresource) | (write ? (1ll << 40) : 0);
  mapped->pData = memory.data();
  mapped->RowPitch = RowPitch(*info_, LevelWidth(level));
  // DepthPitch is the size of the whole subresource.
  mapped->DepthPitch = static_cast<std::uint32_t>(memory.size());
  return S_OK;
}

void Texture2D::Unmap(std::uint32_t subresource) {
  // Unmapping anything other than the mapped subresource does nothing.
  if (mapped_ < 0 || static_cast<std::uint32_t>(mapped_ & 0xFFFFFFFF) != subresource) return;
  const bool write = (mapped_ & (1ll << 40)) != 0;
  // The map is cleared before the upload, so the texture ends up unmapped whatever Upload returns.
  // Staging writes already sit in the storage; other textures upload the whole subresource at a
  // tight pitch.
  mapped_ = -1;
  if (write && !staging()) Upload(subresource, memory_[subresource].data(), 0, nullptr);
}

}  // namespace moxtrell::gfx
