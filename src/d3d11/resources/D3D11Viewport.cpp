// A viewport rectangle with the pipeline record built from it.
#include "d3d11/resources/D3D11Viewport.h"

#include <cmath>

#include "core/Log.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "gfx/DeviceContext.h"

namespace moxtrell {

namespace {

// Every value must be finite and the size positive; x and y may be negative. A NaN fails both
// tests, so it is never valid.
bool HasArea(const float& x, const float& y, const float& width, const float& height) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) &&
         width > 0.0f && height > 0.0f;
}

}  // namespace

// The rectangle is stored even when it has no area; only valid_ records that, with the depth range
// always 0 to 1.
void D3D11Viewport::Store(const float& x, const float& y, const float& width, const float& height) {
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  viewport_.TopLeftX = x;
  viewport_.TopLeftY = y;
  viewport_.Width = width;
  viewport_.Height = height;
  viewport_.MinDepth = 0.0f;
  viewport_.MaxDepth = 1.0f;
  valid_ = HasArea(x, y, width, height);
}

void D3D11Viewport::Create(const float& x, const float& y, const float& width, const float& height) {
  Store(x, y, width, height);
}

void D3D11Viewport::AspectFit(const float& area_width, const float& area_height, const float& ratio_width,
                              const float& ratio_height) {
  if (!HasArea(0.0f, 0.0f, area_width, area_height) || !HasArea(0.0f, 0.0f, ratio_width, ratio_height)) {
    // A minimised window or an empty ratio has nothing to fit: an empty rectangle, not NaN.
    Store(0.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  const float aspect = ratio_width / ratio_height;
  float width = area_width;
  float height = area_height;
  // A ratio wider than the area keeps the full width and shortens the height, otherwise the
  // reverse. For example, area 1920×1200 with ratio 16:9 gives aspect 1.778 > 1.6, so height =
  // 1920 / 1.778 = 1080.
  if (aspect > area_width / area_height) {
    height = area_width / aspect;
  } else {
    width = area_height * aspect;
  }
  // Centring splits the spare space evenly: with 1080 of 1200, y = 600 − 540 = 60, leaving bars of
  // 60 above and below.
  Store(area_width * 0.5f - width * 0.5f, area_height * 0.5f - height * 0.5f, width, height);
}

void D3D11Viewport::Set() {
  // An invalid rectangle is only warned about and never bound.
  if (!valid_) {
    Log(LogSeverity::Warning, "Tried to set an invalid viewport, rendering will fail");
    return;
  }
  GraphicsContext()->RSSetViewports(1, &viewport_);
}

}  // namespace moxtrell
