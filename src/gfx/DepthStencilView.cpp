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
  // A null from ViewedTexture refuses the resource.
  Texture2D* texture = ViewedTexture(resource, BindFlag::DepthStencil);
  if (texture == nullptr) return E_INVALIDARG;
  const Texture2DDesc& td = texture->desc();
  const DepthStencilViewDesc desc = DrawnDesc(given, td, DsvDimension::Texture2D, DsvDimension::Texture2DArray);
  const FormatInfo* info = FindFormat(desc.Format);
  // The view's format must name a depth storage equal to the texture's own storage. A colour
  // format, or a depth format of another storage, is refused.
  if (info == nullptr || info->depth_internal == 0 || info->depth_internal != texture->storage()) {
    return E_INVALIDARG;
  }
  std::uint32_t level = 0;
  std::int32_t layer = -1;
  const HRESULT slice =
      DrawnSlice(desc, td, DsvDimension::Texture2D, DsvDimension::Texture2DArray, false, &level, &layer);
  // A failing slice is returned before anything is allocated.
  if (Failed(slice)) return slice;
  DepthStencilView* made = new (std::nothrow) DepthStencilView(core, texture);
  if (made == nullptr) return E_OUTOFMEMORY;
  made->desc_ = desc;
  made->has_stencil_ = HasStencilStorage(texture->storage());
  // Chosen from the texture's storage, not the view format: a depth-only texture is attached to
  // the depth point alone.
  made->attachment_ = made->has_stencil_ ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  // The attachment's result decides whether the view reaches the caller through HandOut.
  return HandOut(made, made->SelectAttachment(texture->storage(), level, layer), view);
}

}  // namespace moxtrell::gfx
