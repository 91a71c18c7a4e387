// Copies of a small draw's vertices, one per draw of a merged run.
#include "gfx/merge/RepeatedGeometry.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "gfx/merge/GeometryBuffer.h"
#include "gfx/merge/RecentlyUsed.h"

namespace moxtrell::gfx {

// Any version that differs makes the keys differ. A written buffer therefore leads to new copies
// in a new entry, while the old entry ages out. The copy count is not part of the key.
bool RepeatedGeometry::Key::operator==(const Key& other) const {
  if (layout != other.layout || index_buffer != other.index_buffer || index_version != other.index_version ||
      indexed != other.indexed || small_indices != other.small_indices || index_offset != other.index_offset ||
      first != other.first || count != other.count || base_vertex != other.base_vertex) {
    return false;
  }
  for (std::uint32_t slot = 0; slot < GeometryLayout::kVertexSlots; ++slot) {
    const Slot& a = slots[slot];
    const Slot& b = other.slots[slot];
    if (a.buffer != b.buffer || a.version != b.version || a.offset != b.offset || a.stride != b.stride) return false;
  }
  return true;
}

RepeatedGeometry::Key RepeatedGeometry::KeyOf(const Source& source) {
  Key key;
  key.layout = source.layout->serial();
  for (std::uint32_t slot = 0; slot < GeometryLayout::kVertexSlots; ++slot) {
    const Source::Slot& from = source.slots[slot];
    // Slots the attributes do not read make no difference.
    if ((source.layout->slot_mask() & (1u << slot)) == 0 || from.buffer == nullptr) continue;
    key.slots[slot] = {from.buffer->serial(), from.buffer->version(), from.offset, from.stride};
  }
  // Unindexed draws leave every index field at its default, so whatever index buffer is bound does
  // not split entries.
  key.indexed = source.indexed;
  if (source.indexed && source.index_buffer != nullptr) {
    key.index_buffer = source.index_buffer->serial();
    key.index_version = source.index_buffer->version();
    key.small_indices = source.small_indices;
    key.index_offset = source.index_offset;
    key.base_vertex = source.base_vertex;
  }
  key.first = source.first;
  key.count = source.count;
  return key;
}

const RepeatedGeometry::Copies* RepeatedGeometry::Find(const Source& source, std::uint32_t copies) {
  // Empty draws, and draws of more than kMaxIndices, are never repeated.
  if (source.layout == nullptr || source.count == 0 || source.count > kMaxIndices) return nullptr;
  const Key key = KeyOf(source);
  ++uses_;
  for (Entry& entry : entries_) {
    if (entry.key == key) {
      entry.last_use = uses_;
      // A failed Make is kept too, so the same draw is not read back again while its entry stays.
      return entry.usable ? &entry.copies : nullptr;
    }
  }
  Entry* entry = EntryToFill(entries_, kEntries);
  // The reused entry's buffer and vertex array are deleted and the entry is reset before it is
  // filled.
  Free(entry);
  entry->key = key;
  entry->last_use = uses_;
  entry->usable = Make(source, copies, entry);
  return entry->usable ? &entry->copies : nullptr;
}

bool RepeatedGeometry::Make(const Source& source, std::uint32_t copies, Entry* entry) {
  // The vertices the draw names, as offsets into the vertex buffers.
  std::vector<std::uint32_t> vertices(source.count);
  if (source.indexed) {
    const GeometryBuffer* indices = source.index_buffer;
    const std::uint32_t size = source.small_indices ? 2 : 4;
    if (indices == nullptr || indices->name() == 0) return false;
    const std::uint64_t start = source.index_offset + static_cast<std::uint64_t>(source.first) * size;
    if (start + static_cast<std::uint64_t>(source.count) * size > indices->byte_width()) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(source.count) * size);
    glGetNamedBufferSubData(indices->name(), static_cast<GLintptr>(start), static_cast<GLsizeiptr>(bytes.size()),
                            bytes.data());
    for (std::uint32_t i = 0; i < source.count; ++i) {
      std::uint32_t index = 0;
      if (source.small_indices) {
        std::uint16_t small = 0;
        std::memcpy(&small, bytes.data() + i * 2, 2);
        // A restart index in the draw means it is not repeated.
        if (small == 0xFFFFu) return false;
        index = small;
      } else {
        std::memcpy(&index, bytes.data() + i * 4, 4);
        if (index == 0xFFFFFFFFu) return false;
      }
      // The base vertex is applied here, so the copies' indices need none.
      const std::int64_t vertex = static_cast<std::int64_t>(index) + source.base_vertex;
      if (vertex < 0 || vertex > std::numeric_limits<std::int32_t>::max()) return false;
      vertices[i] = static_cast<std::uint32_t>(vertex);
    }
  } else {
    // An unindexed draw names first to first + count - 1, in order.
    for (std::uint32_t i = 0; i < source.count; ++i) vertices[i] = source.first + i;
  }
  const std::uint32_t lowest = *std::min_element(vertices.begin(), vertices.end());
  // Vertices 10, 12 and 13 give lowest 10 and span 4; vertex 11, though not named, is copied as
  // well.
  const std::uint32_t span = *std::max_element(vertices.begin(), vertices.end()) - lowest + 1;
  if (span > kMaxVertices) return false;

  // Each slot's copies lie one after the other, the slots one after the other.
  struct Part {
    std::uint32_t slot;
    std::size_t at;
    std::uint32_t stride;
  };
  std::vector<Part> parts;
  std::size_t total = 0;
  for (std::uint32_t slot = 0; slot < GeometryLayout::kVertexSlots; ++slot) {
    if ((source.layout->slot_mask() & (1u << slot)) == 0) continue;
    const Source::Slot& from = source.slots[slot];
    const std::uint32_t extent = source.layout->slot_extent(slot);
    // Every slot the layout reads needs a buffer with an OpenGL name and a stride that covers what
    // the layout reads of a vertex.
    if (from.buffer == nullptr || from.buffer->name() == 0 || from.stride < extent) return false;
    if (static_cast<std::uint64_t>(span) * from.stride > kMaxSlotBytes) return false;
    const std::uint64_t start = from.offset + static_cast<std::uint64_t>(lowest) * from.stride;
    // The read ends at the last vertex's extent, not its full stride. With offset 0, lowest 10,
    // span 4, stride 32 and extent 20, bytes 320 to 435 must lie in the buffer.
    if (start + static_cast<std::uint64_t>(span - 1) * from.stride + extent > from.buffer->byte_width()) {
      return false;
    }
    parts.push_back({slot, total, from.stride});
    // Each slot's part holds all copies of its span at that slot's own stride.
    total += static_cast<std::size_t>(span) * from.stride * copies;
  }
  if (parts.empty()) return false;

  std::vector<std::uint8_t> data(total);
  for (const Part& part : parts) {
    const Source::Slot& from = source.slots[part.slot];
    const std::size_t copy = static_cast<std::size_t>(span) * part.stride;
    const std::size_t read = static_cast<std::size_t>(span - 1) * part.stride + source.layout->slot_extent(part.slot);
    std::uint8_t* first = data.data() + part.at;
    glGetNamedBufferSubData(from.buffer->name(),
                            static_cast<GLintptr>(from.offset + static_cast<std::uint64_t>(lowest) * from.stride),
                            static_cast<GLsizeiptr>(read), first);
    // Read once from the GPU, then duplicated in memory. The bytes past the last vertex's extent
    // stay zero in every copy.
    for (std::uint32_t i = 1; i < copies; ++i) std::memcpy(first + i * copy, first, copy);
  }
  std::vector<std::uint32_t> indices;
  if (source.indexed) {
    indices.resize(static_cast<std::size_t>(source.count) * copies);
    for (std::uint32_t i = 0; i < copies; ++i) {
      // Copy i's vertices start at i * span: with span 4 and lowest 10, vertex 12 becomes index 2
      // in copy 0 and 6 in copy 1.
      for (std::uint32_t k = 0; k < source.count; ++k) indices[i * source.count + k] = i * span + vertices[k] - lowest;
    }
  }
  // Indices start at the first multiple of 4 at or after the end of the vertices; 30 bytes of
  // vertices put them at 32.
  const std::size_t index_at = (total + 3) / 4 * 4;
  const std::size_t bytes = index_at + indices.size() * 4;
  data.resize(bytes);
  if (!indices.empty()) std::memcpy(data.data() + index_at, indices.data(), indices.size() * 4);

  glCreateBuffers(1, &entry->buffer);
  // Immutable storage with no flags: the copies cannot be rewritten, so a changed source makes a
  // new entry instead.
  glNamedBufferStorage(entry->buffer, static_cast<GLsizeiptr>(bytes), data.data(), 0);
  const GLuint vao = source.layout->CreateVertexArray();
  for (const Part& part : parts) {
    glVertexArrayVertexBuffer(vao, part.slot, entry->buffer, static_cast<GLintptr>(part.at),
                              static_cast<GLsizei>(part.stride));
  }
  // Indices and vertices share one buffer; an unindexed repetition gets no element buffer.
  if (source.indexed) glVertexArrayElementBuffer(vao, entry->buffer);
  entry->copies = {vao, span, source.indexed, index_at};
  return true;
}

// Resets the whole entry, key included, after deleting its OpenGL objects.
void RepeatedGeometry::Free(Entry* entry) {
  if (entry->copies.vertex_array != 0) glDeleteVertexArrays(1, &entry->copies.vertex_array);
  if (entry->buffer != 0) glDeleteBuffers(1, &entry->buffer);
  *entry = Entry();
}

// Without a live context, the names are dropped rather than deleted.
void RepeatedGeometry::Destroy(bool context_alive) {
  if (context_alive) {
    for (Entry& entry : entries_) Free(&entry);
  }
  entries_.clear();
}

}  // namespace moxtrell::gfx
