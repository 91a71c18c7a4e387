// A model as a content item: the vertex buffer of a model file's mesh, replaced in place by a
// hot reload.
#pragma once

#include <string>

#include "content/Content.h"
#include "core/SharedPtr.h"

namespace moxtrell {

class D3D11VertexBuffer;

class FBXModel : public Content {
 public:
  FBXModel();
  ~FBXModel() override;

  // A file that cannot be read, or that gives no triangles, fails the load: fatal when first,
  // and a hot reload of one keeps the buffer loaded before (the file may have been caught half
  // written).
  LoadResult Load(const std::string& path) override;

  // Fatal while there is none (before the first load).
  D3D11VertexBuffer* vertex_buffer() { return vertex_buffer_.get(); }
  bool has_vertex_buffer() const { return !vertex_buffer_.empty(); }

 private:
  SharedPtr<D3D11VertexBuffer> vertex_buffer_;
};

}  // namespace moxtrell
