// The interface of playable animations that a render element holds and the render queue
// advances once in each frame that draws the element.
#pragma once

#include <cstdint>
#include <limits>

namespace moxtrell {

class D3D11RenderElement;

class Animation {
 public:
  virtual void Update(const float& dt) = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual bool& is_playing() = 0;
  // The element the animation drives; null detaches it.
  virtual void SetTarget(D3D11RenderElement* element) = 0;

  // Update, unless UpdateOnce already ran it in this frame (frames numbered by whoever draws).
  void UpdateOnce(const std::uint64_t& frame, const float& dt) {
    if (frame == updated_in_frame_) return;
    updated_in_frame_ = frame;
    Update(dt);
  }

 protected:
  // Not deleted through this base: a sprite animation goes through its script object.
  ~Animation() = default;

 private:
  std::uint64_t updated_in_frame_ = std::numeric_limits<std::uint64_t>::max();
};

}  // namespace moxtrell
