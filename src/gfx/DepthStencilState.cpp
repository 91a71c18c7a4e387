// Depth-stencil states.
#include "gfx/DepthStencilState.h"

#include <new>

#include "gfx/GlEnums.h"

namespace moxtrell::gfx {
namespace {

// A value without an OpenGL counterpart becomes kGlInvalid, which Create refuses through Valid.
DepthStencilState::Face TranslateFace(const DepthStencilOpDesc& op) {
  DepthStencilState::Face face;
  face.fail = GlStencilOp(op.StencilFailOp);
  face.depth_fail = GlStencilOp(op.StencilDepthFailOp);
  face.pass = GlStencilOp(op.StencilPassOp);
  face.func = GlCompare(op.StencilFunc);
  return face;
}

bool Valid(const DepthStencilState::Face& face) {
  return face.fail != kGlInvalid && face.depth_fail != kGlInvalid && face.pass != kGlInvalid && face.func != kGlInvalid;
}

}  // namespace

// The masks are carried over as given.
DepthStencilState::Gl DepthStencilState::Translate(const DepthStencilDesc& desc) {
  Gl gl;
  gl.depth_test = desc.DepthEnable;
  // Without the depth test nothing is written either, as OpenGL does too.
  gl.depth_write = desc.DepthEnable && desc.DepthWriteMask == DepthWriteMask::All;
  gl.depth_func = GlCompare(desc.DepthFunc);
  gl.stencil_test = desc.StencilEnable;
  gl.read_mask = desc.StencilReadMask;
  gl.write_mask = desc.StencilWriteMask;
  gl.front = TranslateFace(desc.FrontFace);
  gl.back = TranslateFace(desc.BackFace);
  return gl;
}

HRESULT DepthStencilState::Create(DeviceCore* core, const DepthStencilDesc& desc, DepthStencilState** state) {
  if (state == nullptr) return E_POINTER;
  *state = nullptr;
  // Depth and both faces are checked even when their test is off, so an invalid value is refused
  // whatever is enabled.
  const Gl gl = Translate(desc);
  if (gl.depth_func == kGlInvalid || !Valid(gl.front) || !Valid(gl.back)) return E_INVALIDARG;
  // Checked on its own because Translate only compares with All. Any other value would otherwise
  // read silently as no depth write.
  if (desc.DepthWriteMask != DepthWriteMask::Zero && desc.DepthWriteMask != DepthWriteMask::All) return E_INVALIDARG;
  DepthStencilState* made = new (std::nothrow) DepthStencilState(core);
  if (made == nullptr) return E_OUTOFMEMORY;
  made->desc_ = desc;
  made->gl_ = gl;
  *state = made;
  return S_OK;
}

}  // namespace moxtrell::gfx
