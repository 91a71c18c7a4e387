// Blend states.
#include "gfx/BlendState.h"

#include <new>

#include "gfx/GlEnums.h"

namespace moxtrell::gfx {

// Without IndependentBlendEnable, every target takes RenderTarget[0], so all kMaxRenderTargets
// entries are always filled.
void BlendState::Translate(const BlendDesc& desc, Target (&targets)[kMaxRenderTargets]) {
  for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
    const RenderTargetBlendDesc& rt = desc.RenderTarget[desc.IndependentBlendEnable ? i : 0];
    Target& t = targets[i];
    t.enable = rt.BlendEnable;
    t.src = GlBlendFactor(rt.SrcBlend);
    t.dst = GlBlendFactor(rt.DestBlend);
    t.src_alpha = GlBlendFactor(rt.SrcBlendAlpha);
    t.dst_alpha = GlBlendFactor(rt.DestBlendAlpha);
    t.op = GlBlendEquation(rt.BlendOp);
    t.op_alpha = GlBlendEquation(rt.BlendOpAlpha);
    // Only the low four bits of the write mask are kept, and higher bits are dropped.
    t.mask = rt.RenderTargetWriteMask & 15;
  }
}

// Translates before allocating, so a refused description leaves *state null and nothing made.
HRESULT BlendState::Create(DeviceCore* core, const BlendDesc& desc, BlendState** state) {
  if (state == nullptr) return E_POINTER;
  *state = nullptr;
  Target targets[kMaxRenderTargets];
  Translate(desc, targets);
  // Every entry is checked, including copies of target 0. Any factor or equation without an OpenGL
  // counterpart refuses the whole state.
  for (const Target& t : targets) {
    if (t.src == kGlInvalid || t.dst == kGlInvalid || t.src_alpha == kGlInvalid || t.dst_alpha == kGlInvalid ||
        t.op == kGlInvalid || t.op_alpha == kGlInvalid) {
      return E_INVALIDARG;
    }
  }
  BlendState* made = new (std::nothrow) BlendState(core);
  if (made == nullptr) return E_OUTOFMEMORY;
  // The description is kept as given, for GetDesc.
  made->desc_ = desc;
  for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) made->targets_[i] = targets[i];
  *state = made;
  return S_OK;
}

}  // namespace moxtrell::gfx
