// The enumeration tables between the layer and OpenGL.
#include "gfx/GlEnums.h"

#include <epoxy/gl.h>

namespace moxtrell::gfx {

// Each case returns the OpenGL factor token of the same meaning. A value that no case names falls
// out of the switch to kGlInvalid, which cannot be mistaken for GL_ZERO (0).
std::uint32_t GlBlendFactor(Blend blend) {
  switch (blend) {
    case Blend::Zero: return GL_ZERO;
    case Blend::One: return GL_ONE;
    case Blend::SrcColor: return GL_SRC_COLOR;
    case Blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case Blend::SrcAlpha: return GL_SRC_ALPHA;
    case Blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::DestAlpha: return GL_DST_ALPHA;
    case Blend::InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case Blend::DestColor: return GL_DST_COLOR;
    case Blend::InvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case Blend::SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    // The blend colour of the constant factors is whatever OMSetBlendState was given.
    case Blend::BlendFactor: return GL_CONSTANT_COLOR;
    // This is one minus the same constant colour that BlendFactor uses, applied per channel.
    case Blend::InvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    // The Src1 factors read the pixel shader's second colour output, so they only act under
    // dual-source blending.
    case Blend::Src1Color: return GL_SRC1_COLOR;
    case Blend::InvSrc1Color: return GL_ONE_MINUS_SRC1_COLOR;
    case Blend::Src1Alpha: return GL_SRC1_ALPHA;
    case Blend::InvSrc1Alpha: return GL_ONE_MINUS_SRC1_ALPHA;
  }
  // This is reached only for a Blend value outside the enumeration, such as one cast from an
  // unchecked integer.
  return kGlInvalid;
}

// The mapping is one to one. Under GL_MIN and GL_MAX, OpenGL ignores the blend factors and
// compares source and destination directly.
std::uint32_t GlBlendEquation(BlendOp op) {
  switch (op) {
    case BlendOp::Add: return GL_FUNC_ADD;
    case BlendOp::Subtract: return GL_FUNC_SUBTRACT;
    case BlendOp::RevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::Min: return GL_MIN;
    case BlendOp::Max: return GL_MAX;
  }
  return kGlInvalid;
}

// This one-to-one mapping is shared by any depth, stencil or sampler comparison that takes a
// ComparisonFunc.
std::uint32_t GlCompare(ComparisonFunc func) {
  switch (func) {
    case ComparisonFunc::Never: return GL_NEVER;
    case ComparisonFunc::Less: return GL_LESS;
    case ComparisonFunc::Equal: return GL_EQUAL;
    case ComparisonFunc::LessEqual: return GL_LEQUAL;
    case ComparisonFunc::Greater: return GL_GREATER;
    case ComparisonFunc::NotEqual: return GL_NOTEQUAL;
    case ComparisonFunc::GreaterEqual: return GL_GEQUAL;
    case ComparisonFunc::Always: return GL_ALWAYS;
  }
  return kGlInvalid;
}

std::uint32_t GlStencilOp(StencilOp op) {
  switch (op) {
    case StencilOp::Keep: return GL_KEEP;
    case StencilOp::Zero: return GL_ZERO;
    case StencilOp::Replace: return GL_REPLACE;
    // The saturating operations are OpenGL's plain ones; the plain ones wrap.
    case StencilOp::IncrSat: return GL_INCR;
    case StencilOp::DecrSat: return GL_DECR;
    case StencilOp::Invert: return GL_INVERT;
    // The wrapping forms roll over instead of clamping. With an 8-bit stencil, 255 plus one
    // becomes 0 under Incr, while IncrSat keeps 255.
    case StencilOp::Incr: return GL_INCR_WRAP;
    case StencilOp::Decr: return GL_DECR_WRAP;
  }
  return kGlInvalid;
}

// Only list and strip topologies of points, lines and triangles have a token here.
std::uint32_t GlTopology(PrimitiveTopology topology) {
  switch (topology) {
    case PrimitiveTopology::PointList: return GL_POINTS;
    case PrimitiveTopology::LineList: return GL_LINES;
    case PrimitiveTopology::LineStrip: return GL_LINE_STRIP;
    case PrimitiveTopology::TriangleList: return GL_TRIANGLES;
    case PrimitiveTopology::TriangleStrip: return GL_TRIANGLE_STRIP;
    // Undefined gets the same kGlInvalid as an out-of-range value, so a caller cannot tell the two
    // apart.
    case PrimitiveTopology::Undefined: return kGlInvalid;
  }
  return kGlInvalid;
}

// Border samples the sampler's border colour outside the texture. MirrorOnce mirrors one copy and
// then clamps to the edge.
std::uint32_t GlAddressMode(TextureAddressMode mode) {
  switch (mode) {
    case TextureAddressMode::Wrap: return GL_REPEAT;
    case TextureAddressMode::Mirror: return GL_MIRRORED_REPEAT;
    case TextureAddressMode::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureAddressMode::Border: return GL_CLAMP_TO_BORDER;
    case TextureAddressMode::MirrorOnce: return GL_MIRROR_CLAMP_TO_EDGE;
  }
  return kGlInvalid;
}

}  // namespace moxtrell::gfx
