// Fixed locations for HLSL semantics, so that separately compiled stages and the one input
// layout agree on where each value travels.
#pragma once

#include <cstdint>
#include <string>

namespace moxtrell::gfx {

// The engine's vertex inputs and the usual varyings have fixed places; any other semantic
// gets the next free place the first time a shader names it, for the rest of the process.
class SemanticRegistry {
 public:
  static constexpr std::uint32_t kNone = ~0u;
  static constexpr std::uint32_t kVertexInputs = 16;
  // The last varying location is kept free for the layer's own use.
  static constexpr std::uint32_t kVaryings = 31;

  // Upper case, with the index written out: "texcoord" and "TEXCOORD0" are one semantic.
  static std::string Normalise(const std::string& semantic);
  // kNone once every place is taken.
  static std::uint32_t VertexInput(const std::string& normalised);
  static std::uint32_t Varying(const std::string& normalised);
};

}  // namespace moxtrell::gfx
