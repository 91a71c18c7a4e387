// A billboard is a quad with billboarding on from the start.
#include "d3d11/elements/D3D11Billboard.h"

namespace moxtrell {

D3D11Billboard::D3D11Billboard(const v8::FunctionCallbackInfo<v8::Value>& args) : D3D11Quad(args) {
  set_billboarding(true);
}

}  // namespace moxtrell
