// The script-built element: its vertex and index lists, and building its buffer from them.
#include "d3d11/elements/D3D11Polygon.h"

#include <string>

#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "d3d11/resources/D3D11VertexBuffer.h"

namespace moxtrell {

using namespace math;

namespace {

// The text shared by SetTopology's warning and Buildable's error, so both name the same four
// numbers.
const char* const kTopologies =
    "a polygon's topology is one of Topology.TriangleStrip (5), Topology.TriangleList (4), Topology.LineList (2) or "
    "Topology.LineStrip (3)";

// True when i is a position of a list of that size; otherwise logs what was attempted, as
// "Attempted to <action> at index 'i', this is out of bounds; <list> size is 'size'".
bool InBounds(const int& i, const std::size_t& size, const char* action, const char* list) {
  // The sign is tested before the cast, so an index of -1 is refused rather than turned into a
  // huge unsigned value.
  if (i >= 0 && static_cast<std::size_t>(i) < size) {
    return true;
  }
  Log(LogSeverity::Error, std::string("Attempted to ") + action + " at index '" + std::to_string(i) +
                              "', this is out of bounds; " + list + " size is '" + std::to_string(size) + "'");
  return false;
}

// Callers check the position with InBounds first. Later items shift down by one, and indices are
// not renumbered, so an index that named a later vertex now names the one after it.
template <typename T>
void EraseAt(std::vector<T>& list, const int& i) {
  list.erase(list.begin() + i);
}

}  // namespace

D3D11Polygon::D3D11Polygon(const v8::FunctionCallbackInfo<v8::Value>& args)
    : D3D11RenderElement(args),
      vertex_buffer_(AllocatedMemory::Construct<D3D11VertexBuffer>(VertexBufferType::Other)) {}

D3D11Polygon::~D3D11Polygon() = default;

void D3D11Polygon::SetTopology(const int& topology) {
  // Stored all the same: create and flush refuse it, and the buffer never gets it.
  if (!IsTopology(topology)) {
    Log(LogSeverity::Warning, "The topology '" + std::to_string(topology) + "' was set on a polygon, but " +
                                  kTopologies + "; create and flush refuse it until another is set");
  }
  topology_ = topology;
}

bool D3D11Polygon::IsTopology(const int& topology) {
  // Any int outside the four enumerators matches no case and falls through to false, for example
  // 0, 1 or 6.
  switch (static_cast<Topology>(topology)) {
    case Topology::LineList:
    case Topology::LineStrip:
    case Topology::TriangleList:
    case Topology::TriangleStrip:
      return true;
  }
  return false;
}

D3D11VertexBuffer* D3D11Polygon::vertex_buffer() {
  if (vertex_buffer_.empty()) {
    return nullptr;
  }
  // An invalid topology is skipped rather than passed on, so the buffer keeps the last valid one
  // it was given.
  if (IsTopology(topology_)) {
    vertex_buffer_->set_topology(topology_);
  }
  return vertex_buffer_.get();
}

void D3D11Polygon::CountLists() {
  // Capacity rather than size is counted, as that is what the lists hold allocated.
  grown_.Set(vertices_.capacity() * sizeof(Vertex) + indices_.capacity() * sizeof(int));
}

bool D3D11Polygon::RoomForOneMore(const bool& vertex) const {
  const std::size_t vertex_bytes = vertices_.capacity() * sizeof(Vertex);
  const std::size_t index_bytes = indices_.capacity() * sizeof(int);
  // Only the list being added to grows. With 8 vertices full and 4 indices of capacity, the check
  // is on 8 + 8 vertices' bytes plus 16 index bytes.
  const std::size_t growing = vertex ? vertex_bytes : index_bytes;
  // A list with spare capacity adds without allocating. One with no capacity yet also passes,
  // since growing is 0 bytes of the current lists.
  if ((vertex ? vertices_.size() < vertices_.capacity() : indices_.size() < indices_.capacity()) || growing == 0) {
    return true;
  }
  // The standard library doubles a full list.
  return grown_.Allows(vertex_bytes + index_bytes + growing);
}

bool D3D11Polygon::Buildable(const char* action) const {
  // Emptiness is checked before the topology, so a polygon that has both problems logs only the
  // warning.
  if (vertices_.empty() || indices_.empty()) {
    Log(LogSeverity::Warning, std::string("Attempted to ") + action +
                                  " a polygon with either 0 vertices or 0 indices, a polygon needs both vertices "
                                  "and indices");
    return false;
  }
  if (!IsTopology(topology_)) {
    Log(LogSeverity::Error, std::string("Attempted to ") + action + " a polygon with the topology '" +
                                std::to_string(topology_) + "', " + kTopologies + "; the polygon is left as it was");
    return false;
  }
  return true;
}

void D3D11Polygon::Create(const bool& tangents) {
  if (Buildable("create")) {
    // Create builds the buffer anew from the lists, while Flush hands them to Update on the buffer
    // made before.
    vertex_buffer_->Create(vertices_, indices_, tangents);
  }
}

void D3D11Polygon::Flush(const bool& tangents) {
  if (Buildable("flush")) {
    vertex_buffer_->Update(vertices_, indices_, tangents);
  }
}

void D3D11Polygon::SetVertex(const int& i, const Vertex& vertex) {
  if (InBounds(i, vertices_.size(), "set a vertex", "vertices")) {
    vertices_[i] = vertex;
  }
}

void D3D11Polygon::RemoveVertex(const int& i) {
  if (InBounds(i, vertices_.size(), "remove a vertex", "vertices")) {
    EraseAt(vertices_, i);
  }
}

void D3D11Polygon::SetIndex(const int& i, const int& index) {
  if (InBounds(i, indices_.size(), "set an index", "indices")) {
    indices_[i] = index;
  }
}

void D3D11Polygon::RemoveIndex(const int& i) {
  if (InBounds(i, indices_.size(), "remove an index", "indices")) {
    EraseAt(indices_, i);
  }
}

}  // namespace moxtrell
