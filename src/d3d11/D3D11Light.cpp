// A script light, listed in the lighting system for as long as it exists.
#include "d3d11/D3D11Light.h"

#include "d3d11/D3D11Lighting.h"
#include "js/JSWrapper.h"

namespace moxtrell {

D3D11Light::D3D11Light(const v8::FunctionCallbackInfo<v8::Value>& args) {
  D3D11Lighting::Instance()->AddLight(this);
  JSWrapper wrapper(args);
  // The check only reports: a light without a numeric type is a point light.
  wrapper.Check("N");
  attributes_.type = wrapper.GetValue<int>(0, static_cast<int>(LightType::Point));
}

D3D11Light::D3D11Light(const LightType& type) {
  D3D11Lighting::Instance()->AddLight(this);
  attributes_.type = static_cast<std::int32_t>(type);
}

D3D11Light::~D3D11Light() { D3D11Lighting::Instance()->RemoveLight(this); }

}  // namespace moxtrell
