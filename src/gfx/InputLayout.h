// How the vertex buffers' bytes feed a vertex shader's inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/DeviceChild.h"
#include "gfx/Result.h"
#include "gfx/Types.h"
#include "gfx/merge/GeometryLayout.h"

namespace moxtrell::gfx {

struct FormatInfo;

// An OpenGL vertex array whose attributes sit at the locations of their semantics; every
// shader the layer compiles reads a semantic from the same location, so one layout serves
// all of them.
class InputLayout : public DeviceChild, public GeometryLayout {
 public:
  // Layer internals.
  static HRESULT Create(DeviceCore* core, const InputElementDesc* elements, std::uint32_t count,
                        const void* bytecode, std::size_t size, InputLayout** layout);
  std::uint32_t vertex_array() const { return vertex_array_; }
  // Some attribute steps per instance rather than per vertex.
  bool per_instance_data() const { return per_instance_data_; }
  // The vertex slots the attributes read, one bit each, and the bytes of a vertex each slot's
  // attributes reach.
  std::uint32_t slot_mask() const override { return slot_mask_; }
  std::uint32_t slot_extent(std::uint32_t slot) const override { return slot_extent_[slot]; }
  // The attribute locations fed, one bit each.
  std::uint32_t location_mask() const { return location_mask_; }
  // Another vertex array with the same attributes and no buffers bound; the caller owns it.
  std::uint32_t CreateVertexArray() const override;
  std::uint64_t serial() const override { return DeviceChild::serial(); }

  // What is bound to the vertex array now, so that only changes reach OpenGL.
  struct Binding {
    // Serial of the buffer; names can be reused once a buffer is gone, serials cannot.
    std::uint64_t buffer = 0;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
  };
  Binding bound[kVertexSlots];
  std::uint64_t bound_index_buffer = 0;

 private:
  explicit InputLayout(DeviceCore* core) : DeviceChild(core) {}
  ~InputLayout() override;

  struct Attribute {
    std::uint32_t location, slot, offset;
    const FormatInfo* info;
    bool per_instance;
    std::uint32_t rate;
  };
  std::vector<Attribute> attributes_;
  std::uint32_t vertex_array_ = 0;
  bool per_instance_data_ = false;
  std::uint32_t slot_mask_ = 0;
  std::uint32_t location_mask_ = 0;
  std::uint32_t slot_extent_[kVertexSlots] = {};
};

}  // namespace moxtrell::gfx
