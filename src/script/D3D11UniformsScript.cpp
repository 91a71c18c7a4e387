// The script object "Uniform": the component count of each uniform type.
#include "d3d11/D3D11Uniforms.h"

#include <utility>

#include "js/JSStateWrapper.h"

namespace moxtrell {

void D3D11Uniforms::RegisterFunctions(v8::Local<v8::Object>& object) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Isolate* isolate = state->isolate();
  static const std::pair<const char*, UniformType> kinds[] = {
      {"Float", UniformType::Float},
      {"Float2", UniformType::Float2},
      {"Float3", UniformType::Float3},
      {"Float4", UniformType::Float4},
  };
  for (const auto& kind : kinds) {
    state->SetProperty(object, kind.first, v8::Number::New(isolate, static_cast<int>(kind.second)));
  }
}

}  // namespace moxtrell
