// The geometry of draws from different buffers joined into one buffer, so that a merged run of them is one plain draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace moxtrell::gfx {

class GeometryBuffer;
class GeometryLayout;

// A merged run whose draws read other buffers, or other ranges of one (a row of labels, each
// its own strip of glyph quads), cannot repeat one draw. Here each draw's vertices are copied
// into one buffer, one after the other, with the draw's place in the run beside each vertex
// and the draws' indices moved onto their copies (strips kept apart by the restart index),
// so the run goes to OpenGL as one plain draw in the same order. The joined buffer is kept:
// when the next run has the same draws, only the draws whose buffers were written since are
// copied again, and a run whose buffers are all unchanged copies nothing.
class JoinedGeometry {
 public:
  // The vertex attribute location and buffer binding the draw's place in the run is read
  // from: the last of the sixteen every driver has, which semantics reach only after nine of
  // their own beside the engine's six (a layout that feeds it is never joined).
  static constexpr std::uint32_t kPlaceLocation = 15;
  static constexpr std::uint32_t kPlaceBinding = 8;
  // What one draw of a joined run may hold, and the whole run: a long text stays a draw of
  // its own, so its vertices are not held twice, and a run ends before it joins more. A run
  // whose draws name more vertices than kMaxRunVertices is drawn one by one.
  static constexpr std::uint32_t kMaxIndices = 1u << 16;
  static constexpr std::uint32_t kMaxRunIndices = 1u << 19;
  static constexpr std::uint32_t kMaxRunVertices = 1u << 20;

  // One draw, or several in a row that read the same geometry (a shadow, then its text).
  struct Member {
    GeometryBuffer* vertices = nullptr;
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
    GeometryBuffer* indices = nullptr;
    bool small_indices = false;
    std::uint32_t index_offset = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::int32_t base_vertex = 0;
    std::uint32_t draws = 1;
    bool SameGeometry(const Member& other) const;
  };

  // How the members' indices go into the joined buffer. Lists as they are; strips each ended
  // by a restart, so that the next starts afresh; triangle strips as the triangles they make
  // (a list without the triangles that name one vertex twice, which show nothing when filled),
  // which spares the renderer the setup of the degenerate triangles that join a text's quads.
  enum class Form : std::uint8_t { Lists, Strips, TrianglesOfStrips };

  struct Copies {
    std::uint32_t vertex_array = 0;
    // 32-bit indices, from the start of the buffer the vertex array draws from.
    std::size_t index_offset = 0;
    std::uint32_t index_count = 0;
  };

  JoinedGeometry() = default;
  JoinedGeometry(const JoinedGeometry&) = delete;
  JoinedGeometry& operator=(const JoinedGeometry&) = delete;

  // The members joined for the layout's one vertex slot; null when they cannot be (a draw
  // reads past its buffers, too many vertices). A run of the form TrianglesOfStrips is drawn
  // as a triangle list.
  const Copies* Find(const GeometryLayout* layout, std::uint32_t slot, Form form, const std::vector<Member>& members);
  // context_alive false: the OpenGL objects are gone with their context; forget them.
  void Destroy(bool context_alive);

  // Bytes of vertices and indices written into joined buffers so far.
  std::uint64_t written_bytes() const { return written_bytes_; }

 private:
  // A member as joined: where its buffers stood when it was copied, and where its copies lie.
  struct Placed {
    std::uint64_t vertices = 0, vertex_version = 0, indices = 0, index_version = 0;
    std::uint32_t offset = 0, stride = 0, index_offset = 0, first = 0, count = 0, draws = 0;
    std::int32_t base_vertex = 0;
    bool small_indices = false;
    // The lowest vertex the draw names and how many from there; its first copy's first
    // vertex and index in the joined buffer, and the indices of one copy there.
    std::uint32_t lowest = 0, span = 0, vertex_at = 0, index_at = 0, joined_count = 0;
  };
  struct Entry {
    std::uint64_t layout = 0, shape = 0, last_use = 0;
    std::uint32_t slot = 0;
    Form form = Form::Lists;
    std::vector<Placed> members;
    std::uint32_t buffer = 0;
    std::size_t capacity = 0;
    std::size_t vertex_bytes = 0;
    std::uint32_t vertex_count = 0;
    // Bytes of a vertex the layout reads, which the last vertex of a copy needs.
    std::uint32_t vertex_extent = 0;
    Copies copies;
  };
  static constexpr std::size_t kEntries = 16;

  static std::uint64_t ShapeOf(const GeometryLayout* layout, std::uint32_t slot, Form form,
                               const std::vector<Member>& members);
  static bool SameShape(const Entry& entry, const std::vector<Member>& members);
  // The draw's indices moved by its base vertex, restarts kept as all ones; false when they
  // cannot be read.
  static bool ReadIndices(const Member& member, std::vector<std::uint32_t>* indices);
  // The read indices of one copy as the form joins them.
  static void Shape(Form form, std::vector<std::uint32_t>* indices);
  bool Build(const GeometryLayout* layout, std::uint32_t slot, Form form, const std::vector<Member>& members,
             Entry* entry);
  // Copies the members whose buffers changed; false when one's indices now name other vertices.
  bool Refresh(const std::vector<Member>& members, Entry* entry);
  void CopyVertices(const Member& member, const Placed& placed, const Entry& entry);
  // The member's shaped indices for each of its copies, written at its place.
  void WriteIndices(const std::vector<std::uint32_t>& indices, const Placed& placed,
                    std::vector<std::uint32_t>* out) const;
  static void Free(Entry* entry);

  std::vector<Entry> entries_;
  std::uint64_t uses_ = 0;
  std::uint64_t written_bytes_ = 0;
  std::vector<std::uint32_t> scratch_;
};

}  // namespace moxtrell::gfx
