// The interface of playable animations that a render element holds and the render queue
// advances each time it draws the element.
#pragma once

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

 protected:
  // Not deleted through this base: a sprite animation goes through its script object.
  ~Animation() = default;
};

}  // namespace moxtrell
