// A vertex program.
#pragma once

#include "gfx/Shader.h"

namespace moxtrell::gfx {

class VertexShader : public Shader {
 public:
  // Layer internals.
  static HRESULT Create(DeviceCore* core, const void* bytecode, std::size_t size, VertexShader** shader) {
    return Make(core, bytecode, size, ShaderCode::Stage::Vertex, shader);
  }

 private:
  friend class Shader;
  explicit VertexShader(DeviceCore* core) : Shader(core) {}
};

}  // namespace moxtrell::gfx
