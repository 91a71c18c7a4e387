// Placeholder until the renderer lands: a script-visible engine class.
#pragma once

#include "js/JSObject.h"

namespace moxtrell {

class D3D11RenderTarget : public JSObject {};

}  // namespace moxtrell
