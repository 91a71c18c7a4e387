// A blend state read from its JSON description, bound only when the bound one differs.
#pragma once

#include <string>

#include <v8.h>

#include "gfx/Types.h"

namespace moxtrell::gfx {
class BlendState;
}

namespace moxtrell {

class D3D11BlendState {
 public:
  D3D11BlendState() = default;
  D3D11BlendState(const D3D11BlendState&) = delete;
  D3D11BlendState& operator=(const D3D11BlendState&) = delete;
  ~D3D11BlendState();

  // Parses the text and goes on with Parse; creates nothing when it is not a JSON object.
  void CreateFromJSON(const std::string& text);
  // The defaults with the object's keys applied (an empty handle gives the defaults), created.
  void Parse(v8::Local<v8::Object> object);
  void Create(const gfx::BlendDesc& description);
  void Set();

  // The description an object gives, with every message about its keys and names.
  static gfx::BlendDesc Describe(v8::Local<v8::Object> object);
  static gfx::BlendDesc Defaults();
  // The fields the bind comparison looks at.
  static bool SameBinding(const gfx::BlendDesc& a, const gfx::BlendDesc& b);

  const bool& valid() const { return valid_; }
  const gfx::BlendDesc& description() const { return description_; }

 private:
  bool valid_ = false;
  gfx::BlendState* blend_state_ = nullptr;
  gfx::BlendDesc description_;
};

}  // namespace moxtrell
