// The lines a render target collects during a frame ("drawLine"), drawn after its elements as
// one line list through the base effect's "Diffuse" technique, then forgotten.
#pragma once

#include <vector>

#include "core/SharedPtr.h"
#include "media/mesh/Vertex.h"

namespace moxtrell {

class D3D11Material;
struct D3D11Frame;
class D3D11VertexBuffer;

class D3D11LineBatch {
 public:
  D3D11LineBatch();
  D3D11LineBatch(const D3D11LineBatch&) = delete;
  D3D11LineBatch& operator=(const D3D11LineBatch&) = delete;
  ~D3D11LineBatch();

  // A line from (x1, y1, z1) in colour (r1, g1, b1) to (x2, y2, z2) in (r2, g2, b2); y is
  // negated unless the render settings invert it.
  void AddLine(const float& x1, const float& y1, const float& z1, const float& r1, const float& g1,
               const float& b1, const float& x2, const float& y2, const float& z2, const float& r2,
               const float& g2, const float& b2);
  // Draws the collected lines under the frame's constants and empties both lists; without lines
  // it does nothing.
  void Flush(const D3D11Frame& frame);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  SharedPtr<D3D11VertexBuffer> vertex_buffer_;
  SharedPtr<D3D11Material> material_;
};

}  // namespace moxtrell
