// Buffers: creation, mapping and updates.
#include "gfx/Buffer.h"

#include <epoxy/gl.h>

#include <cstring>
#include <new>

#include "gfx/DeviceCore.h"

namespace moxtrell::gfx {

Buffer::Buffer(DeviceCore* core, const BufferDesc& desc) : Resource(core, ResourceDimension::Buffer), desc_(desc) {}

Buffer::~Buffer() {
  if (name_ != 0 && gl()) glDeleteBuffers(1, &name_);
}

HRESULT Buffer::Create(DeviceCore* core, const BufferDesc& desc, const SubresourceData* data, Buffer** buffer) {
  if (buffer == nullptr) return E_POINTER;
  *buffer = nullptr;
  if (desc.ByteWidth == 0) return E_INVALIDARG;
  const bool constant = (desc.BindFlags & BindFlag::ConstantBuffer) != 0;
  if (constant && (desc.BindFlags & ~BindFlag::ConstantBuffer) != 0) return E_INVALIDARG;
  if (constant && desc.ByteWidth % 16 != 0) return E_INVALIDARG;
  if (desc.Usage == Usage::Immutable && (data == nullptr || data->pSysMem == nullptr)) return E_INVALIDARG;
  if (desc.Usage == Usage::Dynamic && (desc.CPUAccessFlags & CpuAccess::Write) == 0) return E_INVALIDARG;
  if (!core->alive()) return DXGI_ERROR_DEVICE_REMOVED;

  Buffer* made = new (std::nothrow) Buffer(core, desc);
  if (made == nullptr) return E_OUTOFMEMORY;
  const bool keeps_copy = constant || desc.Usage == Usage::Dynamic || desc.Usage == Usage::Staging;
  if (keeps_copy) {
    if (data != nullptr && data->pSysMem != nullptr) {
      const auto* bytes = static_cast<const std::uint8_t*>(data->pSysMem);
      made->contents_.assign(bytes, bytes + desc.ByteWidth);
    } else {
      made->contents_.assign(desc.ByteWidth, 0);
    }
  }
  if (!constant && desc.Usage != Usage::Staging) {
    glCreateBuffers(1, &made->name_);
    const void* initial = data != nullptr ? data->pSysMem : nullptr;
    glNamedBufferData(made->name_, desc.ByteWidth, initial,
                      desc.Usage == Usage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    core->Check("CreateBuffer");
  }
  *buffer = made;
  return S_OK;
}

HRESULT Buffer::Map(MapType type, void** data) {
  if (data == nullptr) return E_POINTER;
  *data = nullptr;
  if (mapped_) return DXGI_ERROR_INVALID_CALL;
  const bool write = type != MapType::Read;
  const bool read = type == MapType::Read || type == MapType::ReadWrite;
  if (write && (desc_.CPUAccessFlags & CpuAccess::Write) == 0) return E_INVALIDARG;
  if (read && (desc_.CPUAccessFlags & CpuAccess::Read) == 0) return E_INVALIDARG;
  if (contents_.empty()) return E_INVALIDARG;
  mapped_ = true;
  mapped_for_write_ = write;
  *data = contents_.data();
  return S_OK;
}

void Buffer::Unmap() {
  if (!mapped_) return;
  mapped_ = false;
  if (!mapped_for_write_) return;
  ++version_;
  if (name_ != 0 && gl()) {
    core()->FlushDraws();
    // Respecifying the whole store lets the driver hand the old one to draws in flight.
    glNamedBufferData(name_, desc_.ByteWidth, contents_.data(), GL_DYNAMIC_DRAW);
    core()->Check("Unmap");
  }
}

void Buffer::Update(const void* data, std::uint32_t offset, std::uint32_t bytes) {
  if (data == nullptr || offset >= desc_.ByteWidth) return;
  if (bytes > desc_.ByteWidth - offset) bytes = desc_.ByteWidth - offset;
  if (!contents_.empty()) std::memcpy(contents_.data() + offset, data, bytes);
  ++version_;
  if (name_ != 0 && gl()) {
    core()->FlushDraws();
    if (offset == 0 && bytes == desc_.ByteWidth) {
      glNamedBufferData(name_, bytes, data, desc_.Usage == Usage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    } else {
      glNamedBufferSubData(name_, offset, bytes, data);
    }
    core()->Check("UpdateSubresource");
  }
}

}  // namespace moxtrell::gfx
