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
  // The resource must be a texture that ViewedTexture accepts for the render-target bind flag.
  // Anything else rejects the view.
  Texture2D* texture = ViewedTexture(resource, BindFlag::RenderTarget);
  if (texture == nullptr) return E_INVALIDARG;
  const Texture2DDesc& td = texture->desc();
  const RenderTargetViewDesc desc = DrawnDesc(given, td, RtvDimension::Texture2D, RtvDimension::Texture2DArray);
  const FormatInfo* info = FindFormat(desc.Format);
  // Depth and compressed formats cannot receive colour writes, so they are refused, as are unknown
  // formats.
  if (info == nullptr || info->depth || info->compressed) return E_INVALIDARG;
  std::uint32_t level = 0;
  std::int32_t layer = -1;
  // DrawnSlice turns the description into a mip level and a layer. The layer starts at -1 and
  // keeps that value unless DrawnSlice sets it.
  const HRESULT slice =
      DrawnSlice(desc, td, RtvDimension::Texture2D, RtvDimension::Texture2DArray, true, &level, &layer);
  if (Failed(slice)) return slice;
  RenderTargetView* made = new (std::nothrow) RenderTargetView(core, texture);
  if (made == nullptr) return E_OUTOFMEMORY;
  made->desc_ = desc;
  // HandOut receives both the view and SelectAttachment's result, and its return becomes Create's
  // result.
  return HandOut(made, made->SelectAttachment(info->internal, level, layer), view);
}

}  // namespace moxtrell::gfx
