// A persistently mapped uniform buffer that constant-buffer contents are copied into per draw.
#pragma once

#include <cstddef>
#include <cstdint>

namespace moxtrell::gfx {

// Allocations go round the buffer; each eighth of it is fenced when the ring leaves it and
// waited for before the ring writes there again, so no draw that still reads a range sees
// it overwritten, and no upload waits for the renderer unless the ring wraps within the
// time the renderer needs for one round.
class UniformRing {
 public:
  UniformRing() = default;
  UniformRing(const UniformRing&) = delete;
  UniformRing& operator=(const UniformRing&) = delete;

  bool Create(std::size_t capacity, std::uint32_t alignment);
  // context_alive false: the OpenGL objects are gone with their context; forget them.
  void Destroy(bool context_alive);

  // Room for bytes (bytes <= capacity / 8); returns its offset and where to write it.
  std::size_t Allocate(std::size_t bytes, std::uint8_t** data);

  // True when room for bytes would start a new segment, which fences what came before.
  bool WouldEnterSegment(std::size_t bytes) const;

  // Goes on at the start of the next segment. Called at the end of each frame, so that a frame
  // that draws what the one before drew has its records at the same places within the
  // segments, and the runs that a segment's edge ends end at the same draws.
  void SkipToNextSegment();

  std::uint32_t buffer() const { return buffer_; }

 private:
  static constexpr int kSegments = 8;

  void EnterSegment(int segment);

  std::uint32_t buffer_ = 0;
  std::uint8_t* mapped_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t segment_size_ = 0;
  std::size_t head_ = 0;
  std::uint32_t alignment_ = 256;
  int segment_ = 0;
  void* fences_[kSegments] = {};
};

}  // namespace moxtrell::gfx
