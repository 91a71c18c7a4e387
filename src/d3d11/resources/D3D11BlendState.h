// A blend state read from its JSON description, bound only when the bound one differs.
#pragma once

#include "d3d11/resources/D3D11RenderState.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {
class BlendState;
}

namespace moxtrell {

class D3D11BlendState final : public D3D11RenderState<D3D11BlendState, gfx::BlendDesc, gfx::BlendState> {
 public:
  static const Row kRow;
};

}  // namespace moxtrell
