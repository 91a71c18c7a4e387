// The surface's link to the device that draws on it.
#include "gfx/Surface.h"

#include "gfx/DeviceCore.h"

namespace moxtrell::gfx {

Surface::~Surface() { ContextDestroyed(); }

void Surface::ContextDestroyed() {
  if (core_ != nullptr) {
    DeviceCore* core = core_;
    core_ = nullptr;
    core->ContextLost();
  }
}

}  // namespace moxtrell::gfx
