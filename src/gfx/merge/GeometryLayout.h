// What the draw merger reads of the vertex layout whose draws it joins or repeats.
#pragma once

#include <cstdint>

namespace moxtrell::gfx {

// The device's InputLayout gives it: which slots the attributes read, how much of a vertex
// each slot's attributes reach, and a vertex array of the same attributes for the copies.
class GeometryLayout {
 public:
  static constexpr std::uint32_t kVertexSlots = 8;

  virtual std::uint64_t serial() const = 0;
  // One bit a slot.
  virtual std::uint32_t slot_mask() const = 0;
  virtual std::uint32_t slot_extent(std::uint32_t slot) const = 0;
  // Another vertex array with the same attributes and no buffers bound; the caller owns it.
  virtual std::uint32_t CreateVertexArray() const = 0;

 protected:
  ~GeometryLayout() = default;
};

}  // namespace moxtrell::gfx
