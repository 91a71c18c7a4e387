// The one vertex record of every mesh the engine draws, and the kinds of vertex buffer.
#pragma once

#include <cstddef>

#include "math/Math.h"

namespace moxtrell {

// 76 bytes, 19 floats with no padding: this is also the layout of the GPU vertex buffers
// (stride 76) and of the input layout every shader reads.
struct Vertex {
  math::XMFLOAT4 position;
  math::XMFLOAT4 colour;
  math::XMFLOAT2 tex_coords;
  math::XMFLOAT3 normal;
  math::XMFLOAT3 tangent;
  math::XMFLOAT3 bitangent;
};

static_assert(sizeof(Vertex) == 76, "the vertex record is a GPU format");
static_assert(offsetof(Vertex, colour) == 16 && offsetof(Vertex, tex_coords) == 32 &&
                  offsetof(Vertex, normal) == 40 && offsetof(Vertex, tangent) == 52 &&
                  offsetof(Vertex, bitangent) == 64,
              "the vertex record is a GPU format");

// A white vertex of a flat quad facing +z, at (x, y) with texture coordinates (u, v).
inline Vertex FlatVertex(const float& x, const float& y, const float& u, const float& v) {
  Vertex vertex{};
  vertex.position = math::XMFLOAT4(x, y, 0.0f, 1.0f);
  vertex.colour = math::XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  vertex.tex_coords = math::XMFLOAT2(u, v);
  vertex.normal = math::XMFLOAT3(0.0f, 0.0f, 1.0f);
  return vertex;
}

// Fixed when a buffer is made. Every Quad buffer holds the same unit quad, so the bind of one
// serves them all.
enum class VertexBufferType : int {
  ScreenQuad = 0,
  Quad = 1,
  Other = 2,
};

}  // namespace moxtrell
