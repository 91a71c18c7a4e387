// Our own bounds-checked reader of an FBX file's node structure (binary 7.x or ASCII): it refuses
// what the model library cannot be trusted with, and finds the first mesh's first UV layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace moxtrell {

// A mesh's first UV layer as the file stores it.
struct FbxUVLayer {
  std::string mapping;              // MappingInformationType; empty when the layer has none
  std::string reference;            // ReferenceInformationType; empty when the layer has none
  std::vector<double> uvs;          // u, v pairs
  std::vector<std::int32_t> index;  // UVIndex; empty when the layer has none
  // The mesh's PolygonVertexIndex (the last corner of each polygon complemented), read only
  // for a layer mapped by control point: it names each corner's point.
  std::vector<std::int32_t> polygon_vertices;
};

// An array's values as a binary file stores them, where the read left them: in the file's bytes
// when stored raw, in the expanded copy when inflated into it. Valid for as long as those bytes
// are; values is null when they lie nowhere as stored (an ASCII file, a compressed array read
// without a copy). Not aligned.
struct FbxStoredArray {
  const unsigned char* values = nullptr;
  std::uint32_t count = 0;  // the number of values
  char type = 0;            // 'f', 'd', 'i', 'l', 'b', 'c'
};

// What the model loader needs of the file beside the library: the mesh of the root's first model.
struct FbxFirstMesh {
  bool found = false;         // the root's first model has a mesh
  // What the root's first model is, in the file's word ("Mesh", "Null", "Camera", "Light",
  // "LimbNode"...); empty when the root has no model.
  std::string model_type;
  // The type of a geometry other than a mesh linked to that model ("Line", "NurbsCurve"...).
  std::string other_geometry;
  std::uint64_t corners = 0;  // the length of the mesh's PolygonVertexIndex
  bool has_uv_layer = false;
  FbxUVLayer uv;
  // The mesh's Vertices (x, y, z of each control point) and PolygonVertexIndex, as stored.
  FbxStoredArray points;
  FbxStoredArray polygon_vertex_index;
};

// A binary file written again with the compressed arrays the library reads stored inflated,
// for the library to read in place of the file: the check has inflated those arrays already,
// and the library would inflate them again. Memory of its own, of a size set once: whoever
// writes it says first how much it will write.
class FbxExpandedFile {
 public:
  FbxExpandedFile() = default;
  FbxExpandedFile(const FbxExpandedFile&) = delete;
  FbxExpandedFile& operator=(const FbxExpandedFile&) = delete;
  FbxExpandedFile(FbxExpandedFile&& other) noexcept { *this = std::move(other); }
  FbxExpandedFile& operator=(FbxExpandedFile&& other) noexcept {
    if (this != &other) {
      Clear();
      std::swap(data_, other.data_);
      std::swap(size_, other.size_);
      std::swap(capacity_, other.capacity_);
    }
    return *this;
  }
  ~FbxExpandedFile() { Clear(); }

  bool empty() const { return size_ == 0; }
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

  // For the reader: room for bytes in place of what it held (false when there is no memory for
  // it), bytes appended in that room (false past its end), the whole room taken as written,
  // and everything freed.
  bool Reserve(std::size_t bytes);
  bool Append(const unsigned char* bytes, std::size_t count);
  void Fill() { size_ = capacity_; }
  unsigned char* At(std::size_t offset) { return data_ + offset; }
  const unsigned char* At(std::size_t offset) const { return data_ + offset; }
  void Clear();

 private:
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// Why a file was refused, and the byte of the file where it was found.
struct FbxRefusal {
  std::string reason;
  std::uint64_t offset = 0;
};

// Static functions only; a read keeps nothing between calls.
class FBXStructure {
 public:
  // Records (binary) or scopes (ASCII) nested deeper than this are refused. Exporters write six
  // or seven levels; the library parses each level with a call of its own, so a deep enough
  // file overflows its stack.
  static constexpr int kMaxNesting = 64;
  // Models nested deeper than this through the file's connections are refused, for the same
  // reason: the library turns the model tree into nodes level by level, one call each. Long
  // skeleton chains stay far below it.
  static constexpr int kMaxHierarchy = 1000;
  // A load may take about 1 GB, and each corner of the model it keeps takes about 290 bytes of
  // that (a grid of 3,000,000 corners loads at a peak of 1.0 GB): the library's mesh, the
  // engine's vertex and its copy on the GPU. So no model the engine loads within it has more
  // corners than this round 2^22, none of its arrays holds more than four values a corner (a
  // colour), nor all of them together more than sixteen. Arrays past those are refused: the
  // library allocates what an array declares before it reads it, and the check inflates every
  // compressed array, at a few hundred megabytes a second.
  static constexpr std::uint64_t kMaxCorners = std::uint64_t{1} << 22;
  static constexpr std::uint64_t kMaxArrayValues = 4 * kMaxCorners;
  static constexpr std::uint64_t kMaxFileValues = 16 * kMaxCorners;

  // Reads the whole file as the library will. False when it is refused: nested deeper than the
  // limits, a record or value claiming more bytes than the file or the record holding it, an
  // array whose declared size is not what its data holds (compressed data is inflated as a
  // stream through a small buffer, or into its place in the copy below) or is past the limits
  // above, a model with two parents, a connection of a type the library knows nothing of, an
  // id the library would read as a number it does not spell, or a broken syntax.
  // When expanded is given, a binary file read with compressed arrays the library reads is also
  // written into it with those arrays inflated (it stays empty for any other file, and for one
  // whose expanded records would not fit their 32-bit fields).
  static bool Read(const unsigned char* data, std::size_t size, FbxFirstMesh& mesh, FbxRefusal& refusal,
                   FbxExpandedFile* expanded = nullptr);

  // The file starts with the binary form's signature.
  static bool IsBinary(const unsigned char* data, std::size_t size);
};

}  // namespace moxtrell
