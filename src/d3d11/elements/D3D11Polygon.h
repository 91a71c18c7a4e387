// "Polygon": an element whose geometry the script builds itself, as a list of vertices and a
// list of indices drawn in one of four topologies ("Topology").
#pragma once

#include <vector>

#include <v8.h>

#include "core/SharedPtr.h"
#include "d3d11/D3D11RenderElement.h"
#include "js/JSObject.h"
#include "js/ScriptGuard.h"
#include "media/mesh/Vertex.h"

namespace moxtrell {

// The primitive topologies a polygon draws in, by their graphics-layer numbers.
enum class Topology : int {
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
};

class D3D11Polygon : public D3D11RenderElement, public JSObject {
 public:
  // The first argument may name the parent element.
  explicit D3D11Polygon(const v8::FunctionCallbackInfo<v8::Value>& args);
  ~D3D11Polygon() override;

  // The buffer, with the polygon's topology handed to it first so that a new topology shows
  // from the next draw. A topology that is not one of Topology's never reaches the buffer:
  // it keeps drawing in the last one that was.
  D3D11VertexBuffer* vertex_buffer() override;

  // Both build the buffer from the lists; each warns and changes nothing while either list is
  // empty, and refuses (with an error) a topology that is not one of Topology's. The buffer
  // refuses indices that name no vertex; Flush also needs the counts of the last Create.
  void Create(const bool& tangents);
  void Flush(const bool& tangents);

  // Each acts only at a position inside its list, and logs an error otherwise.
  void SetVertex(const int& i, const Vertex& vertex);
  void RemoveVertex(const int& i);
  void SetIndex(const int& i, const int& index);
  void RemoveIndex(const int& i);

  // Stores the number as it is; one that is none of Topology's is warned of here, and refused
  // when the buffer is built.
  void SetTopology(const int& topology);
  // Whether the number is one of Topology's.
  static bool IsTopology(const int& topology);

  // The element functions, "Topology", then the polygon's own.
  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  // Whether the buffer may be built from the lists now; what stops it is logged. action is
  // "create" or "flush".
  bool Buildable(const char* action) const;
  // Hands what the lists hold now to the script guard's count; after every growth.
  void CountLists();
  // Whether one more vertex (or index) may be added: false when the list's next growth would
  // take the engine past the script guard's limit, and the call is then being stopped.
  bool RoomForOneMore(const bool& vertex) const;

  // The script functions, in registration order.
  static void JSAddVertex(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetVertex(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRemoveVertex(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSClearVertices(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSNumVertices(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSAddIndex(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetIndex(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSRemoveIndex(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSClearIndices(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSNumIndices(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSCreate(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSFlush(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetTopology(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetBillboarding(const v8::FunctionCallbackInfo<v8::Value>& args);

  // Members go in reverse: the indices, the vertices, then the buffer.
  SharedPtr<D3D11VertexBuffer> vertex_buffer_;
  // The script's working copy: edits show once Create or Flush hands them to the buffer.
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  // As the script set it: a number that is none of Topology's is refused when the buffer is
  // built, and never handed to it.
  int topology_ = static_cast<int>(Topology::TriangleList);
  // Destroyed first: what the lists held leaves the count before they go.
  ScriptGuard::Grown grown_;
};

}  // namespace moxtrell
