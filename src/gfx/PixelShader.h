// A pixel program.
#pragma once

#include "gfx/Shader.h"

namespace moxtrell::gfx {

class PixelShader : public Shader {
 public:
  // Layer internals.
  static HRESULT Create(DeviceCore* core, const void* bytecode, std::size_t size, PixelShader** shader) {
    return Make(core, bytecode, size, ShaderCode::Stage::Pixel, shader);
  }

 private:
  friend class Shader;
  explicit PixelShader(DeviceCore* core) : Shader(core) {}
};

}  // namespace moxtrell::gfx
