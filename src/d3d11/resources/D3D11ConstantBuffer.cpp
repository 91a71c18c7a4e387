// The four constant buffers, rewritten from their records and bound to both stages.
#include "d3d11/resources/D3D11ConstantBuffer.h"

#include <cstring>
#include <tuple>
#include <utility>

#include "core/Log.h"
#include "core/SharedPtr.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "gfx/Buffer.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"

namespace moxtrell {

// Created on the first call and kept by the function-local SharedPtr until static destruction;
// every caller gets the same object.
D3D11ConstantBuffer* D3D11ConstantBuffer::Instance() {
  static SharedPtr<D3D11ConstantBuffer> instance(AllocatedMemory::Construct<D3D11ConstantBuffer>());
  return instance.get();
}

// Before Create has run there is nothing to release.
D3D11ConstantBuffer::~D3D11ConstantBuffer() {
  if (!valid_) {
    return;
  }
  const std::pair<gfx::Buffer**, const char*> buffers[] = {
      {&global_buffer_, "D3D11ConstantBuffer::~D3D11ConstantBuffer::global_buffer_"},
      {&screen_buffer_, "D3D11ConstantBuffer::~D3D11ConstantBuffer::screen_buffer_"},
      {&per_object_buffer_, "D3D11ConstantBuffer::~D3D11ConstantBuffer::per_object_buffer_"},
      {&uniforms_buffer_, "D3D11ConstantBuffer::~D3D11ConstantBuffer::uniforms_buffer_"},
      {&light_buffer_, "D3D11ConstantBuffer::~D3D11ConstantBuffer::light_buffer_"},
  };
  for (const auto& buffer : buffers) {
    ReleaseHeld(*buffer.first, buffer.second, __LINE__);
  }
}

// Makes five dynamic, CPU-writable constant buffers: camera and screen Global, PerObject, Uniforms
// and Light. Each is sized by its constant, so the Global buffers are 896 bytes against the
// 224-byte record. ReplaceHeld puts each new buffer into its member, so a second Create replaces
// the earlier ones.
void D3D11ConstantBuffer::Create() {
  const std::tuple<gfx::Buffer**, std::uint32_t, const char*> buffers[] = {
      {&global_buffer_, kGlobalBytes, "D3D11ConstantBuffer::Create::global_buffer_"},
      {&screen_buffer_, kGlobalBytes, "D3D11ConstantBuffer::Create::screen_buffer_"},
      {&per_object_buffer_, kPerObjectBytes, "D3D11ConstantBuffer::Create::per_object_buffer_"},
      {&uniforms_buffer_, kUniformBytes, "D3D11ConstantBuffer::Create::uniforms_buffer_"},
      {&light_buffer_, kLightBytes, "D3D11ConstantBuffer::Create::light_buffer_"},
  };
  gfx::Device* device = GraphicsDevice();
  for (const auto& buffer : buffers) {
    gfx::BufferDesc description;
    description.ByteWidth = std::get<1>(buffer);
    description.Usage = gfx::Usage::Dynamic;
    description.BindFlags = gfx::BindFlag::ConstantBuffer;
    description.CPUAccessFlags = gfx::CpuAccess::Write;
    description.MiscFlags = 0;
    description.StructureByteStride = 0;
    gfx::Buffer* created = nullptr;
    CheckCreated(device->CreateBuffer(&description, nullptr, &created), "CreateBuffer", std::get<2>(buffer),
                 __LINE__);
    ReplaceHeld(*std::get<0>(buffer), created);
  }
  valid_ = true;
}

// WRITE_DISCARD drops the buffer's previous contents, so a caller must write every byte the
// shaders read. On null the callers return without End, leaving the bindings as they were.
std::uint8_t* D3D11ConstantBuffer::Begin(gfx::Buffer* buffer) {
  if (!valid_) {
    Log(LogSeverity::Error, "Attempted to update the constant buffers before they were created");
    return nullptr;
  }
  gfx::MappedSubresource mapped;
  const gfx::HRESULT result = GraphicsContext()->Map(buffer, 0, gfx::MapType::WriteDiscard, 0, &mapped);
  if (gfx::Failed(result) || mapped.pData == nullptr) {
    Log(LogSeverity::Error, GraphicsErrorText(result, "Map") + ", the constant buffer keeps its contents");
    return nullptr;
  }
  return static_cast<std::uint8_t*>(mapped.pData);
}

// Unmaps first; then Set rebinds all four, since each update may follow a ShowScreen switch.
void D3D11ConstantBuffer::End(gfx::Buffer* buffer) {
  GraphicsContext()->Unmap(buffer, 0);
  Set();
}

// written is copied only once the map has succeeded, so global() always matches what the buffer
// holds.
void D3D11ConstantBuffer::WriteGlobal(gfx::Buffer* target, const GlobalBuffer& buffer, GlobalBuffer* written) {
  std::uint8_t* data = Begin(target);
  if (data == nullptr) {
    return;
  }
  *written = buffer;
  const std::uint8_t* record = reinterpret_cast<const std::uint8_t*>(&buffer);
  // The padding after Time is not part of the upload.
  std::memcpy(data, record, sizeof(float));
  // Copies from offset 16 to the end, 224 - 16 = 208 bytes, after the 4 bytes of time at offset 0.
  std::memcpy(data + offsetof(GlobalBuffer, view), record + offsetof(GlobalBuffer, view),
              sizeof(GlobalBuffer) - offsetof(GlobalBuffer, view));
  End(target);
}

// Turns b0 back to the camera before writing, so End's Set binds global_buffer_ at slot 0.
void D3D11ConstantBuffer::UpdateGlobal(const GlobalBuffer& buffer) {
  showing_screen_ = false;
  WriteGlobal(global_buffer_, buffer, &camera_);
}

// Leaves showing_screen_ alone; the screen buffer reaches b0 only through ShowScreen.
void D3D11ConstantBuffer::UpdateScreen(const GlobalBuffer& buffer) {
  WriteGlobal(screen_buffer_, buffer, &screen_);
}

// Before Create the choice is only stored; the first Set after Create uses it.
void D3D11ConstantBuffer::ShowScreen(const bool& screen) {
  showing_screen_ = screen;
  if (valid_) {
    Set();
  }
}

void D3D11ConstantBuffer::UpdatePerObject(const PerObjectBuffer& buffer) {
  std::uint8_t* data = Begin(per_object_buffer_);
  if (data == nullptr) {
    return;
  }
  std::memcpy(data, &buffer, sizeof(PerObjectBuffer));
  End(per_object_buffer_);
}

void D3D11ConstantBuffer::UpdateUniforms(const UniformSlot* slots, const int& count) {
  // Nothing to write: the buffer would keep its contents through the map anyway, so it is left
  // as it is, without a new version for the draws to copy (most elements have no uniforms).
  if (count <= 0) {
    return;
  }
  std::uint8_t* data = Begin(uniforms_buffer_);
  if (data == nullptr) {
    return;
  }
  // Clamps to the buffer's slots: a count of 1500 writes 1024 slots, 16384 bytes.
  const int written = count > kUniformSlots ? kUniformSlots : count;
  std::memcpy(data, slots, static_cast<std::size_t>(written) * sizeof(UniformSlot));
  End(uniforms_buffer_);
}

void D3D11ConstantBuffer::UpdateLight(const LightBuffer& buffer) {
  std::uint8_t* data = Begin(light_buffer_);
  if (data == nullptr) {
    return;
  }
  std::memcpy(data, &buffer, sizeof(LightBuffer));
  End(light_buffer_);
}

// The order is fixed: b0 the Global buffer shown, then PerObject, Uniforms and Light. Both stages
// get the same four.
void D3D11ConstantBuffer::Set() {
  gfx::Buffer* const buffers[4] = {showing_screen_ ? screen_buffer_ : global_buffer_, per_object_buffer_,
                                   uniforms_buffer_, light_buffer_};
  gfx::DeviceContext* context = GraphicsContext();
  // Every update binds them again; nearly always they are bound already.
  if (context->HoldsConstantBuffers(4, buffers)) {
    return;
  }
  context->VSSetConstantBuffers(0, 4, buffers);
  context->PSSetConstantBuffers(0, 4, buffers);
}

}  // namespace moxtrell
