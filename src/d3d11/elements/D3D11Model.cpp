// "Model": a world element that draws a loaded model's vertex buffer, holding the model
// content without owning it.
#include "d3d11/elements/D3D11Model.h"

#include "content/ContentManager.h"
#include "core/Log.h"
#include "d3d11/FBXModel.h"
#include "js/JSWrapper.h"

namespace moxtrell {

D3D11Model::D3D11Model(const v8::FunctionCallbackInfo<v8::Value>& args) : D3D11RenderElement(args) {
  JSWrapper wrapper(args);
  // A path only ever comes first; a parent given first was attached by the element itself.
  wrapper.set_error_checks(false);
  if (wrapper.Check("S")) {
    SetModel(wrapper.GetValue<std::string>(0, "undefined"));
  }
  if (wrapper.Check("SO")) {
    D3D11RenderElement* parent = wrapper.Object<D3D11RenderElement>(1);
    if (parent == nullptr) {
      Log(LogSeverity::Error,
          wrapper.CallName() + "The second argument is not a render element, the element is made without a parent");
      return;
    }
    SetParent(parent);
  }
}

D3D11Model::~D3D11Model() = default;

D3D11VertexBuffer* D3D11Model::vertex_buffer() {
  FBXModel* model = model_.get();
  if (model == nullptr || !model->has_vertex_buffer()) {
    return nullptr;
  }
  return model->vertex_buffer();
}

void D3D11Model::SetModel(const std::string& path) {
  model_.reset(ContentManager::Instance()->Get<FBXModel>(path));
  if (!model_.empty()) {
    model_path_ = path;
    return;
  }
  model_path_ = "undefined";
  Log(LogSeverity::Warning, "Attempted to set an invalid model '" + path + "', element will not be rendered");
}

}  // namespace moxtrell
