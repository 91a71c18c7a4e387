// The platform-neutral render device interface: what the game loop and start-up call.
#pragma once

namespace moxtrell {

class IRenderDeviceBase {
 public:
  virtual bool Initialise() = 0;
  virtual void Clear() = 0;
  virtual void Draw() = 0;
  virtual void ResizeBuffers(const int& width, const int& height) = 0;
  virtual void Dispose() = 0;
  virtual ~IRenderDeviceBase() = default;
};

}  // namespace moxtrell
