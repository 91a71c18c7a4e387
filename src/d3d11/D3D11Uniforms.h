// Named float4 values that a render target or element carries into the Uniforms buffer (b2),
// and the script object "Uniform" with the component counts.
#pragma once

#include <string>
#include <vector>

#include <v8.h>

#include "js/JSObject.h"

namespace moxtrell {

enum class UniformType : int {
  Float = 1,
  Float2 = 2,
  Float3 = 3,
  Float4 = 4,
};

struct UniformEntry {
  std::string name;
  // Components beyond the entry's count are 0.
  float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class D3D11Uniforms : public JSObject {
 public:
  D3D11Uniforms() = default;
  ~D3D11Uniforms() override = default;

  // Sets the named entry, or appends it, from the first min(components, 4) values. A count
  // below 1 leaves an existing entry as it was; a new name past the buffer's slots is refused.
  void SetUniform(const int& components, const std::string& name, const float* values);
  // Uploads every entry, in the order the names were first set, into b2.
  void Apply();

  const std::vector<UniformEntry>& uniforms() const { return uniforms_; }

  // Fills the global object "Uniform" with the UniformType values.
  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  std::vector<UniformEntry> uniforms_;
};

}  // namespace moxtrell
