// Tangents of small meshes against hand-computed values and against comparing every pair.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "media/mesh/MeshTangents.h"
#include "support/CapturedLog.h"
#include "unit/media/mesh/MeshTestVertices.h"

namespace moxtrell::test {
namespace {

using math::XMFLOAT3;

TEST(MeshTangents, TangentsOfAQuadWhoseSharedVerticesAreNamedTwice) {
  // Triangle (0, 1, 2): T = (1, 0, 0), B = (0, 1, 0). Triangle (2, 1, 3): du1 = 1, dv1 = -1,
  // du2 = 2, dv2 = 0, r = 1/2, so T = (0.5, 0, 0) and B = (-0.5, 1, 0). Vertices 1 and 2 are
  // named twice, so the smoothing pass adds their values to themselves twice: four times.
  std::vector<Vertex> vertices = {At(0, 0, 0, 0, 0), At(1, 0, 0, 1, 0), At(0, 1, 0, 0, 1), At(1, 1, 0, 2, 1)};
  EXPECT_TRUE(CalculateTangents(vertices, {0, 1, 2, 2, 1, 3}));
  ExpectFloat3(vertices[0].tangent, 1, 0, 0, "tangent 0");
  ExpectFloat3(vertices[0].bitangent, 0, 1, 0, "bitangent 0");
  ExpectFloat3(vertices[3].tangent, 0.5f, 0, 0, "tangent 3");
  ExpectFloat3(vertices[3].bitangent, -0.5f, 1, 0, "bitangent 3");
  for (int shared : {1, 2}) {
    ExpectFloat3(vertices[shared].tangent, 2, 0, 0, "shared tangent");
    ExpectFloat3(vertices[shared].bitangent, -2, 4, 0, "shared bitangent");
  }
}

TEST(MeshTangents, TangentsOfVerticesAtOnePositionAddUpInIndexOrder) {
  // Vertex 3 sits where vertex 0 does. At index 0, vertex 3 gets T1 added (T2 + T1); at
  // index 3 that sum goes to vertex 0 (2 T1 + T2).
  std::vector<Vertex> vertices = {At(0, 0, 0, 0, 0), At(1, 0, 0, 1, 0), At(0, 1, 0, 0, 1),
                                  At(0, 0, 0, 0, 0), At(0, 2, 0, 1, 0), At(2, 0, 0, 0, 1)};
  EXPECT_TRUE(CalculateTangents(vertices, {0, 1, 2, 3, 4, 5}));
  // Triangle (3, 4, 5): e1 = (0, 2, 0), e2 = (2, 0, 0), du1 = 1, dv1 = 0, du2 = 0, dv2 = 1:
  // T2 = (0, 2, 0), B2 = (2, 0, 0).
  ExpectFloat3(vertices[3].tangent, 1, 2, 0, "tangent 3");
  ExpectFloat3(vertices[3].bitangent, 2, 1, 0, "bitangent 3");
  ExpectFloat3(vertices[0].tangent, 2, 2, 0, "tangent 0");
  ExpectFloat3(vertices[0].bitangent, 2, 2, 0, "bitangent 0");
  ExpectFloat3(vertices[1].tangent, 1, 0, 0, "tangent 1");
}

bool Finite(const XMFLOAT3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Tangents as first written: each triangle's values on its three vertices, then every index
// position against every other one.
void TangentsByEveryPair(std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
    Vertex& a = vertices[indices[k]];
    Vertex& b = vertices[indices[k + 1]];
    Vertex& c = vertices[indices[k + 2]];
    const XMFLOAT3 e1(b.position.x - a.position.x, b.position.y - a.position.y, b.position.z - a.position.z);
    const XMFLOAT3 e2(c.position.x - a.position.x, c.position.y - a.position.y, c.position.z - a.position.z);
    const float du1 = b.tex_coords.x - a.tex_coords.x, dv1 = b.tex_coords.y - a.tex_coords.y;
    const float du2 = c.tex_coords.x - a.tex_coords.x, dv2 = c.tex_coords.y - a.tex_coords.y;
    const float determinant = du1 * dv2 - du2 * dv1;
    const float r = determinant != 0.0f ? 1.0f / determinant : 0.0f;
    XMFLOAT3 t((dv2 * e1.x - dv1 * e2.x) * r, (dv2 * e1.y - dv1 * e2.y) * r, (dv2 * e1.z - dv1 * e2.z) * r);
    XMFLOAT3 bt((du1 * e2.x - du2 * e1.x) * r, (du1 * e2.y - du2 * e1.y) * r, (du1 * e2.z - du2 * e1.z) * r);
    if (!Finite(t) || !Finite(bt)) {
      t = bt = XMFLOAT3(0.0f, 0.0f, 0.0f);
    }
    for (Vertex* vertex : {&a, &b, &c}) {
      vertex->tangent = t;
      vertex->bitangent = bt;
    }
  }
  for (std::size_t j = 0; j < indices.size(); ++j) {
    const Vertex& v = vertices[indices[j]];
    const XMFLOAT3 t = v.tangent;
    const XMFLOAT3 b = v.bitangent;
    const math::XMFLOAT4 p = v.position;
    for (std::size_t i = 0; i < indices.size(); ++i) {
      Vertex& w = vertices[indices[i]];
      if (i != j && w.position.x == p.x && w.position.y == p.y && w.position.z == p.z) {
        w.tangent.x += t.x, w.tangent.y += t.y, w.tangent.z += t.z;
        w.bitangent.x += b.x, w.bitangent.y += b.y, w.bitangent.z += b.z;
      }
    }
  }
  for (const int& index : indices) {
    if (!Finite(vertices[index].tangent) || !Finite(vertices[index].bitangent)) {
      vertices[index].tangent = vertices[index].bitangent = XMFLOAT3(0.0f, 0.0f, 0.0f);
    }
  }
}

TEST(MeshTangents, TangentSumsEqualThoseOfComparingEveryPair) {
  // Few distinct positions (both zeros among them, and a NaN that meets nothing), in any
  // order: the sums must match bit for bit, whether vertices are named several times or each
  // once (as a model's corners are). The large mesh is shared among threads.
  struct Case {
    const char* name;
    bool each_once;
    int corners;
    unsigned spread;  // positions per axis on top of the five special values
  };
  const Case cases[] = {
      {"vertices named several times", false, 270, 0},
      {"each vertex named once", true, 270, 0},
      {"each vertex named once, a mesh large enough for several threads", true, 36000, 12},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const float values[] = {0.0f, -0.0f, 1.0f, 0.5f, std::nanf("")};
    unsigned seed = 12345;
    const auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const auto coordinate = [&](const unsigned& specials) {
      const unsigned pick = next() % (specials + test.spread);
      return pick < specials ? values[pick] : 0.25f * static_cast<float>(pick);
    };
    const int count = test.each_once ? test.corners : test.corners / 3;
    std::vector<Vertex> vertices;
    for (int k = 0; k < count; ++k) {
      const float x = coordinate(5);
      const float y = coordinate(3);
      const float z = coordinate(2);
      vertices.push_back(
          At(x, y, z, 0.01f * static_cast<float>(next() % 97), 0.01f * static_cast<float>(next() % 89)));
    }
    std::vector<int> indices;
    for (int k = 0; k < test.corners; ++k) {
      indices.push_back(test.each_once ? k : static_cast<int>(next() % vertices.size()));
    }
    if (test.each_once) {
      for (std::size_t k = indices.size() - 1; k > 0; --k) {
        std::swap(indices[k], indices[next() % (k + 1)]);
      }
    }
    std::vector<Vertex> grouped = vertices;
    ASSERT_TRUE(CalculateTangents(grouped, indices));
    TangentsByEveryPair(vertices, indices);
    int wrong = 0;
    for (std::size_t k = 0; k < vertices.size() && wrong < 10; ++k) {
      const bool same = std::memcmp(&grouped[k].tangent, &vertices[k].tangent, sizeof(XMFLOAT3)) == 0 &&
                        std::memcmp(&grouped[k].bitangent, &vertices[k].bitangent, sizeof(XMFLOAT3)) == 0;
      EXPECT_TRUE(same) << "vertex " << k;
      wrong += same ? 0 : 1;
    }
  }
}

TEST(MeshTangents, TangentsNeedWholeTriangles) {
  std::vector<Vertex> vertices = {At(0, 0, 0, 0, 0), At(1, 0, 0, 1, 0), At(0, 1, 0, 0, 1)};
  vertices[1].tangent = XMFLOAT3(7, 8, 9);
  bool calculated = true;
  const std::string log = Logged([&] {
    calculated = CalculateTangents(vertices, {0, 1, 2, 0, 1});
  });
  EXPECT_FALSE(calculated);
  EXPECT_EQ(LogLines(log),
            (std::vector<std::string>{
                "! Could not calculate tangents for a given vertex buffer, this is according to the indices size",
                "        Triangle list topology can be used to prevent this (Given the right indices are used)"}));
  ExpectFloat3(vertices[1].tangent, 7, 8, 9, "untouched");
  ExpectFloat3(vertices[0].tangent, 0, 0, 0, "untouched");
}

TEST(MeshTangents, TextureCoordinatesWithoutAreaGiveZeroTangents) {
  std::vector<Vertex> vertices = {At(0, 0, 0, 0.5f, 0.5f), At(1, 0, 0, 0.5f, 0.5f), At(0, 1, 0, 0.5f, 0.5f)};
  EXPECT_TRUE(CalculateTangents(vertices, {0, 1, 2}));
  for (const Vertex& vertex : vertices) {
    ExpectFloat3(vertex.tangent, 0, 0, 0, "tangent");
    ExpectFloat3(vertex.bitangent, 0, 0, 0, "bitangent");
  }
}

TEST(MeshTangents, TangentsAreAlwaysFinite) {
  const float nan = std::nanf("");
  struct Case {
    const char* label;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
  };
  std::vector<Case> cases = {
      // A polygon built without texture coordinates: every determinant is zero.
      {"no texture coordinates", {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0)}, {0, 1, 2}},
      // Coordinates along one line: no area, though the edges have length.
      {"coordinates on a line", {At(0, 0, 0, 0, 0), At(1, 0, 0, 1, 1), At(0, 1, 0, 2, 2)}, {0, 1, 2}},
      // A determinant of 1e-40 is a number, its inverse overflows.
      {"nearly no area", {At(0, 0, 0, 0, 0), At(1, 0, 0, 1e-20f, 0), At(0, 1, 0, 0, 1e-20f)}, {0, 1, 2}},
      {"coordinate not a number", {At(0, 0, 0, 0, 0), At(1, 0, 0, nan, 0), At(0, 1, 0, 0, 1)}, {0, 1, 2}},
      {"position not a number", {At(0, 0, 0, 0, 0), At(nan, 0, 0, 1, 0), At(0, 1, 0, 0, 1)}, {0, 1, 2}},
  };
  // A fan of 40 triangles around one centre: the centre's sum grows as 40 to the 40th.
  Case fan{"fan around one vertex", {At(0, 0, 0, 0.5f, 0.5f)}, {}};
  for (int k = 0; k <= 40; ++k) {
    const float angle = 6.2831853f * static_cast<float>(k) / 40.0f;
    fan.vertices.push_back(At(std::cos(angle), std::sin(angle), 0, 0.5f + 0.5f * std::cos(angle),
                              0.5f + 0.5f * std::sin(angle)));
    if (k > 0) {
      fan.indices.insert(fan.indices.end(), {0, k, k + 1});
    }
  }
  cases.push_back(fan);
  for (Case& c : cases) {
    EXPECT_TRUE(CalculateTangents(c.vertices, c.indices)) << c.label;
    for (const Vertex& vertex : c.vertices) {
      EXPECT_TRUE(Finite(vertex.tangent) && Finite(vertex.bitangent)) << c.label;
    }
  }
  // The rim of the fan keeps its own directions; only the overflowing centre is dropped.
  EXPECT_TRUE(cases.back().vertices[1].tangent.x != 0.0f || cases.back().vertices[1].tangent.y != 0.0f);
}

}  // namespace
}  // namespace moxtrell::test
