// Meshes on the CPU and in dynamic GPU buffers: tangents, bounds, the ray test and the bind.
#include "d3d11/resources/D3D11VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11Shader.h"
#include "gfx/Buffer.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "media/mesh/MeshTangents.h"

namespace moxtrell {

using namespace math;

namespace {

// A GPU buffer over count elements of the given size; fatal when it cannot be made.
gfx::Buffer* CreateDynamicBuffer(const void* data, const std::size_t& count, const std::size_t& size,
                                 const std::uint32_t& bind, const std::uint32_t& access) {
  // E_OUTOFMEMORY stays the result when the byte size does not fit 32 bits. CheckCreated then
  // reports it without the device being asked.
  gfx::Buffer* buffer = nullptr;
  gfx::HRESULT result = gfx::E_OUTOFMEMORY;
  // The product is checked before any cast. For example, 1,073,741,824 ints of 4 bytes make
  // 4,294,967,296 bytes, one past the largest 32-bit value.
  if (count * size <= std::numeric_limits<std::uint32_t>::max()) {
    gfx::BufferDesc description;
    description.ByteWidth = static_cast<std::uint32_t>(count * size);
    description.Usage = gfx::Usage::Dynamic;
    description.BindFlags = bind;
    description.CPUAccessFlags = access;
    description.MiscFlags = 0;
    description.StructureByteStride = 0;
    gfx::SubresourceData initial;
    initial.pSysMem = data;
    result = GraphicsDevice()->CreateBuffer(&description, &initial, &buffer);
  }
  CheckCreated(result, "CreateBuffer", "D3D11VertexBuffer::Create", __LINE__);
  return buffer;
}

// WriteDiscard replaces the whole buffer. bytes must not exceed the buffer's size, which callers
// ensure because CanUpdate insists on the counts the buffers were made with. A failed map logs and
// returns without Unmap.
void WriteBuffer(gfx::Buffer* buffer, const void* data, const std::size_t& bytes) {
  gfx::DeviceContext* context = GraphicsContext();
  gfx::MappedSubresource mapped;
  const gfx::HRESULT result = context->Map(buffer, 0, gfx::MapType::WriteDiscard, 0, &mapped);
  if (gfx::Failed(result) || mapped.pData == nullptr) {
    Log(LogSeverity::Error, GraphicsErrorText(result, "Map") + ", the vertex buffer keeps its contents");
    return;
  }
  std::memcpy(mapped.pData, data, bytes);
  context->Unmap(buffer, 0);
}

// A GPU buffer mapped for reading for as long as it lives; data is null when the map failed.
struct BufferReading {
  // Mapping for Read works only on buffers that MakeBuffers gave read access, which it does when
  // no copy is kept.
  explicit BufferReading(gfx::Buffer* buffer) : buffer(buffer) {
    gfx::MappedSubresource mapped;
    result = GraphicsContext()->Map(buffer, 0, gfx::MapType::Read, 0, &mapped);
    if (gfx::Succeeded(result)) {
      data = mapped.pData;
    }
  }
  // Unmap runs only after a successful map, including when Intersect returns early.
  ~BufferReading() {
    if (data != nullptr) {
      GraphicsContext()->Unmap(buffer, 0);
    }
  }
  BufferReading(const BufferReading&) = delete;
  BufferReading& operator=(const BufferReading&) = delete;
  gfx::Buffer* buffer;
  gfx::HRESULT result = gfx::E_FAIL;
  const void* data = nullptr;
};

}  // namespace

D3D11VertexBuffer::D3D11VertexBuffer(const VertexBufferType& type) : type_(type) {}

// After Release, or before any Create, valid_ is false and nothing is released here.
D3D11VertexBuffer::~D3D11VertexBuffer() {
  if (valid_) {
    ReleaseHeld(vertex_buffer_, "D3D11VertexBuffer::~D3D11VertexBuffer::vertex_buffer_", __LINE__);
    ReleaseHeld(index_buffer_, "D3D11VertexBuffer::~D3D11VertexBuffer::index_buffer_", __LINE__);
  }
}

bool D3D11VertexBuffer::IndicesInRange(const std::vector<int>& indices, const std::size_t& vertex_count) {
  return moxtrell::IndicesInRange(indices, vertex_count);
}

// Both GPU buffers are released, but vertex_count_, index_count_ and bounds_ keep their old values
// until MakeBuffers sets them again.
void D3D11VertexBuffer::Release() {
  // The pipeline may still hold the old buffers; the record, seeing new ones, binds them next.
  ReleaseHeld(vertex_buffer_, "D3D11VertexBuffer::Create::vertex_buffer_", __LINE__);
  ReleaseHeld(index_buffer_, "D3D11VertexBuffer::Create::index_buffer_", __LINE__);
  valid_ = false;
}

// Swapping with empty vectors frees their storage, which clear would keep. The flag is read when
// buffers are made, so calling this before Create is what gives the buffers read access for the
// ray test.
void D3D11VertexBuffer::KeepNoCopy() {
  keeps_copy_ = false;
  std::vector<Vertex>().swap(vertices_);
  std::vector<int>().swap(indices_);
}

bool D3D11VertexBuffer::Refuses(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                                Fault& fault) {
  // Empty vertices are checked first, so with both lists empty the fault names the vertices.
  if (vertices.empty()) {
    fault = Fault::At("There are no vertices to create a vertex buffer with", "D3D11VertexBuffer::Create", __LINE__);
    return true;
  }
  if (indices.empty()) {
    fault = Fault::At("There are no indices to create an index buffer with", "D3D11VertexBuffer::Create", __LINE__);
    return true;
  }
  return false;
}

// Indices out of range return false before anything is released, so the old buffers and copy stay.
// Only lists that pass replace a valid buffer.
bool D3D11VertexBuffer::Replace(const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  Fault fault;
  if (Refuses(vertices, indices, fault)) {
    Assert(fault);
  }
  if (!IndicesInRange(indices, vertices.size())) {
    return false;
  }
  if (valid_) {
    Release();
  }
  return true;
}

// The counts and bounds are set only after both buffers are requested, and valid_ is set last.
void D3D11VertexBuffer::MakeBuffers(const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  // Without a copy of its own the buffer reads its GPU buffers back for the ray test.
  const std::uint32_t access = keeps_copy_ ? gfx::CpuAccess::Write : gfx::CpuAccess::Write | gfx::CpuAccess::Read;
  vertex_buffer_ = CreateDynamicBuffer(vertices.data(), vertices.size(), sizeof(Vertex), gfx::BindFlag::VertexBuffer,
                                       access);
  index_buffer_ = CreateDynamicBuffer(indices.data(), indices.size(), sizeof(int), gfx::BindFlag::IndexBuffer, access);
  vertex_count_ = static_cast<int>(vertices.size());
  index_count_ = static_cast<int>(indices.size());
  bounds_ = ComputeBounds(vertices);
  valid_ = true;
}

// Tangents write into the vertices and a kept copy stores the lists, so either case copies them
// and takes the moving overload. Otherwise the caller's lists go straight to the GPU with no copy.
void D3D11VertexBuffer::Create(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                               const bool& tangents) {
  if (keeps_copy_ || tangents) {
    Create(std::vector<Vertex>(vertices), std::vector<int>(indices), tangents);
    return;
  }
  if (Replace(vertices, indices)) {
    MakeBuffers(vertices, indices);
  }
}

void D3D11VertexBuffer::Create(std::vector<Vertex>&& vertices, std::vector<int>&& indices, const bool& tangents) {
  if (Replace(vertices, indices)) {
    Take(std::move(vertices), std::move(indices), tangents, &D3D11VertexBuffer::MakeBuffers);
  }
}

// send reads the lists after any tangents are added. They move into the copy only after that, and
// without a copy they are dropped on return.
void D3D11VertexBuffer::Take(std::vector<Vertex>&& vertices, std::vector<int>&& indices, const bool& tangents,
                             void (D3D11VertexBuffer::*send)(const std::vector<Vertex>&, const std::vector<int>&)) {
  if (tangents) {
    CalculateTangents(vertices, indices);
  }
  (this->*send)(vertices, indices);
  if (keeps_copy_) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
  }
}

// The counts must match those at Create because WriteBuffer writes into buffers of that size. For
// example, a buffer made with 24 vertices refuses 25.
bool D3D11VertexBuffer::CanUpdate(const std::vector<Vertex>& vertices, const std::vector<int>& indices) const {
  if (!valid_) {
    Log(LogSeverity::Warning, "Attempted to update an invalid vertex buffer");
    return false;
  }
  if (vertices.size() != static_cast<std::size_t>(vertex_count_) ||
      indices.size() != static_cast<std::size_t>(index_count_)) {
    Log(LogSeverity::Error,
        "Could not update vertex buffer, the current vertices/indices sizes are not equal to the ones buffered");
    return false;
  }
  return IndicesInRange(indices, vertices.size());
}

void D3D11VertexBuffer::Upload(const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  WriteBuffer(vertex_buffer_, vertices.data(), vertices.size() * sizeof(Vertex));
  // A text re-set at its length keeps its indices: the GPU's copy of them is left alone.
  if (!keeps_copy_ || indices != indices_) {
    WriteBuffer(index_buffer_, indices.data(), indices.size() * sizeof(int));
  }
  bounds_ = ComputeBounds(vertices);
}

// In the kept-copy branch the index buffer is written before indices_ is assigned. After the
// assignment, Upload compares the lists as equal and leaves the GPU indices alone.
void D3D11VertexBuffer::Update(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                               const bool& tangents) {
  if (!CanUpdate(vertices, indices)) {
    return;
  }
  if (keeps_copy_) {
    if (indices != indices_) {
      WriteBuffer(index_buffer_, indices.data(), indices.size() * sizeof(int));
    }
    // Assigned, so the copy's storage is reused.
    vertices_ = vertices;
    indices_ = indices;
    if (tangents) {
      CalculateTangents();
    }
    Upload(vertices_, indices_);
  } else if (tangents) {
    // Tangents go into a copy, the caller's lists staying as they are.
    std::vector<Vertex> with_tangents(vertices);
    CalculateTangents(with_tangents, indices);
    Upload(with_tangents, indices);
  } else {
    Upload(vertices, indices);
  }
}

// Upload compares the new indices with indices_ before Take moves the new lists in, so changed
// indices are still written.
void D3D11VertexBuffer::Update(std::vector<Vertex>&& vertices, std::vector<int>&& indices, const bool& tangents) {
  if (CanUpdate(vertices, indices)) {
    Take(std::move(vertices), std::move(indices), tangents, &D3D11VertexBuffer::Upload);
  }
}

// The topology is read back and set only when it differs.
void D3D11VertexBuffer::Set() {
  if (!valid_) {
    Log(LogSeverity::Warning, "Attempted to set an invalid vertex buffer");
    return;
  }
  GraphicsBound().BindVertexBuffer(*this);
  gfx::DeviceContext* context = GraphicsContext();
  // The read-back starts from Undefined, which a stored topology never matches, so any real
  // topology gets set.
  gfx::PrimitiveTopology current = gfx::PrimitiveTopology::Undefined;
  context->IAGetPrimitiveTopology(&current);
  const gfx::PrimitiveTopology wanted = static_cast<gfx::PrimitiveTopology>(topology_);
  if (current != wanted) {
    context->IASetPrimitiveTopology(wanted);
  }
}

// Nothing is drawn unless the shader bound last made both its programs. The draw covers
// index_count_ indices from the start of the buffers.
void D3D11VertexBuffer::Draw() {
  if (!valid_) {
    Log(LogSeverity::Warning, "Attempted to draw an invalid vertex buffer");
    return;
  }
  const D3D11Shader* shader = GraphicsBound().shader();
  if (shader == nullptr || !shader->valid()) {
    return;
  }
  GraphicsContext()->DrawIndexed(static_cast<std::uint32_t>(index_count_), 0, 0);
}

void D3D11VertexBuffer::CalculateTangents() { CalculateTangents(vertices_, indices_); }

bool D3D11VertexBuffer::CalculateTangents(std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  return moxtrell::CalculateTangents(vertices, indices);
}

// The stride of sizeof(Vertex) picks x, y and z from each vertex's position. An empty list gives a
// default-constructed box.
BoundingBox D3D11VertexBuffer::ComputeBounds(const std::vector<Vertex>& vertices) {
  BoundingBox bounds;
  if (vertices.empty()) {
    return bounds;
  }
  BoundingBox::CreateFromPoints(bounds, vertices.size(), reinterpret_cast<const XMFLOAT3*>(&vertices[0].position),
                                sizeof(Vertex));
  return bounds;
}

bool D3D11VertexBuffer::IntersectTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                                           FXMVECTOR origin, FXMVECTOR direction, const bool& other_winding,
                                           float& distance, const int& topology) {
  return IntersectTriangles(vertices.data(), vertices.size(), indices.data(), indices.size(), origin, direction,
                            other_winding, distance, topology);
}

// distance is reset first, so every false return leaves it at 0.
bool D3D11VertexBuffer::IntersectTriangles(const Vertex* vertices, const std::size_t& vertex_count,
                                           const int* indices, const std::size_t& index_count, FXMVECTOR origin,
                                           FXMVECTOR direction, const bool& other_winding, float& distance,
                                           const int& topology) {
  distance = 0.0f;
  const auto drawn = static_cast<gfx::PrimitiveTopology>(topology);
  // Lines enclose nothing a ray could hit.
  if (drawn == gfx::PrimitiveTopology::LineList || drawn == gfx::PrimitiveTopology::LineStrip) {
    return false;
  }
  const auto position = [&](const int& index) {
    const XMFLOAT4& p = vertices[index].position;
    return XMVectorSet(p.x, p.y, p.z, 0.0f);
  };
  // A list draws each whole triple; a strip each run of three, every second one turned to face
  // the way the first does, as the pipeline draws them.
  const bool strip = drawn == gfx::PrimitiveTopology::TriangleStrip;
  const std::size_t step = strip ? 1 : 3;
  bool hit = false;
  float nearest = 0.0f;
  const std::size_t count = vertex_count;
  // The loop stops while a whole triangle still fits. With 7 list indices, k takes 0 and 3 and the
  // last index is unused; with 5 strip indices, k takes 0, 1 and 2.
  for (std::size_t k = 0; k + 2 < index_count; k += step) {
    int i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
    // A triangle with any index outside the vertices is skipped, not the whole test.
    if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<std::size_t>(i0) >= count ||
        static_cast<std::size_t>(i1) >= count || static_cast<std::size_t>(i2) >= count) {
      continue;
    }
    // The swap happens when exactly one of "odd strip triangle" and other_winding holds. For
    // example, k = 1 in a strip swaps when other_winding is false and keeps the order when it is
    // true.
    if ((strip && k % 2 == 1) != other_winding) {
      std::swap(i1, i2);
    }
    float t = 0.0f;
    if (IntersectRayTriangle(origin, direction, position(i0), position(i1), position(i2), t) &&
        (!hit || t < nearest)) {
      nearest = t;
      hit = true;
    }
  }
  distance = hit ? nearest : 0.0f;
  return hit;
}

bool D3D11VertexBuffer::Intersect(const XMFLOAT3& origin, const XMFLOAT3& direction, float& distance,
                                  const XMMATRIX& world) {
  XMVECTOR determinant;
  const XMMATRIX inverse = XMMatrixInverse(&determinant, world);
  const XMVECTOR local_origin = XMVector3TransformCoord(XMLoadFloat3(&origin), inverse);
  // The direction is moved as a vector, without translation. own_length is its length in the
  // mesh's space: for a world that scales by 2 and a unit direction, it is 0.5.
  const XMVECTOR stretched = XMVector3TransformNormal(XMLoadFloat3(&direction), inverse);
  const float own_length = XMVectorGetX(XMVector3Length(stretched));
  const XMVECTOR local_direction = XMVector3Normalize(stretched);
  // The pipeline shows the triangles that wind clockwise in world space, whose y runs down the
  // screen; a world matrix that mirrors turns that round in the mesh's own space.
  const bool other_winding = XMVectorGetX(determinant) > 0.0f;
  bool hit = false;
  // Without valid buffers the copy is used even when empty, which gives no hit.
  if (keeps_copy_ || !valid_) {
    hit = IntersectTriangles(vertices_, indices_, local_origin, local_direction, other_winding, distance, topology_);
  } else {
    // Both buffers stay mapped until the end of this branch, early return included.
    const BufferReading vertices(vertex_buffer_);
    const BufferReading indices(index_buffer_);
    if (vertices.data == nullptr || indices.data == nullptr) {
      distance = 0.0f;
      Log(LogSeverity::Error, GraphicsErrorText(vertices.data == nullptr ? vertices.result : indices.result, "Map") +
                                  ", the ray test of the vertex buffer finds no hit");
      return false;
    }
    hit = IntersectTriangles(static_cast<const Vertex*>(vertices.data), static_cast<std::size_t>(vertex_count_),
                             static_cast<const int*>(indices.data), static_cast<std::size_t>(index_count_),
                             local_origin, local_direction, other_winding, distance, topology_);
  }
  // Counted along the ray as it was given: one of the mesh's own units is not one of the world's.
  if (hit) {
    // In that example, a local hit at 3 becomes 3 × 1 / 0.5 = 6, the world distance.
    distance *= XMVectorGetX(XMVector3Length(XMLoadFloat3(&direction))) / own_length;
  }
  return hit;
}

}  // namespace moxtrell
