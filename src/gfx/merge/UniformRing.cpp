// The ring of per-draw constant-buffer contents.
#include "gfx/merge/UniformRing.h"

#include <epoxy/gl.h>

namespace moxtrell::gfx {

bool UniformRing::Create(std::size_t capacity, std::uint32_t alignment) {
  alignment_ = alignment < 16 ? 16 : alignment;
  // Capacity is rounded down to whole segments: 1,000,003 bytes gives segments of 125,000 and a
  // capacity of 1,000,000.
  segment_size_ = capacity / kSegments;
  capacity_ = segment_size_ * kSegments;
  glCreateBuffers(1, &buffer_);
  // The mapping stays valid and coherent while the buffer lives, so writes through mapped_ need no
  // flush or unmap; only the fences keep them off ranges still being read.
  const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
  glNamedBufferStorage(buffer_, static_cast<GLsizeiptr>(capacity_), nullptr, flags);
  mapped_ = static_cast<std::uint8_t*>(glMapNamedBufferRange(buffer_, 0, static_cast<GLsizeiptr>(capacity_), flags));
  head_ = 0;
  segment_ = 0;
  return mapped_ != nullptr;
}

void UniformRing::Destroy(bool context_alive) {
  if (context_alive) {
    for (void*& fence : fences_) {
      if (fence != nullptr) glDeleteSync(static_cast<GLsync>(fence));
    }
    if (buffer_ != 0) {
      if (mapped_ != nullptr) glUnmapNamedBuffer(buffer_);
      glDeleteBuffers(1, &buffer_);
    }
  }
  // Without a live context nothing is called into OpenGL; the handles are only forgotten.
  for (void*& fence : fences_) fence = nullptr;
  buffer_ = 0;
  mapped_ = nullptr;
}

void UniformRing::EnterSegment(int segment) {
  // The segment being left is fenced behind everything issued so far.
  if (fences_[segment_] != nullptr) glDeleteSync(static_cast<GLsync>(fences_[segment_]));
  fences_[segment_] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  segment_ = segment;
  // The left segment is fenced before the entered one is waited on.
  if (fences_[segment] != nullptr) {
    GLsync fence = static_cast<GLsync>(fences_[segment]);
    // The first one-second wait flushes queued commands so the fence can signal; each timeout only
    // retries without flushing.
    GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
    while (glClientWaitSync(fence, flags, 1000000000ull) == GL_TIMEOUT_EXPIRED) flags = 0;
    glDeleteSync(fence);
    fences_[segment] = nullptr;
  }
}

bool UniformRing::WouldEnterSegment(std::size_t bytes) const {
  // The same placement as Allocate: head 300 with alignment 256 starts at 512, and a range past
  // the end wraps to 0.
  std::size_t offset = (head_ + alignment_ - 1) / alignment_ * alignment_;
  if (offset + bytes > capacity_) offset = 0;
  return static_cast<int>(offset / segment_size_) != segment_ ||
         static_cast<int>((offset + bytes - 1) / segment_size_) != segment_;
}

void UniformRing::SkipToNextSegment() {
  if (mapped_ == nullptr) return;
  const int next = (segment_ + 1) % kSegments;
  EnterSegment(next);
  head_ = static_cast<std::size_t>(next) * segment_size_;
}

std::size_t UniformRing::Allocate(std::size_t bytes, std::uint8_t** data) {
  std::size_t offset = (head_ + alignment_ - 1) / alignment_ * alignment_;
  if (offset + bytes > capacity_) offset = 0;
  const int first = static_cast<int>(offset / segment_size_);
  const int last = static_cast<int>((offset + bytes - 1) / segment_size_);
  // A range of at most one segment touches at most two, so both get waited on before writing.
  if (first != segment_) EnterSegment(first);
  if (last != segment_) EnterSegment(last);
  head_ = offset + bytes;
  *data = mapped_ + offset;
  return offset;
}

}  // namespace moxtrell::gfx
