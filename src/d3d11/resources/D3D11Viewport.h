// A viewport rectangle with the pipeline record built from it: the letterbox, the whole window,
// a render target's own area, and the temporary ones of cube-map and terrain passes.
#pragma once

#include "gfx/Types.h"

namespace moxtrell {

class D3D11Viewport {
 public:
  D3D11Viewport() = default;

  void Create(const float& x, const float& y, const float& width, const float& height);
  // The largest rectangle of the ratio's aspect that fits the area, centred in it.
  void AspectFit(const float& area_width, const float& area_height, const float& ratio_width,
                 const float& ratio_height);
  void Set();

  const gfx::Viewport& viewport() const { return viewport_; }
  const float& x() const { return x_; }
  const float& y() const { return y_; }
  const float& width() const { return width_; }
  const float& height() const { return height_; }
  // A rectangle without area (a zero size, a minimised window, a value that is not a
  // number) is kept but never valid: nothing divides by its size or binds it.
  const bool& valid() const { return valid_; }

 private:
  void Store(const float& x, const float& y, const float& width, const float& height);

  float x_ = 0.0f;
  float y_ = 0.0f;
  float width_ = 0.0f;
  float height_ = 0.0f;
  gfx::Viewport viewport_;
  bool valid_ = false;
};

}  // namespace moxtrell
