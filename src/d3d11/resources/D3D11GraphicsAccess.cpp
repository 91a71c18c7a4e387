// How the renderer's resources reach the render device.
#include "d3d11/D3D11GraphicsAccess.h"

namespace moxtrell {

gfx::Device* GraphicsDevice() { return D3D11RenderDevice::Instance()->device(); }

D3D11BoundState& GraphicsBound() {
  // Trivially destructible, so it stays usable through every release at exit.
  static D3D11BoundState spare;
  return D3D11RenderDevice::exists() ? D3D11RenderDevice::Instance()->bound() : spare;
}

std::string GraphicsErrorText(const gfx::HRESULT& code, const std::string& call) {
  return D3D11RenderDevice::HRESULTToString(code, call);
}

}  // namespace moxtrell
