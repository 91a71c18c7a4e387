// The one input layout: how the vertex shaders read the Vertex record.
#pragma once

#include <vector>

#include "gfx/Types.h"

namespace moxtrell::gfx {
class Blob;
class InputLayout;
}  // namespace moxtrell::gfx

namespace moxtrell {

class D3D11InputLayout {
 public:
  D3D11InputLayout() = default;
  D3D11InputLayout(const D3D11InputLayout&) = delete;
  D3D11InputLayout& operator=(const D3D11InputLayout&) = delete;
  ~D3D11InputLayout();

  // Fatal without vertex-shader code (the base shader did not compile) or when creation fails.
  void Create(const std::vector<gfx::InputElementDesc>& elements, gfx::Blob* vertex_shader_code);
  void Set();

  // The six elements of Vertex, at its offsets, all in slot 0.
  static std::vector<gfx::InputElementDesc> VertexElements();

  const bool& valid() const { return valid_; }

 private:
  gfx::InputLayout* input_layout_ = nullptr;
  bool valid_ = false;
};

}  // namespace moxtrell
