// Sampler states as OpenGL sampler objects.
#include "gfx/SamplerState.h"

#include <epoxy/gl.h>

#include <cmath>
#include <new>

#include "gfx/DeviceCore.h"
#include "gfx/GlEnums.h"

namespace moxtrell::gfx {

// OpenGL names are deleted only while the context lives; after Surface::ContextDestroyed, gl() is
// false and the destructor frees only memory.
SamplerState::~SamplerState() {
  if (name_ != 0 && gl()) glDeleteSamplers(1, &name_);
  if (base_level_name_ != 0 && gl()) glDeleteSamplers(1, &base_level_name_);
}

// Returns false before any parameter is set when any address mode has no OpenGL value.
bool SamplerState::Apply(std::uint32_t sampler, const SamplerDesc& desc, bool base_level) {
  const auto filter = static_cast<std::uint32_t>(desc.Filter);
  const GLenum wrap_u = GlAddressMode(desc.AddressU);
  const GLenum wrap_v = GlAddressMode(desc.AddressV);
  const GLenum wrap_w = GlAddressMode(desc.AddressW);
  if (wrap_u == kGlInvalid || wrap_v == kGlInvalid || wrap_w == kGlInvalid) return false;
  // Anisotropic filtering forces all three stages to linear. Example: filter 0x14 makes min and
  // mag linear but not mip, which gives GL_LINEAR_MIPMAP_NEAREST, or GL_LINEAR for the base-level
  // twin.
  const bool anisotropic = (filter & 0x40) != 0;
  const bool mip_linear = anisotropic || (filter & 0x1) != 0;
  const bool mag_linear = anisotropic || (filter & 0x4) != 0;
  const bool min_linear = anisotropic || (filter & 0x10) != 0;
  GLenum min = min_linear ? (mip_linear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                          : (mip_linear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  if (base_level) min = min_linear ? GL_LINEAR : GL_NEAREST;
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min));
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, mag_linear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap_u));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap_v));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, static_cast<GLint>(wrap_w));
  glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, desc.MipLODBias);
  glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.MinLOD);
  glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.MaxLOD);
  glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, desc.BorderColor);
  if (anisotropic && epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
    // The amount is clamped to 1..16, so 0 becomes 1 and 32 becomes 16. Without the extension the
    // sampler still filters linearly at every stage.
    const float amount = desc.MaxAnisotropy < 1 ? 1.0f : static_cast<float>(desc.MaxAnisotropy > 16 ? 16 : desc.MaxAnisotropy);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, amount);
  }
  // Bit 0x80 turns on depth comparison with the description's function.
  if ((filter & 0x80) != 0) {
    glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(GlCompare(desc.ComparisonFunc)));
  }
  return true;
}

HRESULT SamplerState::Create(DeviceCore* core, const SamplerDesc& desc, SamplerState** state) {
  if (state == nullptr) return E_POINTER;
  *state = nullptr;
  if (!core->alive()) return DXGI_ERROR_DEVICE_REMOVED;
  SamplerState* made = new (std::nothrow) SamplerState(core);
  if (made == nullptr) return E_OUTOFMEMORY;
  made->desc_ = desc;
  glCreateSamplers(1, &made->name_);
  // If Apply rejects the description, the half-made state is released, its destructor deletes the
  // sampler name, and the result is E_INVALIDARG.
  if (!Apply(made->name_, desc)) {
    made->Release();
    return E_INVALIDARG;
  }
  // Where a draw never minifies, the filter reads the base level whatever the levels below
  // hold; a sampler without levels spares llvmpipe the choice of a level at every pixel.
  const auto filter = static_cast<std::uint32_t>(desc.Filter);
  // 0xC0 covers the anisotropic and comparison bits. The twin is filled from a description that
  // already passed Apply, so its result needs no check. Example: bias 0 gives magnified_up_to 1,
  // bias 1 gives 0.5 and bias -1 gives 2.
  if ((filter & 0xC0) == 0 && desc.MinLOD <= 0.0f) {
    glCreateSamplers(1, &made->base_level_name_);
    Apply(made->base_level_name_, desc, true);
    made->magnified_up_to_ = std::exp2(-desc.MipLODBias);
  }
  core->Check("CreateSamplerState");
  *state = made;
  return S_OK;
}

}  // namespace moxtrell::gfx
