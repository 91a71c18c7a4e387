// A pixel program.
#pragma once

#include "gfx/Shader.h"

namespace moxtrell::gfx {

// The pixel-stage shader. Only the befriended StageShader can construct it.
class PixelShader : public StageShader<PixelShader, ShaderCode::Stage::Pixel> {
  friend class StageShader;
  explicit PixelShader(DeviceCore* core) : StageShader(core) {}
};

}  // namespace moxtrell::gfx
