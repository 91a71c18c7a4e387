// Reference counting of the graphics layer's objects.
#include "gfx/Unknown.h"

namespace moxtrell::gfx {

std::uint32_t Unknown::Release() {
  const std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

}  // namespace moxtrell::gfx
