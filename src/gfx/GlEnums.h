// Translations of the layer's enumerations into OpenGL's.
#pragma once

#include <cstdint>

#include "gfx/Types.h"

namespace moxtrell::gfx {

// Each returns kGlInvalid for a value outside its enumeration (0 is GL_ZERO and GL_POINTS).
constexpr std::uint32_t kGlInvalid = 0xFFFFFFFFu;

std::uint32_t GlBlendFactor(Blend blend);
std::uint32_t GlBlendEquation(BlendOp op);
std::uint32_t GlCompare(ComparisonFunc func);
std::uint32_t GlStencilOp(StencilOp op);
std::uint32_t GlTopology(PrimitiveTopology topology);
std::uint32_t GlAddressMode(TextureAddressMode mode);

}  // namespace moxtrell::gfx
