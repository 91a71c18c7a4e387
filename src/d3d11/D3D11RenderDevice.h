// The render device: swap chain, default resources, the frame's queue of camera and target pairs.
#pragma once

namespace moxtrell {

class D3D11Camera;
class D3D11RenderTarget;

class D3D11RenderDevice {
 public:
  static D3D11RenderDevice* Instance();

  bool Initialise();
  void Resize(const int& width, const int& height);
  void Clear();
  void Draw();
  void QueueRender(D3D11Camera* camera, D3D11RenderTarget* target);
  void Dispose();
};

}  // namespace moxtrell
