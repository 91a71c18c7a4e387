// Draws of different buffers copied one after the other into a kept buffer, for one plain draw of a merged run.
#include "gfx/merge/JoinedGeometry.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "gfx/merge/GeometryBuffer.h"
#include "gfx/merge/GeometryLayout.h"
#include "gfx/merge/RecentlyUsed.h"

namespace moxtrell::gfx {
namespace {

// The restart index of the joined 32-bit indices, and also the mark for "no vertex seen yet" when
// the lowest index is sought. Read indices are kept below the int32 maximum, so no vertex index
// ever equals it.
constexpr std::uint32_t kRestart = 0xFFFFFFFFu;

}  // namespace

// Compares the buffer pointers, not their serials or versions, and leaves draws out, so members
// that differ only in how often they are drawn count as the same geometry.
bool JoinedGeometry::Member::SameGeometry(const Member& other) const {
  return vertices == other.vertices && offset == other.offset && stride == other.stride &&
         indices == other.indices && small_indices == other.small_indices && index_offset == other.index_offset &&
         first == other.first && count == other.count && base_vertex == other.base_vertex;
}

// Seeded with the layout's serial, the slot and the form, then each member's buffer serials,
// range, offsets, base vertex, draw count and index size are folded in by xor and multiply. The
// order is kept, so the same draws in another order give another key. Stride and versions are left
// out: SameShape checks stride, and Refresh handles versions.
std::uint64_t JoinedGeometry::ShapeOf(const GeometryLayout* layout, std::uint32_t slot, Form form,
                                      const std::vector<Member>& members) {
  std::uint64_t hash = layout->serial() * 0x9E3779B97F4A7C15ull + slot * 4 + static_cast<std::uint64_t>(form);
  const auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull; };
  for (const Member& m : members) {
    mix(m.vertices->serial());
    mix(m.indices->serial());
    mix((static_cast<std::uint64_t>(m.first) << 32) | m.count);
    mix((static_cast<std::uint64_t>(m.offset) << 32) | m.index_offset);
    mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(m.base_vertex)) << 32) | (m.draws << 1) |
        (m.small_indices ? 1 : 0));
  }
  return hash;
}

// Equal keys can still collide, so each placed member is compared field by field with the member
// at the same position. Versions are not compared, so a run whose buffers were written since still
// finds its entry.
bool JoinedGeometry::SameShape(const Entry& entry, const std::vector<Member>& members) {
  if (entry.members.size() != members.size()) return false;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    const Placed& p = entry.members[i];
    if (p.vertices != m.vertices->serial() || p.indices != m.indices->serial() || p.offset != m.offset ||
        p.stride != m.stride || p.index_offset != m.index_offset || p.first != m.first || p.count != m.count ||
        p.base_vertex != m.base_vertex || p.draws != m.draws || p.small_indices != m.small_indices) {
      return false;
    }
  }
  return true;
}

const JoinedGeometry::Copies* JoinedGeometry::Find(const GeometryLayout* layout, std::uint32_t slot, Form form,
                                                   const std::vector<Member>& members) {
  if (layout == nullptr || members.empty()) return nullptr;
  const std::uint64_t shape = ShapeOf(layout, slot, form, members);
  // Counts lookups; the entry touched takes the count as its last_use, and EntryToFill gives up
  // the lowest.
  ++uses_;
  for (Entry& entry : entries_) {
    if (entry.shape != shape || entry.layout != layout->serial() || entry.slot != slot || entry.form != form ||
        !SameShape(entry, members)) {
      continue;
    }
    entry.last_use = uses_;
    // A buffer of 0 marks a run Build could not join; it is answered at once, without reading its
    // indices again.
    if (entry.buffer == 0) return nullptr;
    if (Refresh(members, &entry)) return &entry.copies;
    // A member's indices now name other vertices: the places of all that follow move.
    return Build(layout, slot, form, members, &entry) ? &entry.copies : nullptr;
  }
  // The least recently used makes room; its buffer is kept for the new run when large enough.
  Entry* entry = EntryToFill(entries_, kEntries);
  // The entry may still hold the previous run's buffer and vertex array; Build keeps the buffer
  // when its capacity suffices.
  entry->shape = shape;
  entry->layout = layout->serial();
  entry->slot = slot;
  entry->form = form;
  entry->last_use = uses_;
  return Build(layout, slot, form, members, entry) ? &entry->copies : nullptr;
}

bool JoinedGeometry::ReadIndices(const Member& member, std::vector<std::uint32_t>* indices) {
  const GeometryBuffer* buffer = member.indices;
  const std::uint32_t size = member.small_indices ? 2 : 4;
  // A name of 0 means the contents are kept in memory, with no OpenGL buffer to read them from, so
  // such draws are not joined.
  if (buffer == nullptr || buffer->name() == 0) return false;
  // Byte start of the first index: index_offset 64, first 10 and 16-bit indices give 84. A range
  // that ends past the buffer fails.
  const std::uint64_t start = member.index_offset + static_cast<std::uint64_t>(member.first) * size;
  if (start + static_cast<std::uint64_t>(member.count) * size > buffer->byte_width()) return false;
  indices->resize(member.count);
  if (member.small_indices) {
    std::vector<std::uint16_t> small(member.count);
    glGetNamedBufferSubData(buffer->name(), static_cast<GLintptr>(start), member.count * 2, small.data());
    // A 16-bit restart is widened to the 32-bit restart, because all joined indices are 32-bit.
    for (std::uint32_t i = 0; i < member.count; ++i) (*indices)[i] = small[i] == 0xFFFFu ? kRestart : small[i];
  } else {
    glGetNamedBufferSubData(buffer->name(), static_cast<GLintptr>(start), member.count * 4, indices->data());
  }
  for (std::uint32_t& index : *indices) {
    // Restarts take no base vertex. Every other index must land in 0 to int32 max - 1, which also
    // keeps it off the restart value.
    if (index == kRestart) continue;
    const std::int64_t vertex = static_cast<std::int64_t>(index) + member.base_vertex;
    if (vertex < 0 || vertex >= std::numeric_limits<std::int32_t>::max()) return false;
    index = static_cast<std::uint32_t>(vertex);
  }
  return true;
}

void JoinedGeometry::Shape(Form form, std::vector<std::uint32_t>* indices) {
  // Each copy of a strip ends with a restart, so the next copy or member starts a strip of its
  // own.
  if (form == Form::Strips) {
    indices->push_back(kRestart);
    return;
  }
  if (form != Form::TrianglesOfStrips) return;
  // Triangle k of a strip is (k, k+1, k+2), its first two swapped where k is odd, so that all
  // keep the winding of the first; a restart begins a new strip with an even triangle.
  std::vector<std::uint32_t> triangles;
  triangles.reserve(indices->size() + indices->size() / 2);
  std::size_t start = 0;
  // Letting i reach size itself closes the last strip, which has no restart after it.
  for (std::size_t i = 0; i <= indices->size(); ++i) {
    if (i < indices->size() && (*indices)[i] != kRestart) continue;
    for (std::size_t k = start; k + 2 < i; ++k) {
      const std::uint32_t a = (*indices)[k], b = (*indices)[k + 1], c = (*indices)[k + 2];
      // Triangles that name a vertex twice cover nothing and are dropped. The odd/even count still
      // moves on, because k counts from the strip's start.
      if (a == b || b == c || a == c) continue;
      // For the strip 0 1 2 3 4: k 0 gives 0 1 2, k 1 gives 2 1 3, k 2 gives 2 3 4.
      const bool odd = ((k - start) & 1) != 0;
      triangles.push_back(odd ? b : a);
      triangles.push_back(odd ? a : b);
      triangles.push_back(c);
    }
    start = i + 1;
  }
  // No restarts are left, which is why such a run is drawn as a triangle list.
  indices->swap(triangles);
}

void JoinedGeometry::WriteIndices(const std::vector<std::uint32_t>& indices, const Placed& placed,
                                  std::vector<std::uint32_t>* out) const {
  // out must already hold joined_count * draws entries. Each copy's indices move from the source
  // range onto the copy: with vertex_at 8, span 4 and lowest 10, index 12 becomes 10 in copy 0 and
  // 14 in copy 1.
  std::uint32_t at = 0;
  for (std::uint32_t copy = 0; copy < placed.draws; ++copy) {
    const std::uint32_t base = placed.vertex_at + copy * placed.span;
    for (const std::uint32_t& index : indices) {
      (*out)[at++] = index == kRestart ? kRestart : base + index - placed.lowest;
    }
  }
}

void JoinedGeometry::CopyVertices(const Member& member, const Placed& placed, const Entry& entry) {
  // A span of 0 means the draw names no vertex (only restarts, or no indices), so there is nothing
  // to copy.
  if (placed.span == 0) return;
  // The last vertex is copied only as far as the layout reads it, which is the bound Build checked
  // against the source buffer. Span 4, stride 32 and extent 20 copy 116 bytes.
  const std::size_t bytes = static_cast<std::size_t>(placed.span - 1) * placed.stride + entry.vertex_extent;
  const std::size_t from = member.offset + static_cast<std::size_t>(placed.lowest) * placed.stride;
  for (std::uint32_t copy = 0; copy < placed.draws; ++copy) {
    // Each copy lands span vertices after the one before, all at the shared stride.
    const std::size_t to = static_cast<std::size_t>(placed.vertex_at + copy * placed.span) * placed.stride;
    glCopyNamedBufferSubData(member.vertices->name(), entry.buffer, static_cast<GLintptr>(from),
                             static_cast<GLintptr>(to), static_cast<GLsizeiptr>(bytes));
    written_bytes_ += bytes;
  }
}

bool JoinedGeometry::Build(const GeometryLayout* layout, std::uint32_t slot, Form form,
                           const std::vector<Member>& members, Entry* entry) {
  entry->members.clear();
  entry->members.reserve(members.size());
  const std::uint32_t extent = layout->slot_extent(slot);
  const std::uint32_t stride = members.front().stride;
  std::vector<std::vector<std::uint32_t>> read(members.size());
  // Totals are 64-bit so the limits can be checked before anything is narrowed to 32 bits.
  std::uint64_t vertices = 0;
  std::uint64_t indices = 0;
  // A stride shorter than what the layout reads, or a slot the layout reads nothing from, cannot
  // be joined.
  bool usable = stride >= extent && extent > 0;
  for (std::size_t i = 0; i < members.size() && usable; ++i) {
    const Member& m = members[i];
    // Every member must share the first one's stride, because the slot is bound to the joined
    // buffer with a single stride.
    usable = m.stride == stride && m.vertices != nullptr && m.vertices->name() != 0 && ReadIndices(m, &read[i]);
    if (!usable) break;
    Placed p;
    p.vertices = m.vertices->serial();
    p.vertex_version = m.vertices->version();
    p.indices = m.indices->serial();
    p.index_version = m.indices->version();
    p.offset = m.offset;
    p.stride = m.stride;
    p.index_offset = m.index_offset;
    p.first = m.first;
    p.count = m.count;
    p.draws = m.draws;
    p.base_vertex = m.base_vertex;
    p.small_indices = m.small_indices;
    std::uint32_t lowest = kRestart, highest = 0;
    for (const std::uint32_t& index : read[i]) {
      if (index == kRestart) continue;
      lowest = std::min(lowest, index);
      highest = std::max(highest, index);
    }
    // A member that names no vertex keeps lowest and span at 0 and takes no room among the
    // vertices, yet its draws still get places.
    if (lowest != kRestart) {
      p.lowest = lowest;
      p.span = highest - lowest + 1;
      const std::uint64_t start = m.offset + static_cast<std::uint64_t>(lowest) * stride;
      // The range must end inside the source buffer: the lowest vertex's byte, plus span - 1
      // strides, plus extent bytes.
      usable = start + static_cast<std::uint64_t>(p.span - 1) * stride + extent <= m.vertices->byte_width();
    }
    // Shaped before its count is taken, so a strip's count includes its restart and a triangle
    // strip counts its triangles' indices.
    Shape(form, &read[i]);
    p.joined_count = static_cast<std::uint32_t>(read[i].size());
    p.vertex_at = static_cast<std::uint32_t>(vertices);
    p.index_at = static_cast<std::uint32_t>(indices);
    vertices += static_cast<std::uint64_t>(p.span) * p.draws;
    indices += static_cast<std::uint64_t>(p.joined_count) * p.draws;
    // A strip of n indices makes at most n - 2 triangles of three.
    const std::uint64_t most = form == Form::TrianglesOfStrips ? 3 * kMaxRunIndices : kMaxRunIndices + members.size();
    // Checked after the totals grow, so the first member that pushes the run past a limit ends the
    // loop with usable false.
    usable = usable && vertices <= kMaxRunVertices && indices <= most;
    entry->members.push_back(p);
  }
  if (!usable) {
    // Kept as a shape that cannot be joined, so that the next run like it is not read again.
    Free(entry);
    return false;
  }
  entry->vertex_extent = extent;
  entry->vertex_count = static_cast<std::uint32_t>(vertices);
  entry->vertex_bytes = static_cast<std::size_t>(vertices) * stride;
  // The buffer holds, in order, the vertices from offset 0, one 32-bit place per vertex, then the
  // 32-bit indices. 20 vertices at stride 16 with 30 indices put the places at 320 and the indices
  // at 400, and need 520 bytes.
  const std::size_t places_at = entry->vertex_bytes;
  const std::size_t index_at = places_at + static_cast<std::size_t>(vertices) * 4;
  const std::size_t bytes = index_at + static_cast<std::size_t>(indices) * 4;
  if (entry->buffer == 0 || entry->capacity < bytes) {
    Free(entry);
    // Room to grow: a label that gains a digit should not make a new buffer.
    entry->capacity = bytes + bytes / 4 + 4096;
    glCreateBuffers(1, &entry->buffer);
    glNamedBufferData(entry->buffer, static_cast<GLsizeiptr>(entry->capacity), nullptr, GL_DYNAMIC_DRAW);
    // A fresh vertex array from the layout. Its element buffer is the joined buffer itself, and
    // its place attribute is read as one integer per vertex from the place binding.
    entry->copies.vertex_array = layout->CreateVertexArray();
    const GLuint vao = entry->copies.vertex_array;
    glVertexArrayElementBuffer(vao, entry->buffer);
    glEnableVertexArrayAttrib(vao, kPlaceLocation);
    glVertexArrayAttribIFormat(vao, kPlaceLocation, 1, GL_INT, 0);
    glVertexArrayAttribBinding(vao, kPlaceLocation, kPlaceBinding);
  }
  const GLuint vao = entry->copies.vertex_array;
  // Bound on every build, reused buffer or not, because the slot's stride and the places' offset
  // follow this run's sizes.
  glVertexArrayVertexBuffer(vao, slot, entry->buffer, 0, static_cast<GLsizei>(stride));
  glVertexArrayVertexBuffer(vao, kPlaceBinding, entry->buffer, static_cast<GLintptr>(places_at), 4);
  entry->copies.index_offset = index_at;
  entry->copies.index_count = static_cast<std::uint32_t>(indices);

  std::vector<std::int32_t> places(static_cast<std::size_t>(vertices));
  std::vector<std::uint32_t> joined(static_cast<std::size_t>(indices));
  // Places count copies across the whole run: a first member drawn twice gets 0 and 1, and the
  // next member's single draw gets 2. So each vertex carries the number of the draw it belongs to.
  std::int32_t place = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Placed& p = entry->members[i];
    for (std::uint32_t copy = 0; copy < p.draws; ++copy, ++place) {
      std::fill_n(places.begin() + p.vertex_at + copy * p.span, p.span, place);
    }
    // Sized to one member's copies; scratch_ is kept between members and calls.
    scratch_.resize(static_cast<std::size_t>(p.joined_count) * p.draws);
    WriteIndices(read[i], p, &scratch_);
    std::copy(scratch_.begin(), scratch_.end(), joined.begin() + p.index_at);
    CopyVertices(members[i], p, *entry);
  }
  // Places and indices are uploaded in two writes after the loop; the vertices were already copied
  // buffer to buffer, member by member.
  glNamedBufferSubData(entry->buffer, static_cast<GLintptr>(places_at), static_cast<GLsizeiptr>(places.size() * 4),
                       places.data());
  glNamedBufferSubData(entry->buffer, static_cast<GLintptr>(index_at), static_cast<GLsizeiptr>(joined.size() * 4),
                       joined.data());
  written_bytes_ += places.size() * 4 + joined.size() * 4;
  return true;
}

bool JoinedGeometry::Refresh(const std::vector<Member>& members, Entry* entry) {
  std::vector<std::uint32_t> read;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    Placed& p = entry->members[i];
    // Only members whose index or vertex version moved since their last copy are touched, so a run
    // with none moved writes nothing.
    const bool indices_changed = m.indices->version() != p.index_version;
    if (!indices_changed && m.vertices->version() == p.vertex_version) continue;
    if (indices_changed) {
      if (!ReadIndices(m, &read)) return false;
      std::uint32_t lowest = kRestart, highest = 0;
      for (const std::uint32_t& index : read) {
        if (index == kRestart) continue;
        lowest = std::min(lowest, index);
        highest = std::max(highest, index);
      }
      const std::uint32_t span = lowest == kRestart ? 0 : highest - lowest + 1;
      // The new indices must reach exactly the old vertex range, because every later member's
      // vertex_at rests on this span. Otherwise Find rebuilds the whole run.
      if (span != p.span || (span > 0 && lowest != p.lowest)) return false;
      Shape(entry->form, &read);
      // The shaped count likewise fixes index_at for the members after it. A strip that gains or
      // loses a degenerate triangle changes the count and forces a rebuild.
      if (read.size() != p.joined_count) return false;
      scratch_.resize(static_cast<std::size_t>(p.joined_count) * p.draws);
      WriteIndices(read, p, &scratch_);
      glNamedBufferSubData(entry->buffer,
                           static_cast<GLintptr>(entry->copies.index_offset + static_cast<std::size_t>(p.index_at) * 4),
                           static_cast<GLsizeiptr>(scratch_.size() * 4), scratch_.data());
      written_bytes_ += scratch_.size() * 4;
      p.index_version = m.indices->version();
    }
    // The vertex range is copied again whenever either version moved, including when only the
    // indices did.
    CopyVertices(m, p, *entry);
    p.vertex_version = m.vertices->version();
  }
  return true;
}

// Key fields and members are left as they are, so a freed entry still matches its run and answers
// that run as one that cannot be joined.
void JoinedGeometry::Free(Entry* entry) {
  if (entry->copies.vertex_array != 0) glDeleteVertexArrays(1, &entry->copies.vertex_array);
  if (entry->buffer != 0) glDeleteBuffers(1, &entry->buffer);
  entry->copies = Copies();
  entry->buffer = 0;
  entry->capacity = 0;
}

// Without a live context, the names are dropped rather than deleted.
void JoinedGeometry::Destroy(bool context_alive) {
  if (context_alive) {
    for (Entry& entry : entries_) Free(&entry);
  }
  entries_.clear();
}

}  // namespace moxtrell::gfx
