// A model file's polygon corners as the engine's vertices, from the file's own arrays: texture
// coordinates from its first UV layer, and the corners worked out ahead of the model library.
#include "media/fbx/FBXCorners.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "jobs/ParallelJobs.h"
#include "media/mesh/MeshTangents.h"

namespace moxtrell {

using namespace math;

bool IsIndexed(const FbxUVLayer& layer) { return !layer.reference.empty() && layer.reference != "Direct"; }

bool IsByPolygonVertex(const FbxUVLayer& layer) { return layer.mapping == "ByPolygonVertex"; }

bool IsByControlPoint(const FbxUVLayer& layer) { return layer.mapping == "ByVertice" || layer.mapping == "ByVertex"; }

bool FileUV(const FbxUVLayer& layer, const UVLayout& layout, unsigned corner, XMFLOAT2& uv,
            Fault& failure) {
  // Read once here so every corner of a range takes the same branch; the caller builds the layout
  // once per layer.
  const bool indexed = layout.indexed;
  std::int64_t slot = corner;
  // Here the corner's PolygonVertexIndex entry names the control point; a negative entry ends a
  // polygon and stores the point as its bitwise complement, so -3 gives point 2.
  if (layout.by_control_point) {
    const std::int32_t stored = layer.polygon_vertices[corner];
    const std::int64_t point = stored < 0 ? ~std::int64_t{stored} : stored;
    slot = point;
    if (indexed) {
      // Unlike the by-polygon-vertex case, an index list too short for the point is refused, not
      // defaulted.
      if (point >= static_cast<std::int64_t>(layer.index.size())) {
        failure = Fault::At("The mesh's UV layer has no UV index for control point " +
                                           std::to_string(point) + " (it has " + std::to_string(layer.index.size()) +
                                           ")",
                                       "FBXLoader::GetMeshData", __LINE__);
        return false;
      }
      slot = layer.index[static_cast<std::size_t>(point)];
    }
  } else if (indexed) {
    if (corner >= layer.index.size()) {
      uv = XMFLOAT2(0.0f, 0.0f);
      return true;
    }
    slot = layer.index[corner];
  }
  const std::size_t count = layer.uvs.size() / 2;
  // Slot is signed, so a negative index from the list is refused before the unsigned comparison
  // with the count.
  if (slot < 0 || static_cast<std::uint64_t>(slot) >= count) {
    failure = Fault::At("The mesh's UV layer names UV " + std::to_string(slot) + " for corner " +
                                       std::to_string(corner) + ", past the end of its " + std::to_string(count) +
                                       " UVs",
                                   "FBXLoader::GetMeshData", __LINE__);
    return false;
  }
  // UVs are stored as flat (u, v) pairs: slot 4 reads uvs[8] and uvs[9].
  const std::size_t at = 2 * static_cast<std::size_t>(slot);
  // V is negated, as the loader's fill does with the library's own UVs, so both paths give the
  // same bits.
  uv = XMFLOAT2(static_cast<float>(layer.uvs[at]), static_cast<float>(-layer.uvs[at + 1]));
  return true;
}

namespace {

// Values as stored are not aligned.
template <typename T>
T StoredValue(const unsigned char* values, const std::size_t& i) {
  T value;
  // The index counts values, not bytes; memcpy avoids an unaligned read of the raw array.
  std::memcpy(&value, values + i * sizeof(T), sizeof(T));
  return value;
}

// Control point i as the library reads it: floats, or doubles rounded to floats.
XMFLOAT3 StoredPoint(const FbxStoredArray& points, const std::size_t& i) {
  // Any type other than 'd' is read as floats; SpeculateCorners admits only 'd' or 'f'.
  if (points.type == 'd') {
    return XMFLOAT3(static_cast<float>(StoredValue<double>(points.values, 3 * i)),
                    static_cast<float>(StoredValue<double>(points.values, 3 * i + 1)),
                    static_cast<float>(StoredValue<double>(points.values, 3 * i + 2)));
  }
  return XMFLOAT3(StoredValue<float>(points.values, 3 * i), StoredValue<float>(points.values, 3 * i + 1),
                  StoredValue<float>(points.values, 3 * i + 2));
}

// Corners worked out at once in ranges of this many.
constexpr std::size_t kCornersPerRange = 16384;

}  // namespace

bool SpeculateCorners(const FbxFirstMesh& file_mesh, std::vector<Vertex>& vertices, std::vector<int>& indices) {
  const FbxStoredArray& points = file_mesh.points;
  const FbxStoredArray& polygons = file_mesh.polygon_vertex_index;
  // Points must come in whole (x, y, z) triples and the index list must hold 32-bit integers, or
  // nothing is worked out.
  if (!file_mesh.found || !file_mesh.has_uv_layer || points.values == nullptr || polygons.values == nullptr ||
      (points.type != 'd' && points.type != 'f') || polygons.type != 'i' || points.count % 3 != 0) {
    return false;
  }
  const FbxUVLayer& layer = file_mesh.uv;
  const std::size_t corners = polygons.count;
  // The lists must already be sized to the file's corners, and every corner must fit an int index;
  // a by-control-point layer needs one polygon-vertex entry per corner.
  if (corners == 0 || corners % 3 != 0 || corners != file_mesh.corners ||
      corners > static_cast<std::size_t>(std::numeric_limits<int>::max()) || vertices.size() != corners ||
      indices.size() != corners || (!IsByPolygonVertex(layer) && !IsByControlPoint(layer)) ||
      (IsByControlPoint(layer) && layer.polygon_vertices.size() != corners)) {
    return false;
  }
  const UVLayout layout{IsIndexed(layer), IsByControlPoint(layer)};
  const std::size_t point_count = points.count / 3;
  // Rounds up: 40000 corners make 3 ranges, the last holding 7232.
  const std::size_t ranges = (corners + kCornersPerRange - 1) / kCornersPerRange;
  // One char per range, not vector<bool>, so ranges running at once never write to the same byte.
  std::vector<char> made(ranges, 0);
  RunJobs(ranges, [&](std::size_t r) {
    const std::size_t end = std::min(corners, (r + 1) * kCornersPerRange);
    Fault failure;
    for (std::size_t c = r * kCornersPerRange; c < end; ++c) {
      // Every third corner, and only it, ends its polygon.
      const std::int32_t stored = StoredValue<std::int32_t>(polygons.values, c);
      // A negative entry exactly at every third corner means every polygon is a triangle; any
      // other pattern gives up the range.
      if ((stored < 0) != (c % 3 == 2)) {
        // Leaving the range leaves its flag at 0, which makes the whole call return false below.
        return;
      }
      const std::int64_t point = stored < 0 ? ~std::int64_t{stored} : stored;
      if (static_cast<std::uint64_t>(point) >= point_count) {
        return;
      }
      const XMFLOAT3 p = StoredPoint(points, static_cast<std::size_t>(point));
      Vertex vertex{};
      // The same axis turn as the loader's fill (x, -z, -y), so matching corners compare equal bit
      // for bit.
      vertex.position = XMFLOAT4(p.x, -p.z, -p.y, 1.0f);
      // The fault's message is dropped; only whether a UV could be read matters here.
      if (!FileUV(layer, layout, static_cast<unsigned>(c), vertex.tex_coords, failure)) {
        return;
      }
      vertices[c] = vertex;
      indices[c] = static_cast<int>(c);
    }
    made[r] = 1;
  });
  // Any range that stopped early means the lists are partly filled and must not be kept.
  if (std::find(made.begin(), made.end(), 0) != made.end()) {
    return false;
  }
  // Tangents are computed only once every corner is in place; their result is the call's.
  return CalculateTangents(vertices, indices);
}

}  // namespace moxtrell
