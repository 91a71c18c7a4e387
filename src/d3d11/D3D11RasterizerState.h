// A rasterizer state read from its JSON description, bound only when the bound one differs.
#pragma once

#include <string>

#include <v8.h>

#include "gfx/Types.h"

namespace moxtrell::gfx {
class RasterizerState;
}

namespace moxtrell {

class D3D11RasterizerState {
 public:
  D3D11RasterizerState() = default;
  D3D11RasterizerState(const D3D11RasterizerState&) = delete;
  D3D11RasterizerState& operator=(const D3D11RasterizerState&) = delete;
  ~D3D11RasterizerState();

  void CreateFromJSON(const std::string& text);
  void Parse(v8::Local<v8::Object> object);
  void Create(const gfx::RasterizerDesc& description);
  void Set();

  static gfx::RasterizerDesc Describe(v8::Local<v8::Object> object);
  static gfx::RasterizerDesc Defaults();
  // Every field but DepthClipEnable.
  static bool SameBinding(const gfx::RasterizerDesc& a, const gfx::RasterizerDesc& b);

  const bool& valid() const { return valid_; }
  const gfx::RasterizerDesc& description() const { return description_; }

 private:
  gfx::RasterizerState* rasterizer_ = nullptr;
  bool valid_ = false;
  gfx::RasterizerDesc description_;
};

}  // namespace moxtrell
