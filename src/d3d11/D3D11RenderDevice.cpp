// The render device: swap chain, default resources, the frame's queue of camera and target pairs.
#include "d3d11/D3D11RenderDevice.h"

#include "core/SharedPtr.h"

namespace moxtrell {

D3D11RenderDevice* D3D11RenderDevice::Instance() {
  static SharedPtr<D3D11RenderDevice> instance(AllocatedMemory::Construct<D3D11RenderDevice>());
  return instance.get();
}

bool D3D11RenderDevice::Initialise() { return true; }
void D3D11RenderDevice::Resize(const int& width, const int& height) {}
void D3D11RenderDevice::Clear() {}
void D3D11RenderDevice::Draw() {}
void D3D11RenderDevice::QueueRender(D3D11Camera* camera, D3D11RenderTarget* target) {}
void D3D11RenderDevice::Dispose() {}

}  // namespace moxtrell
