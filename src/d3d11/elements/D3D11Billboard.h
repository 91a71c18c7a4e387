// "Billboard": a unit square that turns to face the camera it is drawn under.
#pragma once

#include "d3d11/elements/D3D11Quad.h"

namespace moxtrell {

class D3D11Billboard : public D3D11Quad {
 public:
  explicit D3D11Billboard(const v8::FunctionCallbackInfo<v8::Value>& args);
  ~D3D11Billboard() override = default;
};

}  // namespace moxtrell
