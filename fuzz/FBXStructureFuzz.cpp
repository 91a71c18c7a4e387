// Fuzz target for the FBX structure reader that stands in front of the model library: any
// bytes are read or refused, never read past, and a file that is read gives a first mesh whose
// lists agree with what they were read from. Large allocations stop the run too (scripts/fuzz.sh
// sets a malloc limit far above what a 4 KB input can need), so a declared size taken on trust
// is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "media/FBXStructure.h"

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
