// Render-target views.
#include "gfx/RenderTargetView.h"

#include <new>

#include "gfx/FormatTable.h"
#include "gfx/Texture2D.h"

namespace moxtrell::gfx {

HRESULT RenderTargetView::Create(DeviceCore* core, Resource* resource, const RenderTargetViewDesc* given,
                                 RenderTargetView** view) {
  if (view == nullptr) return E_POINTER;
  *view = nullptr;
  if (resource == nullptr || resource->dimension() != ResourceDimension::Texture2D) return E_INVALIDARG;
  auto* texture = static_cast<Texture2D*>(resource);
  const Texture2DDesc& td = texture->desc();
  if ((td.BindFlags & BindFlag::RenderTarget) == 0 || texture->staging()) return E_INVALIDARG;

  RenderTargetViewDesc desc;
  if (given != nullptr) {
    desc = *given;
  } else {
    desc.ViewDimension = td.ArraySize > 1 ? RtvDimension::Texture2DArray : RtvDimension::Texture2D;
    desc.Texture2DArray.ArraySize = td.ArraySize;
  }
  if (desc.Format == Format::UNKNOWN) desc.Format = td.Format;
  const FormatInfo* info = FindFormat(desc.Format);
  if (info == nullptr || info->depth || info->compressed) return E_INVALIDARG;

  std::uint32_t level = 0;
  std::int32_t layer = -1;
  if (desc.ViewDimension == RtvDimension::Texture2D) {
    if (td.ArraySize != 1) return E_INVALIDARG;
    level = desc.Texture2D.MipSlice;
  } else if (desc.ViewDimension == RtvDimension::Texture2DArray) {
    level = desc.Texture2DArray.MipSlice;
    if (desc.Texture2DArray.ArraySize == 1) {
      layer = static_cast<std::int32_t>(desc.Texture2DArray.FirstArraySlice);
    } else if (desc.Texture2DArray.FirstArraySlice != 0 || desc.Texture2DArray.ArraySize != td.ArraySize) {
      return E_NOTIMPL;
    }
  } else {
    return E_INVALIDARG;
  }
  RenderTargetView* made = new (std::nothrow) RenderTargetView(core, texture);
  if (made == nullptr) return E_OUTOFMEMORY;
  made->desc_ = desc;
  const HRESULT result = made->SelectAttachment(info->internal, level, layer);
  if (Failed(result)) {
    made->Release();
    return result;
  }
  *view = made;
  return S_OK;
}

}  // namespace moxtrell::gfx
