// Fuzz target for the FBX structure reader that stands in front of the model library: any
// bytes are read or refused, never read past, and a file that is read gives a first mesh whose
// lists agree with what they were read from, and whose corners and tangents, when they can be
// worked out from its arrays, make a triangle list of numbers. Large allocations stop the run too (scripts/fuzz.sh
// sets a malloc limit far above what a 4 KB input can need), so a declared size taken on trust
// is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "media/fbx/FBXCorners.h"
#include "media/fbx/FBXStructure.h"
#include "media/mesh/Vertex.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

// Bit for bit: a UV may be a NaN.
template <typename T>
bool Same(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The array's values lie in one of the blocks given.
bool Within(const moxtrell::FbxStoredArray& array, const unsigned char* file, std::size_t file_size,
            const moxtrell::FbxExpandedFile& expanded) {
  if (array.values == nullptr) {
    return array.count == 0;
  }
  const std::size_t size = array.type == 'd' || array.type == 'l' ? 8 : array.type == 'f' || array.type == 'i' ? 4 : 1;
  const std::size_t bytes = std::size_t{array.count} * size;
  const auto inside = [&](const unsigned char* block, std::size_t block_size) {
    return block != nullptr && array.values >= block && array.values <= block + block_size &&
           bytes <= static_cast<std::size_t>(block + block_size - array.values);
  };
  return inside(file, file_size) || inside(expanded.data(), expanded.size());
}

bool Finite(const moxtrell::math::XMFLOAT3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The corners the loader works out ahead of the library, in lists sized as the loader sizes them.
void CheckCorners(const moxtrell::FbxFirstMesh& mesh) {
  // More corners than this need more memory than the run allows; the walk over them is the same.
  if (mesh.corners > 65536) {
    return;
  }
  std::vector<moxtrell::Vertex> vertices(static_cast<std::size_t>(mesh.corners));
  std::vector<int> indices(static_cast<std::size_t>(mesh.corners));
  if (!moxtrell::SpeculateCorners(mesh, vertices, indices)) {
    return;
  }
  Require(!vertices.empty() && vertices.size() % 3 == 0, "whole triangles");
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    Require(indices[i] == static_cast<int>(i), "one vertex per corner, in order");
    Require(Finite(vertices[i].tangent) && Finite(vertices[i].bitangent), "tangents are numbers");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so that the address sanitizer sees a read past it.
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size == 0 ? 1 : size]);
  if (size > 0) {
    std::memcpy(bytes.get(), data, size);
  }
  moxtrell::FbxFirstMesh mesh;
  moxtrell::FbxRefusal refusal;
  // As the loader reads: with the copy for the library, whose arrays are inflated.
  moxtrell::FbxExpandedFile expanded;
  if (!moxtrell::FBXStructure::Read(bytes.get(), size, mesh, refusal, &expanded)) {
    Require(!refusal.reason.empty(), "a refusal says why");
    Require(refusal.offset <= size, "a refusal names a byte of the file");
    Require(expanded.empty(), "no copy of a refused file");
    return 0;
  }
  if (!expanded.empty()) {
    // The copy reads as the file did, with nothing left to inflate.
    moxtrell::FbxFirstMesh again;
    moxtrell::FbxExpandedFile twice;
    Require(moxtrell::FBXStructure::Read(expanded.data(), expanded.size(), again, refusal, &twice),
            "the copy is read");
    Require(twice.empty(), "nothing deflated in the copy");
    Require(again.found == mesh.found && again.corners == mesh.corners && Same(again.uv.uvs, mesh.uv.uvs) &&
                Same(again.uv.index, mesh.uv.index) && Same(again.uv.polygon_vertices, mesh.uv.polygon_vertices),
            "the copy gives the file's mesh");
  }
  Require(Within(mesh.points, bytes.get(), size, expanded) &&
              Within(mesh.polygon_vertex_index, bytes.get(), size, expanded),
          "stored arrays within the bytes read");
  CheckCorners(mesh);
  Require(mesh.found || (!mesh.has_uv_layer && mesh.corners == 0), "no layer without a mesh");
  const moxtrell::FbxUVLayer& uv = mesh.uv;
  Require(mesh.has_uv_layer || (uv.uvs.empty() && uv.index.empty() && uv.polygon_vertices.empty()),
          "no values without a layer");
  Require(uv.polygon_vertices.empty() || uv.polygon_vertices.size() == mesh.corners, "one control point per corner");
  // Every value came from the file: a list can never hold more values than the bytes could.
  const std::size_t most = size * std::size_t{1100};
  Require(uv.uvs.size() <= most && uv.index.size() <= most && mesh.corners <= most, "lists within the file's bytes");
  return 0;
}
