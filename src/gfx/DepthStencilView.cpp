// Depth-stencil views.
#include "gfx/DepthStencilView.h"

#include <epoxy/gl.h>

#include <new>

#include "gfx/FormatTable.h"
#include "gfx/Texture2D.h"

namespace moxtrell::gfx {

HRESULT DepthStencilView::Create(DeviceCore* core, Resource* resource, const DepthStencilViewDesc* given,
                                 DepthStencilView** view) {
  if (view == nullptr) return E_POINTER;
  *view = nullptr;
  if (resource == nullptr || resource->dimension() != ResourceDimension::Texture2D) return E_INVALIDARG;
  auto* texture = static_cast<Texture2D*>(resource);
  const Texture2DDesc& td = texture->desc();
  if ((td.BindFlags & BindFlag::DepthStencil) == 0 || texture->staging()) return E_INVALIDARG;

  DepthStencilViewDesc desc;
  if (given != nullptr) {
    desc = *given;
  } else {
    desc.ViewDimension = td.ArraySize > 1 ? DsvDimension::Texture2DArray : DsvDimension::Texture2D;
    desc.Texture2DArray.ArraySize = td.ArraySize;
  }
  if (desc.Format == Format::UNKNOWN) desc.Format = td.Format;
  const FormatInfo* info = FindFormat(desc.Format);
  if (info == nullptr || info->depth_internal == 0 || info->depth_internal != texture->storage()) {
    return E_INVALIDARG;
  }
  std::uint32_t level = 0;
  std::int32_t layer = -1;
  if (desc.ViewDimension == DsvDimension::Texture2D) {
    if (td.ArraySize != 1) return E_INVALIDARG;
    level = desc.Texture2D.MipSlice;
  } else if (desc.ViewDimension == DsvDimension::Texture2DArray) {
    level = desc.Texture2DArray.MipSlice;
    if (desc.Texture2DArray.ArraySize == 1) layer = static_cast<std::int32_t>(desc.Texture2DArray.FirstArraySlice);
  } else {
    return E_INVALIDARG;
  }
  DepthStencilView* made = new (std::nothrow) DepthStencilView(core, texture);
  if (made == nullptr) return E_OUTOFMEMORY;
  made->desc_ = desc;
  made->has_stencil_ = HasStencilStorage(texture->storage());
  made->attachment_ = made->has_stencil_ ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  const HRESULT result = made->SelectAttachment(texture->storage(), level, layer);
  if (Failed(result)) {
    made->Release();
    return result;
  }
  *view = made;
  return S_OK;
}

}  // namespace moxtrell::gfx
