// Tangents and bitangents of a triangle list of vertices, and the index check they rely on.
#pragma once

#include <cstddef>
#include <vector>

#include "media/mesh/Vertex.h"

namespace moxtrell {

// Each triangle's tangent and bitangent on its vertices, summed over the corners that share a
// position. False (with the error logged) when the index count is not a multiple of three or an
// index names no vertex. The results do not depend on how many threads share the work.
bool CalculateTangents(std::vector<Vertex>& vertices, const std::vector<int>& indices);
// True when every index names a vertex; logs the first one that does not.
bool IndicesInRange(const std::vector<int>& indices, const std::size_t& vertex_count);

}  // namespace moxtrell
