// The unit-square elements: "Quad" (a world element), and the base of billboards and widgets,
// which draw the same square.
#pragma once

#include <v8.h>

#include "core/SharedPtr.h"
#include "d3d11/D3D11RenderElement.h"
#include "js/JSObject.h"

namespace moxtrell {

class D3D11Quad : public D3D11RenderElement, public JSObject {
 public:
  // The first argument may name the parent element.
  explicit D3D11Quad(const v8::FunctionCallbackInfo<v8::Value>& args);
  ~D3D11Quad() override;

  // Never null once constructed.
  D3D11VertexBuffer* vertex_buffer() override;

  // The element functions only: squares have none of their own.
  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  // Every square holds the same four vertices under the type Quad, so a run of squares is
  // drawn with one vertex-buffer bind.
  SharedPtr<D3D11VertexBuffer> vertex_buffer_;
};

}  // namespace moxtrell
