// The unit square from (0, 0) to (1, 1), its texture coordinates equal to its position.
#include "d3d11/elements/D3D11Quad.h"

#include <vector>

#include "core/AllocatedMemory.h"
#include "d3d11/resources/D3D11VertexBuffer.h"

namespace moxtrell {

using namespace math;

namespace {

// Builds the four corners in the order (0,0), (0,1), (1,0), (1,1), so corner k is vertex k for the
// index list in the constructor; each corner's texture coordinates repeat its x and y.
std::vector<Vertex> SquareVertices() {
  const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
  std::vector<Vertex> vertices;
  for (const auto& corner : corners) {
    vertices.push_back(FlatVertex(corner[0], corner[1], corner[0], corner[1]));
  }
  return vertices;
}

}  // namespace

D3D11Quad::D3D11Quad(const v8::FunctionCallbackInfo<v8::Value>& args)
    : D3D11RenderElement(args),
      vertex_buffer_(AllocatedMemory::Construct<D3D11VertexBuffer>(VertexBufferType::Quad)) {
  // Function-local statics, so the vertex and index lists are built once and every quad after the
  // first reuses them; each quad still fills its own buffer object from them.
  static const std::vector<Vertex> vertices = SquareVertices();
  // Two triangles share the diagonal from vertex 0 (0,0) to vertex 3 (1,1): 0,1,3 is
  // (0,0),(0,1),(1,1) and 0,3,2 is (0,0),(1,1),(1,0).
  static const std::vector<int> indices = {0, 1, 3, 0, 3, 2};
  vertex_buffer_->Create(vertices, indices, true);
}

D3D11Quad::~D3D11Quad() = default;

// The buffer stays owned by vertex_buffer_; callers get a plain pointer that lives as long as the
// quad.
D3D11VertexBuffer* D3D11Quad::vertex_buffer() { return vertex_buffer_.get(); }

}  // namespace moxtrell
