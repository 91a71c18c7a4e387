// Views over textures: selecting the part shown, and attaching it for drawing.
#include "gfx/View.h"

#include <epoxy/gl.h>

#include "gfx/DeviceCore.h"
#include "gfx/FormatTable.h"
#include "gfx/Texture2D.h"

namespace moxtrell::gfx {

// The view holds a reference on its texture for its whole life and drops it in the destructor, so
// the texture outlives every view of it.
View::View(DeviceCore* core, Texture2D* texture) : DeviceChild(core), texture_(texture) { texture_->AddRef(); }

View::~View() {
  core()->ForgetView(serial());
  // GL names are freed only while the context exists; name_ is deleted only when Select made it
  // with glTextureView, since otherwise it is the texture's own name.
  if (gl()) {
    if (clear_framebuffer_ != 0) glDeleteFramebuffers(1, &clear_framebuffer_);
    if (owns_name_) glDeleteTextures(1, &name_);
  }
  texture_->Release();
}

// Returns the texture only if it is a 2D texture carrying the requested bind bit and is not
// staging; otherwise null.
Texture2D* View::ViewedTexture(Resource* resource, std::uint32_t bind) {
  if (resource == nullptr || resource->dimension() != ResourceDimension::Texture2D) return nullptr;
  auto* texture = static_cast<Texture2D*>(resource);
  if ((texture->desc().BindFlags & bind) == 0 || texture->staging()) return nullptr;
  return texture;
}

void View::GetResource(Resource** resource) {
  if (resource == nullptr) return;
  // The caller receives a reference of its own and must release it.
  texture_->AddRef();
  *resource = texture_;
}

HRESULT View::Select(std::uint32_t target, std::uint32_t storage, std::uint32_t level, std::uint32_t levels,
                     std::uint32_t layer, std::uint32_t layers) {
  const Texture2DDesc& desc = texture_->desc();
  // On a 9-level texture, level 2 with 7 levels ends at 9 and passes; with 8 levels it would end
  // at 10 and be rejected.
  if (level >= desc.MipLevels || levels == 0 || level + levels > desc.MipLevels) return E_INVALIDARG;
  if (layer >= desc.ArraySize || layers == 0 || layer + layers > desc.ArraySize) return E_INVALIDARG;
  if (!gl()) return DXGI_ERROR_DEVICE_REMOVED;
  const bool whole = level == 0 && levels == desc.MipLevels && layer == 0 && layers == desc.ArraySize;
  // The whole texture with its own target and storage needs no texture view: its name is borrowed,
  // not owned.
  if (whole && target == texture_->target() && storage == texture_->storage()) {
    name_ = texture_->name();
    target_ = target;
    level_ = 0;
    layer_ = -1;
    return S_OK;
  }
  // Drains older errors so the check after glTextureView sees only that call's failure.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &name_);
  glTextureView(name_, target, texture_->name(), storage, level, levels, layer, layers);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name_);
    name_ = 0;
    return E_INVALIDARG;
  }
  owns_name_ = true;
  target_ = target;
  level_ = 0;
  layer_ = -1;
  const FormatInfo& info = texture_->format_info();
  // AlphaFromRed reads as (0, 0, 0, red), showing a one-channel texture as alpha; AlphaOne forces
  // alpha to 1.
  if (info.swizzle == FormatInfo::Swizzle::AlphaFromRed) {
    const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
    glTextureParameteriv(name_, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  } else if (info.swizzle == FormatInfo::Swizzle::AlphaOne) {
    glTextureParameteri(name_, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  }
  return S_OK;
}

HRESULT View::SelectAttachment(std::uint32_t storage, std::uint32_t level, std::int32_t layer) {
  const Texture2DDesc& desc = texture_->desc();
  if (level >= desc.MipLevels) return E_INVALIDARG;
  if (layer >= static_cast<std::int32_t>(desc.ArraySize)) return E_INVALIDARG;
  // Another storage needs a view: one layer, or the only layer of a single-slice texture, becomes
  // a 2D view, while layer -1 on an array views every layer.
  if (storage != texture_->storage()) {
    const bool single = layer >= 0 || desc.ArraySize == 1;
    return Select(single ? GL_TEXTURE_2D : GL_TEXTURE_2D_ARRAY, storage, level, 1, layer < 0 ? 0 : layer,
                  single ? 1 : desc.ArraySize);
  }
  if (!gl()) return DXGI_ERROR_DEVICE_REMOVED;
  name_ = texture_->name();
  target_ = texture_->target();
  level_ = level;
  // A plain 2D texture has no layers, so it is attached whole.
  layer_ = texture_->target() == GL_TEXTURE_2D ? -1 : layer;
  return S_OK;
}

void View::Attach(std::uint32_t framebuffer, std::uint32_t attachment) const {
  // layer_ -1 attaches the whole level, every layer of an array; otherwise only that layer.
  if (layer_ < 0) {
    glNamedFramebufferTexture(framebuffer, attachment, name_, level_);
  } else {
    glNamedFramebufferTextureLayer(framebuffer, attachment, name_, level_, layer_);
  }
}

std::uint32_t View::ClearFramebuffer(std::uint32_t attachment) {
  // Built on the first call with that call's attachment; later calls return it as is, whatever
  // attachment they pass.
  if (clear_framebuffer_ == 0 && gl()) {
    glCreateFramebuffers(1, &clear_framebuffer_);
    Attach(clear_framebuffer_, attachment);
    // Only a colour attachment gets a draw buffer; a depth or stencil attachment alone draws to
    // none.
    if (attachment >= GL_COLOR_ATTACHMENT0 && attachment <= GL_COLOR_ATTACHMENT7) {
      glNamedFramebufferDrawBuffer(clear_framebuffer_, attachment);
    } else {
      glNamedFramebufferDrawBuffer(clear_framebuffer_, GL_NONE);
    }
  }
  return clear_framebuffer_;
}

}  // namespace moxtrell::gfx
