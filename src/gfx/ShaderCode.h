// The layer's compiled shader code: GLSL with what the device must know to bind its inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace moxtrell::gfx {

// What the compiler puts into a code blob and what shader and input-layout creation read
// back out of it. Opaque to the engine, which only passes the blob's bytes along.
struct ShaderCode {
  enum class Stage : std::uint32_t { Vertex = 0, Pixel = 1 };

  struct Input {
    // Upper case with its index, as "TEXCOORD0".
    std::string semantic;
    std::uint32_t location = 0;
  };
  struct Block {
    // The register (bN) and how many bytes of it the code reads.
    std::uint32_t slot = 0;
    std::uint32_t bytes = 0;
    // Flattened blocks are declared as one vec4 array of this name.
    bool flattened = false;
    std::string name;
  };
  struct Sampler {
    // Texture unit (the tN register) and the sampler register (sN) it is read with.
    std::uint32_t unit = 0;
    std::uint32_t sampler = 0;
  };

  Stage stage = Stage::Vertex;
  std::string glsl;
  std::vector<Input> inputs;
  std::vector<Block> blocks;
  std::vector<Sampler> samplers;
  // Pixel shaders: bit N set when the code writes render target N.
  std::uint32_t output_mask = 0;

  std::vector<std::uint8_t> Serialize() const;
  static bool Parse(const void* data, std::size_t size, ShaderCode* code);
};

}  // namespace moxtrell::gfx
