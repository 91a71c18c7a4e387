// A depth-stencil state read from its JSON description, bound only when the bound one differs.
#pragma once

#include <string>

#include <v8.h>

#include "gfx/Types.h"

namespace moxtrell::gfx {
class DepthStencilState;
}

namespace moxtrell {

// Holds a raw device object that its destructor releases, so copying is deleted to keep two
// objects from releasing the same one.
class D3D11DepthState {
 public:
  D3D11DepthState() = default;
  D3D11DepthState(const D3D11DepthState&) = delete;
  D3D11DepthState& operator=(const D3D11DepthState&) = delete;
  ~D3D11DepthState();

  void CreateFromJSON(const std::string& text);
  void Parse(v8::Local<v8::Object> object);
  void Create(const gfx::DepthStencilDesc& description);
  void Set();

  static gfx::DepthStencilDesc Describe(v8::Local<v8::Object> object);
  static gfx::DepthStencilDesc Defaults();
  static bool SameBinding(const gfx::DepthStencilDesc& a, const gfx::DepthStencilDesc& b);

  // True only after Create has run.
  const bool& valid() const { return valid_; }
  const gfx::DepthStencilDesc& description() const { return description_; }

 private:
  bool valid_ = false;
  // Released by the destructor only when valid_ is set.
  gfx::DepthStencilState* depth_state_ = nullptr;
  // The description last passed to Create, which Set compares through SameBinding.
  gfx::DepthStencilDesc description_;
};

}  // namespace moxtrell
