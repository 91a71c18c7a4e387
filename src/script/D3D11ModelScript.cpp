// The script functions of "Model", in registration order after the element functions.
#include "d3d11/elements/D3D11Model.h"

#include <string>

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

// Registers the shared element functions first, then setModel and model, on the same prototype.
void D3D11Model::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  D3D11RenderElement::RegisterFunctions(prototype);
  static const JSFunctionRegister rows[] = {
      {"setModel", JSSetModel},
      {"model", JSModel},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

void D3D11Model::JSSetModel(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Model* self = Receiver<D3D11Model>(wrapper, "S")) {
    // The path is handed to SetModel. "undefined" is only the fallback if the checked string
    // cannot be read.
    self->SetModel(wrapper.GetValue<std::string>(0, "undefined"));
  }
}

void D3D11Model::JSModel(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Returns the stored model_path_ through ReturnMember, with no argument check.
  ReturnMember<D3D11Model>(args, &D3D11Model::model_path_);
}

}  // namespace moxtrell
