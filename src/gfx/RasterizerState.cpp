// Rasterizer states.
#include "gfx/RasterizerState.h"

#include <new>

namespace moxtrell::gfx {

// Only fill mode and cull mode are checked. The rest of the description is copied as given, and no
// OpenGL object is made, so the state holds nothing but its description.
HRESULT RasterizerState::Create(DeviceCore* core, const RasterizerDesc& desc, RasterizerState** state) {
  if (state == nullptr) return E_POINTER;
  *state = nullptr;
  if (desc.FillMode != FillMode::Solid && desc.FillMode != FillMode::Wireframe) return E_INVALIDARG;
  if (desc.CullMode != CullMode::None && desc.CullMode != CullMode::Front && desc.CullMode != CullMode::Back) {
    return E_INVALIDARG;
  }
  RasterizerState* made = new (std::nothrow) RasterizerState(core);
  if (made == nullptr) return E_OUTOFMEMORY;
  made->desc_ = desc;
  *state = made;
  return S_OK;
}

}  // namespace moxtrell::gfx
