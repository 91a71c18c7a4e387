// "Model": a world element that draws a loaded model's vertex buffer, holding the model
// content without owning it.
#pragma once

#include <string>

#include <v8.h>

#include "content/ContentRef.h"
#include "d3d11/D3D11RenderElement.h"
#include "js/JSObject.h"

namespace moxtrell {

class FBXModel;

class D3D11Model : public D3D11RenderElement, public JSObject {
 public:
  // No arguments, (path), (path, parent) or (parent).
  explicit D3D11Model(const v8::FunctionCallbackInfo<v8::Value>& args);
  ~D3D11Model() override;

  // The model's current buffer, so a hot reload shows at once; null without a model, and for
  // good once the model was unloaded.
  D3D11VertexBuffer* vertex_buffer() override;

  // A path that holds no loaded model leaves the element without one, with a warning.
  void SetModel(const std::string& path);
  const std::string& model_path() const { return model_path_; }

  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  static void JSSetModel(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSModel(const v8::FunctionCallbackInfo<v8::Value>& args);

  ContentRef<FBXModel> model_;
  // Keeps naming a model that was unloaded since.
  std::string model_path_ = "undefined";
};

}  // namespace moxtrell
