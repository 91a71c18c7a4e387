// What shader-resource, render-target and depth-stencil views share: the texture they show.
#pragma once

#include <cstdint>

#include "gfx/DeviceChild.h"
#include "gfx/Result.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class Resource;
class Texture2D;

class View : public DeviceChild {
 public:
  // The viewed resource, with a reference the caller releases.
  void GetResource(Resource** resource);

  // Layer internals.
  Texture2D* texture() const { return texture_; }
  // The OpenGL texture the view reads or draws into: the resource's own, or a texture
  // view of it when the format or the range differs.
  std::uint32_t name() const { return name_; }
  std::uint32_t target() const { return target_; }
  // The level drawn into.
  std::uint32_t level() const { return level_; }
  // Attaches a render-target or depth-stencil view to a framebuffer.
  void Attach(std::uint32_t framebuffer, std::uint32_t attachment) const;
  // A framebuffer with only this view attached, made on first use, for clears.
  std::uint32_t ClearFramebuffer(std::uint32_t attachment);

 protected:
  View(DeviceCore* core, Texture2D* texture);
  ~View() override;
  // Shows levels [level, level + levels) and slices [layer, layer + layers) as target with
  // this storage format; reuses the texture itself when that is all of it.
  HRESULT Select(std::uint32_t target, std::uint32_t storage, std::uint32_t level, std::uint32_t levels,
                 std::uint32_t layer, std::uint32_t layers);
  // For drawing: level of the texture and one slice of it (-1: every slice, layered).
  HRESULT SelectAttachment(std::uint32_t storage, std::uint32_t level, std::int32_t layer);

  // What every view's creation starts from: the 2D texture a view bound for `bind` may show
  // (never a staging texture), or null.
  static Texture2D* ViewedTexture(Resource* resource, std::uint32_t bind);
  // A made view whose selection worked goes to the caller; one that failed is released.
  template <typename T>
  static HRESULT HandOut(T* made, HRESULT selected, T** view) {
    if (Failed(selected)) {
      made->Release();
      return selected;
    }
    *view = made;
    return S_OK;
  }
  // A render-target or depth-stencil view's description: the one given, or else the whole
  // texture as one slice or as an array; the texture's format where it names none.
  template <typename Desc, typename Dimension>
  static Desc DrawnDesc(const Desc* given, const Texture2DDesc& texture, Dimension single, Dimension array) {
    Desc desc;
    if (given != nullptr) {
      desc = *given;
    } else {
      desc.ViewDimension = texture.ArraySize > 1 ? array : single;
      desc.Texture2DArray.ArraySize = texture.ArraySize;
    }
    if (desc.Format == Format::UNKNOWN) desc.Format = texture.Format;
    return desc;
  }
  // The level and slice such a view draws into (-1: every slice). A range of slices that is
  // neither one nor all of them is E_NOTIMPL where only_whole_ranges, else taken as all.
  template <typename Desc, typename Dimension>
  static HRESULT DrawnSlice(const Desc& desc, const Texture2DDesc& texture, Dimension single, Dimension array,
                            bool only_whole_ranges, std::uint32_t* level, std::int32_t* layer) {
    *layer = -1;
    if (desc.ViewDimension == single) {
      if (texture.ArraySize != 1) return E_INVALIDARG;
      *level = desc.Texture2D.MipSlice;
    } else if (desc.ViewDimension == array) {
      *level = desc.Texture2DArray.MipSlice;
      if (desc.Texture2DArray.ArraySize == 1) {
        *layer = static_cast<std::int32_t>(desc.Texture2DArray.FirstArraySlice);
      } else if (only_whole_ranges && (desc.Texture2DArray.FirstArraySlice != 0 ||
                                       desc.Texture2DArray.ArraySize != texture.ArraySize)) {
        return E_NOTIMPL;
      }
    } else {
      return E_INVALIDARG;
    }
    return S_OK;
  }

 private:
  Texture2D* texture_;
  std::uint32_t name_ = 0;
  std::uint32_t target_ = 0;
  bool owns_name_ = false;
  // Within name_: the level drawn into and the slice (-1: all slices).
  std::uint32_t level_ = 0;
  std::int32_t layer_ = -1;
  std::uint32_t clear_framebuffer_ = 0;
};

}  // namespace moxtrell::gfx
