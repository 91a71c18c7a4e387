// What vertex and pixel shaders share: the layer's code and its compiled OpenGL shader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "gfx/DeviceChild.h"
#include "gfx/Result.h"
#include "gfx/ShaderCode.h"

namespace moxtrell::gfx {

class ClassLinkage;
class ClassInstance;

class Shader : public DeviceChild {
 public:
  // Layer internals.
  const ShaderCode& code() const { return code_; }
  std::uint32_t name() const { return name_; }
  // What the driver said when it last refused a translated shader on this thread.
  static const std::string& last_refusal();

 protected:
  explicit Shader(DeviceCore* core) : DeviceChild(core) {}
  ~Shader() override;
  // Reads the code blob and compiles its GLSL; E_INVALIDARG for code of another stage.
  HRESULT Build(const void* bytecode, std::size_t size, ShaderCode::Stage stage);

 private:
  ShaderCode code_;
  std::uint32_t name_ = 0;
};

// A shader of one stage: VertexShader and PixelShader, each made only from code of its stage.
template <typename T, ShaderCode::Stage kStage>
class StageShader : public Shader {
 public:
  // Layer internals.
  static HRESULT Create(DeviceCore* core, const void* bytecode, std::size_t size, T** shader) {
    if (shader == nullptr) return E_POINTER;
    *shader = nullptr;
    T* made = new (std::nothrow) T(core);
    if (made == nullptr) return E_OUTOFMEMORY;
    const HRESULT result = made->Build(bytecode, size, kStage);
    if (Failed(result)) {
      made->Release();
      return result;
    }
    *shader = made;
    return S_OK;
  }

 protected:
  explicit StageShader(DeviceCore* core) : Shader(core) {}
};

}  // namespace moxtrell::gfx
