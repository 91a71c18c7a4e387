// What the draw merger reads of a buffer it copies geometry from.
#pragma once

#include <cstdint>

namespace moxtrell::gfx {

// The merger sits below the device's resources, so it knows a vertex or index buffer only by
// what it copies and what tells it the copy is still good; the device's Buffer gives it.
class GeometryBuffer {
 public:
  // Never reused, unlike OpenGL names.
  virtual std::uint64_t serial() const = 0;
  // Counts the changes of the contents.
  virtual std::uint64_t version() const = 0;
  // The OpenGL buffer; 0 when the buffer keeps its contents in memory.
  virtual std::uint32_t name() const = 0;
  virtual std::uint32_t byte_width() const = 0;

 protected:
  ~GeometryBuffer() = default;
};

}  // namespace moxtrell::gfx
