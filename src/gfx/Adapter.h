// The display adapter: what the OpenGL driver says it renders with.
#pragma once

#include "gfx/Result.h"
#include "gfx/Types.h"
#include "gfx/Unknown.h"

namespace moxtrell::gfx {

class Adapter : public Unknown {
 public:
  // Reads the renderer of the OpenGL context that is current (the window makes its context
  // current when it creates it); without one the description says so.
  HRESULT GetDesc(AdapterDesc* desc) const;

  // Layer internals.
  static Adapter* Create() { return new Adapter(); }

 private:
  Adapter() = default;
};

}  // namespace moxtrell::gfx
