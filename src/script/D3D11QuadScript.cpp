// The script functions of "Quad": only the element functions, a quad has none of its own.
#include "d3d11/elements/D3D11Quad.h"

namespace moxtrell {

void D3D11Quad::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  D3D11RenderElement::RegisterFunctions(prototype);
}

}  // namespace moxtrell
