// The script-built element: its vertex and index lists, building its buffer from them, and its
// script functions.
#include "d3d11/elements/D3D11Polygon.h"

#include <string>

#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "d3d11/D3D11ScriptValues.h"
#include "d3d11/D3D11VertexBuffer.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"

namespace moxtrell {

using namespace math;

namespace {

const char* const kTopologies =
    "a polygon's topology is one of Topology.TriangleStrip (5), Topology.TriangleList (4), Topology.LineList (2) or "
    "Topology.LineStrip (3)";

// True when i is a position of a list of that size; otherwise logs what was attempted, as
// "Attempted to <action> at index 'i', this is out of bounds; <list> size is 'size'".
bool InBounds(const int& i, const std::size_t& size, const char* action, const char* list) {
  if (i >= 0 && static_cast<std::size_t>(i) < size) {
    return true;
  }
  Log(LogSeverity::Error, std::string("Attempted to ") + action + " at index '" + std::to_string(i) +
                              "', this is out of bounds; " + list + " size is '" + std::to_string(size) + "'");
  return false;
}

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
  if (IsTopology(topology_)) {
    vertex_buffer_->set_topology(topology_);
  }
  return vertex_buffer_.get();
}

bool D3D11Polygon::Buildable(const char* action) const {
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

// Script functions.

void D3D11Polygon::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  D3D11RenderElement::RegisterFunctions(prototype);
  RegisterEnumeration("Topology",
                      {{"TriangleStrip", static_cast<int>(Topology::TriangleStrip)},
                       {"TriangleList", static_cast<int>(Topology::TriangleList)},
                       {"LineList", static_cast<int>(Topology::LineList)},
                       {"LineStrip", static_cast<int>(Topology::LineStrip)}});
  static const JSFunctionRegister rows[] = {
      {"addVertex", JSAddVertex},
      {"setVertex", JSSetVertex},
      {"removeVertex", JSRemoveVertex},
      {"clearVertices", JSClearVertices},
      {"numVertices", JSNumVertices},
      {"addIndex", JSAddIndex},
      {"setIndex", JSSetIndex},
      {"removeIndex", JSRemoveIndex},
      {"clearIndices", JSClearIndices},
      {"numIndices", JSNumIndices},
      {"create", JSCreate},
      {"flush", JSFlush},
      {"setTopology", JSSetTopology},
      {"setBillboarding", JSSetBillboarding},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, static_cast<int>(sizeof(rows) / sizeof(rows[0])), prototype);
}

namespace {

// The receiver when it is a polygon and the arguments pass the check, null otherwise (after
// the message of whichever failed).
D3D11Polygon* Receiver(JSWrapper& wrapper, const char* letters) {
  D3D11Polygon* self = wrapper.Self<D3D11Polygon>();
  if (self == nullptr || !wrapper.Check(letters)) {
    return nullptr;
  }
  return self;
}

// The vertex of "addVertex" from the eighteen arguments starting at first: position, colour,
// texture coordinate and normal must be there; tangent and bitangent default to (1, 0, 0)
// and (0, 1, 0).
Vertex VertexArguments(JSWrapper& wrapper, const int& first) {
  const auto at = [&](const int& k, const float& fallback) { return wrapper.GetValue<float>(first + k, fallback); };
  Vertex vertex;
  vertex.position = XMFLOAT4(at(0, 0.0f), at(1, 0.0f), at(2, 0.0f), 1.0f);
  vertex.colour = XMFLOAT4(at(3, 0.0f), at(4, 0.0f), at(5, 0.0f), at(6, 0.0f));
  vertex.tex_coords = XMFLOAT2(at(7, 0.0f), at(8, 0.0f));
  vertex.normal = XMFLOAT3(at(9, 0.0f), at(10, 0.0f), at(11, 0.0f));
  vertex.tangent = XMFLOAT3(at(12, 1.0f), at(13, 0.0f), at(14, 0.0f));
  vertex.bitangent = XMFLOAT3(at(15, 0.0f), at(16, 1.0f), at(17, 0.0f));
  return vertex;
}

}  // namespace

void D3D11Polygon::JSAddVertex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver(wrapper, "NNNNNNNNNNNN")) {
    self->vertices_.push_back(VertexArguments(wrapper, 0));
  }
}

void D3D11Polygon::JSSetVertex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver(wrapper, "NNNNNNNNNNNNN")) {
    self->SetVertex(wrapper.GetValue<int>(0, 0), VertexArguments(wrapper, 1));
  }
}

void D3D11Polygon::JSRemoveVertex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver(wrapper, "N")) {
    self->RemoveVertex(wrapper.GetValue<int>(0, 0));
  }
}

void D3D11Polygon::JSClearVertices(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    self->vertices_.clear();
  }
}

void D3D11Polygon::JSNumVertices(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    wrapper.ReturnNumber(static_cast<double>(self->vertices_.size()));
  }
}

void D3D11Polygon::JSAddIndex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver(wrapper, "N")) {
    self->indices_.push_back(wrapper.GetValue<int>(0, 0));
  }
}

void D3D11Polygon::JSSetIndex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver(wrapper, "NN")) {
    self->SetIndex(wrapper.GetValue<int>(0, 0), wrapper.GetValue<int>(1, 0));
  }
}

void D3D11Polygon::JSRemoveIndex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver(wrapper, "N")) {
    self->RemoveIndex(wrapper.GetValue<int>(0, 0));
  }
}

void D3D11Polygon::JSClearIndices(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    self->indices_.clear();
  }
}

void D3D11Polygon::JSNumIndices(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    wrapper.ReturnNumber(static_cast<double>(self->indices_.size()));
  }
}

void D3D11Polygon::JSCreate(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    self->Create(wrapper.GetValue<bool>(0, false));
  }
}

void D3D11Polygon::JSFlush(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    self->Flush(wrapper.GetValue<bool>(0, false));
  }
}

void D3D11Polygon::JSSetTopology(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver(wrapper, "N")) {
    self->SetTopology(wrapper.GetValue<int>(0, static_cast<int>(Topology::TriangleList)));
  }
}

void D3D11Polygon::JSSetBillboarding(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver(wrapper, "B")) {
    self->set_billboarding(wrapper.GetValue<bool>(0, false));
  }
}

}  // namespace moxtrell
