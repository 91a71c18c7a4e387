// What a model file gives the engine: one vertex per polygon corner and the triangle list over them.
#pragma once

#include <vector>

#include "media/mesh/Vertex.h"

namespace moxtrell {

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  // The vertices' tangents are worked out already: the vertex buffer need not compute them.
  bool tangents_ready = false;
};

}  // namespace moxtrell
