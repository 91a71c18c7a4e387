// The depth test and the stencil test with their writes.
#pragma once

#include <cstdint>

#include "gfx/DeviceChild.h"
#include "gfx/Result.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

// Keeps the description for GetDesc and its OpenGL translation, made once at creation, for
// binding.
class DepthStencilState : public DeviceChild {
 public:
  void GetDesc(DepthStencilDesc* desc) const { *desc = desc_; }

  // Layer internals.
  static HRESULT Create(DeviceCore* core, const DepthStencilDesc& desc, DepthStencilState** state);
  // OpenGL stencil operations and compare function for one face, 0 until translated.
  struct Face {
    std::uint32_t fail = 0, depth_fail = 0, pass = 0, func = 0;
    bool operator==(const Face& o) const {
      return fail == o.fail && depth_fail == o.depth_fail && pass == o.pass && func == o.func;
    }
  };
  // Defaults have depth test and write on and full stencil masks. depth_func stays 0 until
  // Translate sets it.
  struct Gl {
    bool depth_test = true;
    bool depth_write = true;
    std::uint32_t depth_func = 0;
    bool stencil_test = false;
    std::uint8_t read_mask = 0xFF, write_mask = 0xFF;
    Face front, back;
  };
  static Gl Translate(const DepthStencilDesc& desc);
  // Only meaningful once Create succeeded, which rejects kGlInvalid values.
  const Gl& gl_state() const { return gl_; }

 private:
  explicit DepthStencilState(DeviceCore* core) : DeviceChild(core) {}

  DepthStencilDesc desc_;
  Gl gl_;
};

}  // namespace moxtrell::gfx
