// The entry point that lists the display adapters.
#pragma once

#include <cstdint>

#include "gfx/Result.h"
#include "gfx/Unknown.h"

namespace moxtrell::gfx {

class Adapter;

class Factory : public Unknown {
 public:
  // There is one adapter, index 0: the current OpenGL context's renderer.
  HRESULT EnumAdapters(std::uint32_t index, Adapter** adapter);

 private:
  friend HRESULT CreateFactory(Factory** factory);
  Factory() = default;
};

HRESULT CreateFactory(Factory** factory);

}  // namespace moxtrell::gfx
