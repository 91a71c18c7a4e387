// A vertex program.
#pragma once

#include "gfx/Shader.h"

namespace moxtrell::gfx {

class VertexShader : public StageShader<VertexShader, ShaderCode::Stage::Vertex> {
  // StageShader is a friend so that it can reach the private constructor below.
  friend class StageShader;
  explicit VertexShader(DeviceCore* core) : StageShader(core) {}
};

}  // namespace moxtrell::gfx
