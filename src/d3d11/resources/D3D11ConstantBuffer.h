// The four constant buffers every shader reads (b0 Global, b1 PerObject, b2 Uniforms,
// b3 LightBuffer), the records copied into them, and the engine-wide owner that rewrites them.
// Global has two buffers, the camera's and the screen's, and b0 shows one of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d3d11/resources/LightAttributes.h"
#include "math/Math.h"

namespace moxtrell::gfx {
class Buffer;
}

namespace moxtrell {

// These records are a GPU format: the HLSL declarations of every shader read them byte for
// byte, with row-major matrices uploaded unchanged.

struct GlobalBuffer {
  float time = 0.0f;
  // Never uploaded.
  float padding[3] = {};
  math::XMFLOAT4X4 view;
  math::XMFLOAT4X4 projection;
  math::XMFLOAT4 eye_position;
  math::XMFLOAT4X4 inv_view_projection;
};

struct MaterialAttributes {
  math::XMFLOAT4 diffuse{0.0f, 0.0f, 0.0f, 1.0f};
  math::XMFLOAT4 ambient{0.0f, 0.0f, 0.0f, 1.0f};
  float specular_power = 1.0f;
  float specular_intensity = 1.0f;
  float reflectivity = 0.0f;
  float normal_scale = 1.0f;
  float emissive = 0.0f;
  float padding[3] = {};
};

struct PerObjectBuffer {
  math::XMFLOAT4X4 world;
  math::XMFLOAT4X4 inv_world;
  math::XMFLOAT4 animation_coords;
  math::XMFLOAT3 blend;
  float alpha = 1.0f;
  MaterialAttributes material;
};

struct LightBuffer {
  LightAttributes light;
  math::XMFLOAT4 ambient;
  math::XMFLOAT4 shadow;
  // What a script's y is multiplied by in world space: -1 while invert-Y is off, 1 while it is
  // on. Lights keep the y their scripts gave them.
  float y_sign = -1.0f;
  float padding[3] = {};
};

static_assert(sizeof(GlobalBuffer) == 224 && offsetof(GlobalBuffer, view) == 16 &&
                  offsetof(GlobalBuffer, projection) == 80 && offsetof(GlobalBuffer, eye_position) == 144 &&
                  offsetof(GlobalBuffer, inv_view_projection) == 160,
              "GlobalBuffer is the HLSL cbuffer Global");
static_assert(sizeof(MaterialAttributes) == 64 && offsetof(MaterialAttributes, ambient) == 16 &&
                  offsetof(MaterialAttributes, specular_power) == 32 &&
                  offsetof(MaterialAttributes, specular_intensity) == 36 &&
                  offsetof(MaterialAttributes, reflectivity) == 40 &&
                  offsetof(MaterialAttributes, normal_scale) == 44 && offsetof(MaterialAttributes, emissive) == 48,
              "MaterialAttributes is the HLSL struct Attributes");
static_assert(sizeof(PerObjectBuffer) == 224 && offsetof(PerObjectBuffer, inv_world) == 64 &&
                  offsetof(PerObjectBuffer, animation_coords) == 128 && offsetof(PerObjectBuffer, blend) == 144 &&
                  offsetof(PerObjectBuffer, alpha) == 156 && offsetof(PerObjectBuffer, material) == 160,
              "PerObjectBuffer is the HLSL cbuffer PerObject");
static_assert(sizeof(LightBuffer) == 112 && offsetof(LightBuffer, ambient) == 64 &&
                  offsetof(LightBuffer, shadow) == 80 && offsetof(LightBuffer, y_sign) == 96,
              "LightBuffer is the HLSL cbuffer LightBuffer");

// One float4 register of the Uniforms buffer.
struct UniformSlot {
  float value[4];
};

class D3D11ConstantBuffer {
 public:
  // The b2 buffer holds this many float4 values; uniforms beyond them are never uploaded.
  static constexpr int kUniformSlots = 1024;
  static constexpr std::uint32_t kGlobalBytes = 896;
  static constexpr std::uint32_t kPerObjectBytes = 896;
  static constexpr std::uint32_t kUniformBytes = kUniformSlots * sizeof(UniformSlot);
  static constexpr std::uint32_t kLightBytes = 384;

  static D3D11ConstantBuffer* Instance();

  D3D11ConstantBuffer() = default;
  D3D11ConstantBuffer(const D3D11ConstantBuffer&) = delete;
  D3D11ConstantBuffer& operator=(const D3D11ConstantBuffer&) = delete;
  ~D3D11ConstantBuffer();

  void Create();
  // The camera's Global record; b0 shows it from then on.
  void UpdateGlobal(const GlobalBuffer& buffer);
  // The screen's Global record (the interface's), written while b0 keeps showing what it shows.
  void UpdateScreen(const GlobalBuffer& buffer);
  // Which of the two b0 shows, bound at once: the queue turns to the screen's between the world
  // and the interface, and the device back to the camera's after them.
  void ShowScreen(const bool& screen);
  // The Global record b0 shows now, as its buffer holds it.
  const GlobalBuffer& global() const { return showing_screen_ ? screen_ : camera_; }
  void UpdatePerObject(const PerObjectBuffer& buffer);
  // Rewrites the first count slots of b2 (count is clamped to the slots there are).
  void UpdateUniforms(const UniformSlot* slots, const int& count);
  void UpdateLight(const LightBuffer& buffer);
  // Binds the four buffers to slots 0 to 3 of the vertex and the pixel stage, b0 the Global
  // buffer shown.
  void Set();

  const bool& valid() const { return valid_; }

 private:
  // Maps the buffer with WRITE_DISCARD; null (after logging) when the map fails.
  std::uint8_t* Begin(gfx::Buffer* buffer);
  // Unmaps it and binds all four.
  void End(gfx::Buffer* buffer);
  // A Global record into one of its two buffers, and into written once it is there.
  void WriteGlobal(gfx::Buffer* target, const GlobalBuffer& buffer, GlobalBuffer* written);

  bool valid_ = false;
  bool showing_screen_ = false;
  GlobalBuffer camera_{};
  GlobalBuffer screen_{};
  gfx::Buffer* global_buffer_ = nullptr;
  gfx::Buffer* screen_buffer_ = nullptr;
  gfx::Buffer* per_object_buffer_ = nullptr;
  gfx::Buffer* uniforms_buffer_ = nullptr;
  gfx::Buffer* light_buffer_ = nullptr;
};

}  // namespace moxtrell
