// Small geometry written out many times over, so that a merged run is one plain draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/merge/GeometryLayout.h"

namespace moxtrell::gfx {

class GeometryBuffer;

// A merged run repeats one small draw (a widget's quad, a glyph's) with other constants. As
// an instanced draw, llvmpipe runs its whole vertex stage once per instance, which costs far
// more than the few vertices themselves. Here the draw's vertices are copied once per draw of
// a run into a buffer of their own, with indices that name each copy's own vertices, so the
// run goes to OpenGL as one plain draw in the same order: copy i holds draw i's vertices, and
// the vertex shader finds its record from the vertex's index divided by the copy's size.
// The copies are made on first use and kept while the buffers they came from are unchanged.
class RepeatedGeometry {
 public:
  // What a copy may hold; larger draws stay instanced.
  static constexpr std::uint32_t kMaxVertices = 64;
  static constexpr std::uint32_t kMaxIndices = 96;
  static constexpr std::uint32_t kMaxSlotBytes = 1024;

  // The draw a run repeats, and the buffers it reads, as bound now.
  struct Source {
    const GeometryLayout* layout = nullptr;
    struct Slot {
      const GeometryBuffer* buffer = nullptr;
      std::uint32_t offset = 0;
      std::uint32_t stride = 0;
    } slots[GeometryLayout::kVertexSlots];
    bool indexed = false;
    const GeometryBuffer* index_buffer = nullptr;
    bool small_indices = false;
    std::uint32_t index_offset = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::int32_t base_vertex = 0;
  };

  struct Copies {
    std::uint32_t vertex_array = 0;
    // Vertices of one copy: a vertex's index over this is the draw it belongs to.
    std::uint32_t span = 0;
    bool indexed = false;
    // Where the 32-bit indices start in the element buffer.
    std::size_t index_offset = 0;
  };

  RepeatedGeometry() = default;
  RepeatedGeometry(const RepeatedGeometry&) = delete;
  RepeatedGeometry& operator=(const RepeatedGeometry&) = delete;

  // Copies of the source for up to `copies` draws (the same number on every call), made on
  // first use; null when the draw is too large, reads past its buffers, or names the restart
  // index. Reads the buffers from OpenGL only when they changed since.
  const Copies* Find(const Source& source, std::uint32_t copies);
  // context_alive false: the OpenGL objects are gone with their context; forget them.
  void Destroy(bool context_alive);

 private:
  struct Key {
    std::uint64_t layout = 0;
    struct Slot {
      std::uint64_t buffer = 0, version = 0;
      std::uint32_t offset = 0, stride = 0;
    } slots[GeometryLayout::kVertexSlots];
    std::uint64_t index_buffer = 0, index_version = 0;
    bool indexed = false, small_indices = false;
    std::uint32_t index_offset = 0, first = 0, count = 0;
    std::int32_t base_vertex = 0;
    bool operator==(const Key& other) const;
  };
  struct Entry {
    Key key;
    Copies copies;
    // 0 for a source that cannot be repeated.
    std::uint32_t buffer = 0;
    bool usable = false;
    std::uint64_t last_use = 0;
  };
  // A handful: a frame draws few kinds of small geometry, and a changed buffer takes the
  // place of the least recently used.
  static constexpr std::size_t kEntries = 8;

  static Key KeyOf(const Source& source);
  static bool Make(const Source& source, std::uint32_t copies, Entry* entry);
  static void Free(Entry* entry);

  std::vector<Entry> entries_;
  std::uint64_t uses_ = 0;
};

}  // namespace moxtrell::gfx
