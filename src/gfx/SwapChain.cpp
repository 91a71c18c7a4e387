// The back buffer, presentation, resizing and the full-screen switch.
#include "gfx/SwapChain.h"

#include <epoxy/gl.h>

#include <new>

#include "gfx/DeviceContext.h"
#include "gfx/DeviceCore.h"
#include "gfx/FormatTable.h"
#include "gfx/Surface.h"
#include "gfx/Texture2D.h"

namespace moxtrell::gfx {

// The chain holds a reference to the device core and to the context for its whole life, released
// in the destructor. OutputWindow always reports the device's surface, whatever the given
// description held.
SwapChain::SwapChain(DeviceCore* core, DeviceContext* context, const SwapChainDesc& desc)
    : core_(core), context_(context), desc_(desc) {
  core_->AddRef();
  context_->AddRef();
  desc_.OutputWindow = core->surface();
}

SwapChain::~SwapChain() {
  // The buffer is dropped before the references that keep the core alive are released.
  DropBuffer();
  context_->Release();
  core_->Release();
}

HRESULT SwapChain::Create(DeviceCore* core, DeviceContext* context, const SwapChainDesc& desc, SwapChain** chain) {
  if (chain == nullptr) return E_POINTER;
  *chain = nullptr;
  SwapChain* made = new (std::nothrow) SwapChain(core, context, desc);
  if (made == nullptr) return E_OUTOFMEMORY;
  // The initial full-screen flag is only recorded; the surface is not switched here.
  made->fullscreen_ = !desc.Windowed;
  const HRESULT result = made->MakeBuffer(desc.BufferDesc.Width, desc.BufferDesc.Height, desc.BufferDesc.Format);
  if (Failed(result)) {
    made->Release();
    return result;
  }
  *chain = made;
  return S_OK;
}

void SwapChain::DropBuffer() {
  // The core's window texture is cleared only while it still names this buffer.
  if (buffer_ != nullptr && core_->window_texture() == buffer_) core_->set_window_texture(nullptr);
  ReleaseReference(buffer_);
}

HRESULT SwapChain::MakeBuffer(std::uint32_t width, std::uint32_t height, Format format) {
  if (!core_->alive()) return DXGI_ERROR_DEVICE_REMOVED;
  const FormatInfo* info = FindFormat(format);
  if (info == nullptr || info->depth || info->compressed) return E_INVALIDARG;
  if (width == 0 || height == 0) {
    int w = 0, h = 0;
    core_->surface()->DrawableSize(w, h);
    if (width == 0) width = w > 0 ? static_cast<std::uint32_t>(w) : 1;
    if (height == 0) height = h > 0 ? static_cast<std::uint32_t>(h) : 1;
  }
  Texture2DDesc texture;
  texture.Width = width;
  texture.Height = height;
  texture.MipLevels = 1;
  texture.ArraySize = 1;
  texture.Format = format;
  texture.Usage = Usage::Default;
  texture.BindFlags = BindFlag::RenderTarget;
  Texture2D* made = nullptr;
  const HRESULT result = Texture2D::Create(core_, texture, nullptr, &made);
  if (Failed(result)) return result;
  // The new texture is made before the old buffer is dropped, so a failed resize leaves the old
  // buffer, its size and its format in place.
  DropBuffer();
  buffer_ = made;
  buffer_->set_window_buffer();
  core_->set_window_texture(buffer_);
  desc_.BufferDesc.Width = width;
  desc_.BufferDesc.Height = height;
  desc_.BufferDesc.Format = format;
  return S_OK;
}

HRESULT SwapChain::GetDesc(SwapChainDesc* desc) const {
  if (desc == nullptr) return E_INVALIDARG;
  *desc = desc_;
  // Windowed reflects the current state, not the one given at creation.
  desc->Windowed = !fullscreen_;
  return S_OK;
}

HRESULT SwapChain::GetBuffer(std::uint32_t index, Texture2D** texture) {
  if (texture == nullptr) return E_POINTER;
  *texture = nullptr;
  if (index != 0) return DXGI_ERROR_INVALID_CALL;
  // A missing buffer is reported as a removed device.
  if (buffer_ == nullptr) return DXGI_ERROR_DEVICE_REMOVED;
  buffer_->AddRef();
  *texture = buffer_;
  return S_OK;
}

HRESULT SwapChain::Present(std::uint32_t sync_interval, std::uint32_t) {
  if (!core_->alive() || buffer_ == nullptr) return DXGI_ERROR_DEVICE_REMOVED;
  Surface* surface = core_->surface();
  // Any interval above 0 becomes 1, so 2 waits just like 1. swap_interval_ starts at -1, so the
  // first Present always sets the interval and later calls set it only when it changes.
  const int interval = sync_interval > 0 ? 1 : 0;
  if (interval != swap_interval_) {
    surface->SetSwapInterval(interval);
    swap_interval_ = interval;
  }
  int width = 0, height = 0;
  surface->DrawableSize(width, height);
  // A zero-sized framebuffer, as in a minimised window, skips the copy but still swaps.
  if (width > 0 && height > 0) context_->PresentTexture(buffer_, width, height);
  surface->SwapBuffers();
  // The window's framebuffer holds nothing defined after a swap; the buffer's picture, if
  // it was drawn there, is gone with it.
  if (buffer_->picture() == Texture2D::Picture::InWindow) buffer_->set_picture(Texture2D::Picture::Discarded);
  return S_OK;
}

HRESULT SwapChain::ResizeBuffers(std::uint32_t, std::uint32_t width, std::uint32_t height, Format format,
                                 std::uint32_t) {
  // Count and flags are ignored. UNKNOWN keeps the current format, and a width or height of 0
  // follows the window in MakeBuffer.
  if (format == Format::UNKNOWN) format = desc_.BufferDesc.Format;
  return MakeBuffer(width, height, format);
}

HRESULT SwapChain::SetFullscreenState(bool fullscreen, void*) {
  if (!core_->alive()) return DXGI_ERROR_DEVICE_REMOVED;
  // The state is recorded only when the surface managed the switch.
  if (!core_->surface()->SetFullscreen(fullscreen)) return DXGI_ERROR_UNSUPPORTED;
  fullscreen_ = fullscreen;
  return S_OK;
}

HRESULT SwapChain::GetFullscreenState(bool* fullscreen, void** output) const {
  if (fullscreen != nullptr) *fullscreen = fullscreen_;
  // No output object is ever named.
  if (output != nullptr) *output = nullptr;
  return S_OK;
}

}  // namespace moxtrell::gfx
