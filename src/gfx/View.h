// What shader-resource, render-target and depth-stencil views share: the texture they show.
#pragma once

#include <cstdint>

#include "gfx/DeviceChild.h"
#include "gfx/Result.h"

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
