// How the renderer's resources reach the render device.
#include "d3d11/resources/D3D11GraphicsAccess.h"

namespace moxtrell {

namespace {

IGraphicsAccess* g_access = nullptr;

}  // namespace

void SetGraphicsAccess(IGraphicsAccess* access) { g_access = access; }

gfx::Device* GraphicsDevice() { return g_access != nullptr ? g_access->device() : nullptr; }

gfx::DeviceContext* GraphicsContext() { return g_access != nullptr ? g_access->context() : nullptr; }

D3D11BoundState& GraphicsBound() {
  // Trivially destructible, so it stays usable through every release at exit.
  static D3D11BoundState spare;
  return g_access != nullptr ? g_access->bound() : spare;
}

std::string GraphicsErrorText(const gfx::HRESULT& code, const std::string& call) {
  return "(" + call + ") " + gfx::ErrorText(code);
}

LoadResult FailedLoadCall(const gfx::HRESULT& result, const std::string& call, const std::string& context,
                          const std::string& path, const int& line) {
  const std::string text = GraphicsErrorText(result, call);
  return LoadResult::Failed(Fault::At(text, context, line), text + " ('" + path + "')");
}

}  // namespace moxtrell
