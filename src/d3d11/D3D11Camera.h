// Placeholder until the renderer lands: a script-visible engine class.
#pragma once

#include "js/JSObject.h"

namespace moxtrell {

class D3D11Camera : public JSObject {};

}  // namespace moxtrell
