// The swap chain: the back-buffer texture, shown on the window by Present.
#pragma once

#include <cstdint>

#include "gfx/Result.h"
#include "gfx/Types.h"
#include "gfx/Unknown.h"

namespace moxtrell::gfx {

class DeviceContext;
class DeviceCore;
class Texture2D;

// The back buffer is an ordinary texture with row 0 at the top, drawn like any render
// target; Present copies it onto the window's framebuffer with its rows flipped (the
// window's row 0 is its bottom) and swaps.
class SwapChain : public Unknown {
 public:
  HRESULT GetDesc(SwapChainDesc* desc) const;
  // Buffer 0, with a reference for the caller.
  HRESULT GetBuffer(std::uint32_t index, Texture2D** texture);
  // Sync interval 0 shows at once, 1 or more waits for the vertical blank.
  HRESULT Present(std::uint32_t sync_interval, std::uint32_t flags);
  // Width and height 0 follow the window's framebuffer; a zero-sized window (minimised)
  // keeps a 1 x 1 buffer. Views of the old buffer keep it alive until they are released.
  HRESULT ResizeBuffers(std::uint32_t count, std::uint32_t width, std::uint32_t height, Format format,
                        std::uint32_t flags);
  HRESULT SetFullscreenState(bool fullscreen, void* output);
  HRESULT GetFullscreenState(bool* fullscreen, void** output) const;

  // Layer internals.
  static HRESULT Create(DeviceCore* core, DeviceContext* context, const SwapChainDesc& desc, SwapChain** chain);

 private:
  SwapChain(DeviceCore* core, DeviceContext* context, const SwapChainDesc& desc);
  ~SwapChain() override;
  HRESULT MakeBuffer(std::uint32_t width, std::uint32_t height, Format format);
  void DropBuffer();

  DeviceCore* core_;
  DeviceContext* context_;
  SwapChainDesc desc_;
  Texture2D* buffer_ = nullptr;
  int swap_interval_ = -1;
  bool fullscreen_ = false;
};

}  // namespace moxtrell::gfx
