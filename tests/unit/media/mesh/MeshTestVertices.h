// Small vertices for the mesh tests: a position with texture coordinates, and a check of a
// direction.
#pragma once

#include <gtest/gtest.h>

#include "math/Math.h"
#include "media/mesh/Vertex.h"

namespace moxtrell::test {

inline Vertex At(const float& x, const float& y, const float& z, const float& u = 0.0f, const float& v = 0.0f) {
  Vertex vertex;
  vertex.position = math::XMFLOAT4(x, y, z, 1.0f);
  vertex.colour = math::XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  vertex.tex_coords = math::XMFLOAT2(u, v);
  return vertex;
}

inline void ExpectFloat3(const math::XMFLOAT3& actual, const float& x, const float& y, const float& z, const char* what) {
  EXPECT_FLOAT_EQ(actual.x, x) << what;
  EXPECT_FLOAT_EQ(actual.y, y) << what;
  EXPECT_FLOAT_EQ(actual.z, z) << what;
}

}  // namespace moxtrell::test
