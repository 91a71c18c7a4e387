// Named uniforms packed into the Uniforms buffer.
#include "d3d11/D3D11Uniforms.h"

#include "core/Log.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"

namespace moxtrell {

// Looks the name up by a linear scan, so setting a name again updates its entry in place and keeps
// the position it got when first set, which is the slot order Apply uploads.
void D3D11Uniforms::SetUniform(const int& components, const std::string& name, const float* values) {
  UniformEntry* entry = nullptr;
  for (UniformEntry& candidate : uniforms_) {
    if (candidate.name == name) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) {
    // The cap keeps uniforms_ no longer than the static block in Apply, so Apply never writes past
    // it.
    if (uniforms_.size() >= static_cast<size_t>(D3D11ConstantBuffer::kUniformSlots)) {
      Log(LogSeverity::Error, "Could not add the uniform '" + name + "', a list holds at most " +
                                  std::to_string(D3D11ConstantBuffer::kUniformSlots) + " uniforms");
      return;
    }
    uniforms_.push_back(UniformEntry{name, {0.0f, 0.0f, 0.0f, 0.0f}});
    entry = &uniforms_.back();
  }
  // A count of 0 or below runs no pass, so an existing entry keeps its values and a new one stays
  // all zero.
  const int count = components < 4 ? components : 4;
  for (int i = 0; i < count; ++i) {
    if (i == 0) {
      // Clearing y, z and w before the first write means a Float2 set over an entry that held (1,
      // 2, 3, 4) with values (5, 6) leaves (5, 6, 0, 0).
      entry->value[1] = entry->value[2] = entry->value[3] = 0.0f;
    }
    entry->value[i] = values[i];
  }
}

void D3D11Uniforms::Apply() {
  // One block for every list: Apply runs for every drawn element and must not allocate.
  static UniformSlot block[D3D11ConstantBuffer::kUniformSlots];
  const int count = static_cast<int>(uniforms_.size());
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      block[i].value[c] = uniforms_[i].value[c];
    }
  }
  D3D11ConstantBuffer::Instance()->UpdateUniforms(block, count);
}

}  // namespace moxtrell
