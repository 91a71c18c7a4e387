// Buffers: creation, mapping and updates.
#include "gfx/Buffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "jobs/ParallelJobs.h"
#include "gfx/DeviceCore.h"

namespace moxtrell::gfx {

namespace {

// Past this size the driver's copy of the initial contents, on the calling thread alone, is
// worth spreading over the workers; below it waking them costs more than it saves.
constexpr std::uint32_t kCopiedInRanges = 4u << 20;
constexpr std::size_t kCopyRange = 1u << 20;

// Gives a store just made the initial contents through a write map, copied in ranges on
// several threads (only the calling thread touches OpenGL); false when the driver would not
// map it or lost what was written.
bool CopyThroughMap(GLuint name, const void* data, std::uint32_t bytes) {
  void* mapped = glMapNamedBufferRange(name, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
  if (mapped == nullptr) return false;
  const auto* from = static_cast<const std::uint8_t*>(data);
  auto* to = static_cast<std::uint8_t*>(mapped);
  RunJobs((bytes + kCopyRange - 1) / kCopyRange, [&](std::size_t i) {
    const std::size_t at = i * kCopyRange;
    std::memcpy(to + at, from + at, std::min<std::size_t>(kCopyRange, bytes - at));
  });
  return glUnmapNamedBuffer(name) == GL_TRUE;
}

}  // namespace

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
  const bool in_memory = constant || desc.Usage == Usage::Staging;
  const void* initial = data != nullptr ? data->pSysMem : nullptr;
  if (in_memory) {
    if (initial != nullptr) {
      const auto* bytes = static_cast<const std::uint8_t*>(initial);
      made->contents_.assign(bytes, bytes + desc.ByteWidth);
    } else {
      made->contents_.assign(desc.ByteWidth, 0);
    }
  } else {
    glCreateBuffers(1, &made->name_);
    const GLenum usage = desc.Usage == Usage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    bool filled = false;
    if (initial != nullptr && desc.ByteWidth > kCopiedInRanges) {
      glNamedBufferData(made->name_, desc.ByteWidth, nullptr, usage);
      filled = CopyThroughMap(made->name_, initial, desc.ByteWidth);
    }
    if (!filled) glNamedBufferData(made->name_, desc.ByteWidth, initial, usage);
    // A buffer made without contents reads as zeros, whatever part of it a map later writes.
    if (initial == nullptr) glClearNamedBufferData(made->name_, GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, nullptr);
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
  if (name_ == 0) {
    if (contents_.empty()) return E_INVALIDARG;
    *data = contents_.data();
  } else {
    void* mapped = nullptr;
    if (gl()) {
      // Draws recorded before the map read the old contents.
      core()->FlushDraws();
      GLbitfield access = (write ? GL_MAP_WRITE_BIT : 0) | (read ? GL_MAP_READ_BIT : 0);
      if (type == MapType::WriteDiscard) access |= GL_MAP_INVALIDATE_BUFFER_BIT;
      if (type == MapType::WriteNoOverwrite) access |= GL_MAP_UNSYNCHRONIZED_BIT;
      mapped = glMapNamedBufferRange(name_, 0, desc_.ByteWidth, access);
      core()->Check("Map");
    }
    mapped_by_gl_ = mapped != nullptr;
    if (mapped == nullptr) {
      // Nothing to read without OpenGL; a write still has somewhere to go.
      if (!write) return E_INVALIDARG;
      transient_.assign(desc_.ByteWidth, 0);
      mapped = transient_.data();
    }
    *data = mapped;
  }
  mapped_ = true;
  mapped_for_write_ = write;
  return S_OK;
}

void Buffer::Unmap() {
  if (!mapped_) return;
  mapped_ = false;
  if (mapped_by_gl_) {
    mapped_by_gl_ = false;
    if (gl()) {
      glUnmapNamedBuffer(name_);
      core()->Check("Unmap");
    }
  } else if (!transient_.empty()) {
    if (mapped_for_write_ && gl()) {
      core()->FlushDraws();
      glNamedBufferData(name_, desc_.ByteWidth, transient_.data(), GL_DYNAMIC_DRAW);
      core()->Check("Unmap");
    }
    std::vector<std::uint8_t>().swap(transient_);
  }
  if (mapped_for_write_) ++version_;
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

void Buffer::CopyFrom(Buffer* source) {
  const std::uint32_t bytes = std::min(desc_.ByteWidth, source->desc_.ByteWidth);
  if (source->name_ == 0) {
    Update(source->contents_.data(), 0, bytes);
    return;
  }
  if (!gl()) return;
  core()->FlushDraws();
  if (name_ != 0) {
    glCopyNamedBufferSubData(source->name_, name_, 0, 0, bytes);
  } else {
    // Into memory: read out of OpenGL's store.
    glGetNamedBufferSubData(source->name_, 0, bytes, contents_.data());
  }
  ++version_;
  core()->Check("CopyResource");
}

}  // namespace moxtrell::gfx
