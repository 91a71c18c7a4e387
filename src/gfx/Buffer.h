// Vertex, index and constant buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/Resource.h"
#include "gfx/Result.h"
#include "gfx/merge/GeometryBuffer.h"

namespace moxtrell::gfx {

// Vertex and index buffers are OpenGL buffers and keep no copy in memory: a map hands out
// OpenGL's own mapping of the store, once the draws recorded before it have been issued (a
// discarding map lets the driver drop the old contents). A buffer made with CPU read access
// maps for reading the same way. Constant buffers live in memory only: each draw copies the
// part its programs read into the device's uniform ring. Staging buffers are memory too.
class Buffer : public Resource, public GeometryBuffer {
 public:
  void GetDesc(BufferDesc* desc) const { *desc = desc_; }

  // Layer internals.
  static HRESULT Create(DeviceCore* core, const BufferDesc& desc, const SubresourceData* data, Buffer** buffer);
  const BufferDesc& desc() const { return desc_; }
  bool is_constant() const { return (desc_.BindFlags & BindFlag::ConstantBuffer) != 0; }
  std::uint32_t name() const override { return name_; }
  std::uint32_t byte_width() const override { return desc_.ByteWidth; }
  std::uint64_t serial() const override { return Resource::serial(); }
  // The contents of a buffer kept in memory (constant and staging buffers); null for an
  // OpenGL buffer.
  std::uint8_t* contents() { return contents_.empty() ? nullptr : contents_.data(); }
  // Counts the changes of the contents.
  std::uint64_t version() const override { return version_; }

  HRESULT Map(MapType type, void** data);
  void Unmap();
  void Update(const void* data, std::uint32_t offset, std::uint32_t bytes);
  // As much of another buffer as both hold, wherever each keeps its contents.
  void CopyFrom(Buffer* source);

  // Where the contents of a constant buffer were last copied into the ring.
  struct RingCopy {
    std::uint64_t version = ~0ull;
    std::size_t offset = 0;
    std::uint32_t bytes = 0;
  };
  RingCopy ring_copy;

 private:
  Buffer(DeviceCore* core, const BufferDesc& desc);
  ~Buffer() override;

  BufferDesc desc_;
  std::uint32_t name_ = 0;
  std::vector<std::uint8_t> contents_;
  // What a map of an OpenGL buffer handed out when OpenGL could not map it (the context is
  // gone, or the driver refused): memory for this one map, freed at Unmap.
  std::vector<std::uint8_t> transient_;
  std::uint64_t version_ = 0;
  bool mapped_ = false;
  bool mapped_for_write_ = false;
  bool mapped_by_gl_ = false;
};

}  // namespace moxtrell::gfx
