// The script functions of "Polygon" and "Topology", in registration order after the element
// functions.
#include "d3d11/elements/D3D11Polygon.h"

#include <vector>

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptValues.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

using namespace math;

// Registers the shared element functions, then the Topology enumeration, then the fourteen polygon
// functions.
void D3D11Polygon::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  D3D11RenderElement::RegisterFunctions(prototype);
  // The numbers come from the Topology enum itself, so the value a script passes to setTopology is
  // the same int that SetTopology receives.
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
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

namespace {

// The vertex of "addVertex" from the eighteen arguments starting at first: position, colour,
// texture coordinate and normal must be there; tangent and bitangent default to (1, 0, 0)
// and (0, 1, 0).
Vertex VertexArguments(JSWrapper& wrapper, const int& first) {
  // Reads argument first + k. first is 0 for addVertex and 1 for setVertex, where argument 0 is
  // the vertex number.
  const auto at = [&](const int& k, const float& fallback) { return wrapper.GetValue<float>(first + k, fallback); };
  Vertex vertex;
  // Only x, y and z come from the script; the position's w is always 1.
  vertex.position = XMFLOAT4(at(0, 0.0f), at(1, 0.0f), at(2, 0.0f), 1.0f);
  // The alpha is one of the twelve required numbers, so its 0 fallback only matters if a checked
  // value cannot be read.
  vertex.colour = XMFLOAT4(at(3, 0.0f), at(4, 0.0f), at(5, 0.0f), at(6, 0.0f));
  vertex.tex_coords = XMFLOAT2(at(7, 0.0f), at(8, 0.0f));
  vertex.normal = XMFLOAT3(at(9, 0.0f), at(10, 0.0f), at(11, 0.0f));
  // Arguments 12 to 17 lie past the twelve checked ones, so these fallbacks apply whenever a
  // script leaves them out.
  vertex.tangent = XMFLOAT3(at(12, 1.0f), at(13, 0.0f), at(14, 0.0f));
  vertex.bitangent = XMFLOAT3(at(15, 0.0f), at(16, 1.0f), at(17, 0.0f));
  return vertex;
}

// Shared by clearVertices and clearIndices. There is no argument check, only a receiver, and the
// vector is emptied in place.
template <typename Item>
void ClearList(const v8::FunctionCallbackInfo<v8::Value>& args, std::vector<Item> D3D11Polygon::*list) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    (self->*list).clear();
  }
}

// Shared by numVertices and numIndices. The size is converted to double because script numbers are
// doubles.
template <typename Item>
void ReturnCount(const v8::FunctionCallbackInfo<v8::Value>& args, std::vector<Item> D3D11Polygon::*list) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    wrapper.ReturnNumber(static_cast<double>((self->*list).size()));
  }
}

}  // namespace

// Twelve numbers are required: position 3, colour 4, texture coordinate 2 and normal 3. The
// tangent and bitangent are optional.
void D3D11Polygon::JSAddVertex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11Polygon* self = Receiver<D3D11Polygon>(wrapper, "NNNNNNNNNNNN");
  // RoomForOneMore(true) is asked before the push, so when it refuses the vertex list stays
  // unchanged.
  if (self != nullptr && self->RoomForOneMore(true)) {
    self->vertices_.push_back(VertexArguments(wrapper, 0));
    // CountLists runs after each successful push.
    self->CountLists();
  }
}

void D3D11Polygon::JSSetVertex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Thirteen numbers are checked: the vertex number, then the same twelve as addVertex.
  if (D3D11Polygon* self = Receiver<D3D11Polygon>(wrapper, "NNNNNNNNNNNNN")) {
    // The vertex number is passed to SetVertex as read, with no range check in this handler.
    self->SetVertex(wrapper.GetValue<int>(0, 0), VertexArguments(wrapper, 1));
  }
}

void D3D11Polygon::JSRemoveVertex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver<D3D11Polygon>(wrapper, "N")) {
    // The position is passed to RemoveVertex as read.
    self->RemoveVertex(wrapper.GetValue<int>(0, 0));
  }
}

void D3D11Polygon::JSClearVertices(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ClearList(args, &D3D11Polygon::vertices_);
}

void D3D11Polygon::JSNumVertices(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnCount(args, &D3D11Polygon::vertices_);
}

void D3D11Polygon::JSAddIndex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11Polygon* self = Receiver<D3D11Polygon>(wrapper, "N");
  // Same guard as addVertex, but RoomForOneMore is asked about the index list (false).
  if (self != nullptr && self->RoomForOneMore(false)) {
    // The value is stored as given; nothing here compares it with the vertex count.
    self->indices_.push_back(wrapper.GetValue<int>(0, 0));
    self->CountLists();
  }
}

void D3D11Polygon::JSSetIndex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver<D3D11Polygon>(wrapper, "NN")) {
    // Both checked numbers are passed to SetIndex in argument order.
    self->SetIndex(wrapper.GetValue<int>(0, 0), wrapper.GetValue<int>(1, 0));
  }
}

void D3D11Polygon::JSRemoveIndex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver<D3D11Polygon>(wrapper, "N")) {
    self->RemoveIndex(wrapper.GetValue<int>(0, 0));
  }
}

void D3D11Polygon::JSClearIndices(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ClearList(args, &D3D11Polygon::indices_);
}

void D3D11Polygon::JSNumIndices(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnCount(args, &D3D11Polygon::indices_);
}

void D3D11Polygon::JSCreate(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    // There is no argument check, so calling create() with nothing passes false.
    self->Create(wrapper.GetValue<bool>(0, false));
  }
}

void D3D11Polygon::JSFlush(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = wrapper.Self<D3D11Polygon>()) {
    // Like create, a missing argument passes false to Flush.
    self->Flush(wrapper.GetValue<bool>(0, false));
  }
}

void D3D11Polygon::JSSetTopology(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver<D3D11Polygon>(wrapper, "N")) {
    // TriangleList is the fallback if the checked number cannot be read. Any other int is passed
    // on as given.
    self->SetTopology(wrapper.GetValue<int>(0, static_cast<int>(Topology::TriangleList)));
  }
}

void D3D11Polygon::JSSetBillboarding(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Polygon* self = Receiver<D3D11Polygon>(wrapper, "B")) {
    // The checked boolean is stored through set_billboarding.
    self->set_billboarding(wrapper.GetValue<bool>(0, false));
  }
}

}  // namespace moxtrell
