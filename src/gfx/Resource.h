// Base of buffers and textures: what a view or a copy can point at.
#pragma once

#include "gfx/DeviceChild.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class Resource : public DeviceChild {
 public:
  void GetType(ResourceDimension* dimension) const { *dimension = dimension_; }
  ResourceDimension dimension() const { return dimension_; }

 protected:
  Resource(DeviceCore* core, ResourceDimension dimension) : DeviceChild(core), dimension_(dimension) {}

 private:
  ResourceDimension dimension_;
};

}  // namespace moxtrell::gfx
