// A model file's polygon corners as the engine's vertices, from the file's own arrays: texture
// coordinates from its first UV layer, and the corners worked out ahead of the model library.
#pragma once

#include <string>
#include <vector>

#include "math/Math.h"
#include "media/fbx/FBXStructure.h"
#include "core/Log.h"
#include "media/mesh/Vertex.h"

namespace moxtrell {

// A layer without a reference mode is direct.
bool IsIndexed(const FbxUVLayer& layer);
bool IsByPolygonVertex(const FbxUVLayer& layer);
bool IsByControlPoint(const FbxUVLayer& layer);

// The layer's modes, read once for all its corners.
struct UVLayout {
  bool indexed;
  bool by_control_point;
};

// The texture coordinate of one corner from the file's UV layer. By polygon vertex, an index
// list shorter than the corners leaves the rest at (0, 0); any index past its list is refused.
bool FileUV(const FbxUVLayer& layer, const UVLayout& layout, unsigned corner, math::XMFLOAT2& uv,
            Fault& failure);

// Each corner's position and texture coordinates worked out from the file's Vertices,
// PolygonVertexIndex and UV layer as the loader makes them of the library's mesh, the index
// list 0, 1, 2, ... and the tangents over them, into lists already sized to the file's corners.
// False when the arrays do not make a triangle list the loader could read (an array not in
// memory or of another type, a polygon that is not a triangle, an index past its array, a UV
// the layer does not have): what the lists then hold is nothing to keep.
bool SpeculateCorners(const FbxFirstMesh& file_mesh, std::vector<Vertex>& vertices, std::vector<int>& indices);

}  // namespace moxtrell
