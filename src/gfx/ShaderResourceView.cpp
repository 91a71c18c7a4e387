// Shader-resource views: which levels, slices and format a shader samples.
#include "gfx/ShaderResourceView.h"

#include <epoxy/gl.h>

#include <new>

#include "gfx/FormatTable.h"
#include "gfx/Texture2D.h"

namespace moxtrell::gfx {

HRESULT ShaderResourceView::Create(DeviceCore* core, Resource* resource, const ShaderResourceViewDesc* given,
                                   ShaderResourceView** view) {
  if (view == nullptr) return E_POINTER;
  *view = nullptr;
  Texture2D* texture = ViewedTexture(resource, BindFlag::ShaderResource);
  if (texture == nullptr) return E_INVALIDARG;
  const Texture2DDesc& td = texture->desc();
  const bool cube = (td.MiscFlags & ResourceMisc::TextureCube) != 0;

  ShaderResourceViewDesc desc;
  // Without a description the view covers the whole texture, and its kind follows the texture: a
  // cube becomes a cube view, and more than one slice becomes an array view.
  if (given != nullptr) {
    desc = *given;
  } else {
    desc.ViewDimension = cube ? SrvDimension::TextureCube
                              : (td.ArraySize > 1 ? SrvDimension::Texture2DArray : SrvDimension::Texture2D);
    desc.Texture2DArray.ArraySize = td.ArraySize;
  }
  if (desc.Format == Format::UNKNOWN) desc.Format = td.Format;
  const FormatInfo* info = FindFormat(desc.Format);
  if (info == nullptr) return E_INVALIDARG;
  // A depth texture is sampled through its own storage whatever colour format names it.
  const std::uint32_t storage = IsDepthStorage(texture->storage()) ? texture->storage() : info->internal;

  std::uint32_t target = 0, level = 0, levels = 0, layer = 0, layers = 1;
  // A count of ~0u means every level from first down, so 10 levels with MostDetailedMip 2 give 8.
  auto resolve = [&](std::uint32_t first, std::uint32_t count) {
    level = first;
    levels = count == ~0u && first < td.MipLevels ? td.MipLevels - first : count;
  };
  switch (desc.ViewDimension) {
    case SrvDimension::Texture2D:
      // A plain 2D view fits only a single-slice, non-cube texture. A cube view fits only a cube
      // texture and always spans six layers. Array views take the slice range as given.
      if (cube || td.ArraySize != 1) return E_INVALIDARG;
      target = GL_TEXTURE_2D;
      resolve(desc.Texture2D.MostDetailedMip, desc.Texture2D.MipLevels);
      break;
    case SrvDimension::Texture2DArray:
      target = GL_TEXTURE_2D_ARRAY;
      resolve(desc.Texture2DArray.MostDetailedMip, desc.Texture2DArray.MipLevels);
      layer = desc.Texture2DArray.FirstArraySlice;
      layers = desc.Texture2DArray.ArraySize;
      break;
    case SrvDimension::TextureCube:
      if (!cube) return E_INVALIDARG;
      target = GL_TEXTURE_CUBE_MAP;
      resolve(desc.TextureCube.MostDetailedMip, desc.TextureCube.MipLevels);
      layers = 6;
      break;
    default:
      return E_INVALIDARG;
  }
  ShaderResourceView* made = new (std::nothrow) ShaderResourceView(core, texture);
  if (made == nullptr) return E_OUTOFMEMORY;
  // The description is stored as completed, with the texture's format in place of UNKNOWN, so
  // GetDesc reports the filled-in values.
  made->desc_ = desc;
  made->levels_ = levels;
  // The base size is that of the view's first level, so a texture 256 texels wide viewed from
  // level 2 reports 64.
  made->base_width_ = static_cast<float>(texture->LevelWidth(level));
  made->base_height_ = static_cast<float>(texture->LevelHeight(level));
  return HandOut(made, made->Select(target, storage, level, levels, layer, layers), view);
}

}  // namespace moxtrell::gfx
