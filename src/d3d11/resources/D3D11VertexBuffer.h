// A mesh: vertices and 32-bit indices kept on the CPU and mirrored into dynamic GPU buffers,
// with tangents, bounds, the ray test, and a bind that skips what is already bound.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Log.h"
#include "d3d11/resources/D3D11BoundState.h"
#include "math/Math.h"
#include "media/mesh/Vertex.h"

namespace moxtrell::gfx {
class Buffer;
}

namespace moxtrell {

class D3D11VertexBuffer : public D3D11Bindable {
 public:
  explicit D3D11VertexBuffer(const VertexBufferType& type);
  D3D11VertexBuffer(const D3D11VertexBuffer&) = delete;
  D3D11VertexBuffer& operator=(const D3D11VertexBuffer&) = delete;
  ~D3D11VertexBuffer();

  // Copies the lists (tangents computed on the copies when asked), makes both GPU buffers
  // and the bounds. Fatal on an empty list; an index outside the vertices is refused.
  void Create(const std::vector<Vertex>& vertices, const std::vector<int>& indices, const bool& tangents);
  // The same, taking the lists over instead of copying them (a large model's mesh).
  void Create(std::vector<Vertex>&& vertices, std::vector<int>&& indices, const bool& tangents);
  // Rewrites both buffers in place; the counts must be those of the last Create.
  void Update(const std::vector<Vertex>& vertices, const std::vector<int>& indices, const bool& tangents);
  // The same, taking the lists over instead of copying them (a text laid out again).
  void Update(std::vector<Vertex>&& vertices, std::vector<int>&& indices, const bool& tangents);
  // For a buffer whose owner keeps the lists as its own master copy (a terrain's grid): the
  // buffer keeps no copy of them from now on. Create and Update take the lists straight to
  // the GPU, the ray test reads what the GPU buffers hold (the lists as last uploaded, as
  // with a copy), and vertices() and indices() are empty.
  void KeepNoCopy();
  void Set();
  void Draw();
  void CalculateTangents();
  // Nearest hit of the ray (world space) with the side of the triangles that shows under the
  // world matrix, its distance counted along the ray in world units; 0 without one.
  bool Intersect(const math::XMFLOAT3& origin, const math::XMFLOAT3& direction, float& distance,
                 const math::XMMATRIX& world);

  const math::BoundingBox& bounds() const { return bounds_; }
  void set_topology(const int& topology) { topology_ = topology; }
  const int& topology() const { return topology_; }
  const bool& valid() const { return valid_; }
  const VertexBufferType& type() const { return type_; }
  gfx::Buffer* buffer() const { return vertex_buffer_; }
  gfx::Buffer* index_buffer() const { return index_buffer_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

  // The mesh work without the GPU, shared by the operations above.
  // False (with the error logged) when the index count is not a multiple of three.
  static bool CalculateTangents(std::vector<Vertex>& vertices, const std::vector<int>& indices);
  // Around every position, in the mesh's own space.
  static math::BoundingBox ComputeBounds(const std::vector<Vertex>& vertices);
  // The ray in the mesh's own space. A triangle is hit from the side its corners go round
  // counter-clockwise (right-handed), or clockwise when other_winding is set. The triangles
  // are those the topology draws: none for lines, every run of three for a strip.
  static bool IntersectTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                                 math::FXMVECTOR origin, math::FXMVECTOR direction, const bool& other_winding,
                                 float& distance, const int& topology = 4);
  static bool IntersectTriangles(const Vertex* vertices, const std::size_t& vertex_count, const int* indices,
                                 const std::size_t& index_count, math::FXMVECTOR origin, math::FXMVECTOR direction,
                                 const bool& other_winding, float& distance, const int& topology = 4);
  // The fatal check of Create: true, with the fault filled in, when either list is empty.
  static bool Refuses(const std::vector<Vertex>& vertices, const std::vector<int>& indices, Fault& fault);
  // True when every index names a vertex; logs the first one that does not.
  static bool IndicesInRange(const std::vector<int>& indices, const std::size_t& vertex_count);

 private:
  void Release();
  // The checks of Create, then the old buffers released; false when the lists are refused.
  bool Replace(const std::vector<Vertex>& vertices, const std::vector<int>& indices);
  // The GPU buffers, counts and bounds of a Create made from these lists.
  void MakeBuffers(const std::vector<Vertex>& vertices, const std::vector<int>& indices);
  // The checks of Update; false (logged) when the lists cannot replace the buffers' contents.
  bool CanUpdate(const std::vector<Vertex>& vertices, const std::vector<int>& indices) const;
  // Writes the lists into the GPU buffers and takes their bounds.
  void Upload(const std::vector<Vertex>& vertices, const std::vector<int>& indices);
  // Tangents into the lists when asked, the lists sent to the GPU (MakeBuffers or Upload),
  // then kept as the copy when the buffer keeps one.
  void Take(std::vector<Vertex>&& vertices, std::vector<int>&& indices, const bool& tangents,
            void (D3D11VertexBuffer::*send)(const std::vector<Vertex>&, const std::vector<int>&));

  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  VertexBufferType type_;
  int topology_ = 4;
  gfx::Buffer* vertex_buffer_ = nullptr;
  gfx::Buffer* index_buffer_ = nullptr;
  int vertex_count_ = 0;
  int index_count_ = 0;
  bool valid_ = false;
  bool keeps_copy_ = true;
  math::BoundingBox bounds_;
};

}  // namespace moxtrell
