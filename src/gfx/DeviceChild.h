// Base of every object made by a device: it keeps the device's shared core alive.
#pragma once

#include <cstdint>

#include "gfx/Unknown.h"

namespace moxtrell::gfx {

class DeviceCore;

class DeviceChild : public Unknown {
 public:
  DeviceCore* core() const { return core_; }
  // Unique among the objects of one process; caches key on it instead of on addresses.
  std::uint64_t serial() const { return serial_; }

 protected:
  explicit DeviceChild(DeviceCore* core);
  ~DeviceChild() override;
  // True while OpenGL may be called for this object.
  bool gl() const;

 private:
  DeviceCore* core_;
  std::uint64_t serial_;
};

}  // namespace moxtrell::gfx
