// What a model file gives the engine: one vertex per polygon corner and the triangle list over them.
#pragma once

#include <vector>

#include "media/Vertex.h"

namespace moxtrell {

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<int> indices;
};

}  // namespace moxtrell
