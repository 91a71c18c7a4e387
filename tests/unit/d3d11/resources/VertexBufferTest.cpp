// Meshes: tangents, bounds and ray tests of small meshes against hand-computed values, and
// the buffer's creation, update and binds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "gfx/DeviceContext.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

using math::XMFLOAT3;

Vertex At(const float& x, const float& y, const float& z, const float& u = 0.0f, const float& v = 0.0f) {
  Vertex vertex;
  vertex.position = math::XMFLOAT4(x, y, z, 1.0f);
  vertex.colour = math::XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  vertex.tex_coords = math::XMFLOAT2(u, v);
  return vertex;
}

void ExpectFloat3(const XMFLOAT3& actual, const float& x, const float& y, const float& z, const char* what) {
  EXPECT_FLOAT_EQ(actual.x, x) << what;
  EXPECT_FLOAT_EQ(actual.y, y) << what;
  EXPECT_FLOAT_EQ(actual.z, z) << what;
}

TEST(VertexBuffer, TangentsOfAQuadWhoseSharedVerticesAreNamedTwice) {
  // Triangle (0, 1, 2): T = (1, 0, 0), B = (0, 1, 0). Triangle (2, 1, 3): du1 = 1, dv1 = -1,
  // du2 = 2, dv2 = 0, r = 1/2, so T = (0.5, 0, 0) and B = (-0.5, 1, 0). Vertices 1 and 2 are
  // named twice, so the smoothing pass adds their values to themselves twice: four times.
  std::vector<Vertex> vertices = {At(0, 0, 0, 0, 0), At(1, 0, 0, 1, 0), At(0, 1, 0, 0, 1), At(1, 1, 0, 2, 1)};
  EXPECT_TRUE(D3D11VertexBuffer::CalculateTangents(vertices, {0, 1, 2, 2, 1, 3}));
  ExpectFloat3(vertices[0].tangent, 1, 0, 0, "tangent 0");
  ExpectFloat3(vertices[0].bitangent, 0, 1, 0, "bitangent 0");
  ExpectFloat3(vertices[3].tangent, 0.5f, 0, 0, "tangent 3");
  ExpectFloat3(vertices[3].bitangent, -0.5f, 1, 0, "bitangent 3");
  for (int shared : {1, 2}) {
    ExpectFloat3(vertices[shared].tangent, 2, 0, 0, "shared tangent");
    ExpectFloat3(vertices[shared].bitangent, -2, 4, 0, "shared bitangent");
  }
}

TEST(VertexBuffer, TangentsOfVerticesAtOnePositionAddUpInIndexOrder) {
  // Vertex 3 sits where vertex 0 does. At index 0, vertex 3 gets T1 added (T2 + T1); at
  // index 3 that sum goes to vertex 0 (2 T1 + T2).
  std::vector<Vertex> vertices = {At(0, 0, 0, 0, 0), At(1, 0, 0, 1, 0), At(0, 1, 0, 0, 1),
                                  At(0, 0, 0, 0, 0), At(0, 2, 0, 1, 0), At(2, 0, 0, 0, 1)};
  EXPECT_TRUE(D3D11VertexBuffer::CalculateTangents(vertices, {0, 1, 2, 3, 4, 5}));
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

TEST(VertexBuffer, TangentSumsEqualThoseOfComparingEveryPair) {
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
    ASSERT_TRUE(D3D11VertexBuffer::CalculateTangents(grouped, indices));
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

TEST(VertexBuffer, TangentsNeedWholeTriangles) {
  std::vector<Vertex> vertices = {At(0, 0, 0, 0, 0), At(1, 0, 0, 1, 0), At(0, 1, 0, 0, 1)};
  vertices[1].tangent = XMFLOAT3(7, 8, 9);
  bool calculated = true;
  const std::string log = Logged([&] {
    calculated = D3D11VertexBuffer::CalculateTangents(vertices, {0, 1, 2, 0, 1});
  });
  EXPECT_FALSE(calculated);
  EXPECT_EQ(LogLines(log),
            (std::vector<std::string>{
                "! Could not calculate tangents for a given vertex buffer, this is according to the indices size",
                "        Triangle list topology can be used to prevent this (Given the right indices are used)"}));
  ExpectFloat3(vertices[1].tangent, 7, 8, 9, "untouched");
  ExpectFloat3(vertices[0].tangent, 0, 0, 0, "untouched");
}

TEST(VertexBuffer, TextureCoordinatesWithoutAreaGiveZeroTangents) {
  std::vector<Vertex> vertices = {At(0, 0, 0, 0.5f, 0.5f), At(1, 0, 0, 0.5f, 0.5f), At(0, 1, 0, 0.5f, 0.5f)};
  EXPECT_TRUE(D3D11VertexBuffer::CalculateTangents(vertices, {0, 1, 2}));
  for (const Vertex& vertex : vertices) {
    ExpectFloat3(vertex.tangent, 0, 0, 0, "tangent");
    ExpectFloat3(vertex.bitangent, 0, 0, 0, "bitangent");
  }
}

TEST(VertexBuffer, TangentsAreAlwaysFinite) {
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
    EXPECT_TRUE(D3D11VertexBuffer::CalculateTangents(c.vertices, c.indices)) << c.label;
    for (const Vertex& vertex : c.vertices) {
      EXPECT_TRUE(Finite(vertex.tangent) && Finite(vertex.bitangent)) << c.label;
    }
  }
  // The rim of the fan keeps its own directions; only the overflowing centre is dropped.
  EXPECT_TRUE(cases.back().vertices[1].tangent.x != 0.0f || cases.back().vertices[1].tangent.y != 0.0f);
}

TEST(VertexBuffer, BoundsAreTheBoxAroundThePositions) {
  const math::BoundingBox bounds =
      D3D11VertexBuffer::ComputeBounds({At(2, 1, 0), At(4, 3, 5), At(3, 2, -1), At(2.5f, 3, 1)});
  ExpectFloat3(bounds.Center, 3, 2, 2, "centre");
  ExpectFloat3(bounds.Extents, 1, 1, 3, "extents");
}

// Two squares facing the ray at z = 5 and z = 3, one behind the origin at z = -2, and one at
// z = 1 wound away from it; every square spans x and y from -1 to 1.
std::vector<Vertex> g_squares;
std::vector<int> g_square_indices;

void Square(const float& z, const bool& facing) {
  const int first = static_cast<int>(g_squares.size());
  g_squares.insert(g_squares.end(), {At(-1, -1, z), At(-1, 1, z), At(1, -1, z), At(1, 1, z)});
  if (facing) {
    g_square_indices.insert(g_square_indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
  } else {
    g_square_indices.insert(g_square_indices.end(), {first, first + 2, first + 1, first + 2, first + 3, first + 1});
  }
}

void MakeSquares() {
  g_squares.clear();
  g_square_indices.clear();
  Square(5, true);
  Square(-2, true);
  Square(1, false);
  Square(3, true);
}

bool Ray(const XMFLOAT3& origin, const XMFLOAT3& direction, const bool& other_winding, float& distance) {
  return D3D11VertexBuffer::IntersectTriangles(g_squares, g_square_indices, math::XMLoadFloat3(&origin),
                                               math::XMLoadFloat3(&direction), other_winding, distance);
}

TEST(VertexBuffer, RayTestsGiveTheNearestTriangleInFront) {
  MakeSquares();
  float distance = -1.0f;
  EXPECT_TRUE(Ray({-0.5f, -0.5f, 0}, {0, 0, 1}, false, distance));
  EXPECT_FLOAT_EQ(distance, 3.0f);
  // Behind the squares facing it, only the square at -2 is in front, and it faces away.
  EXPECT_FALSE(Ray({0.25f, 0.5f, 10}, {0, 0, 1}, false, distance));
  EXPECT_EQ(distance, 0.0f);
  // Outside every square.
  EXPECT_FALSE(Ray({1.5f, 0, 0}, {0, 0, 1}, false, distance));
  // In the plane of a square: parallel to it, a miss and not a hit at NaN.
  EXPECT_FALSE(Ray({-2, 0, 5}, {1, 0, 0}, false, distance));
  EXPECT_EQ(distance, 0.0f);
  // A trailing incomplete triangle and fewer than three indices never hit.
  EXPECT_FALSE(D3D11VertexBuffer::IntersectTriangles(g_squares, {0, 1}, math::XMVectorZero(),
                                                     math::XMVectorSet(0, 0, 1, 0), false, distance));
}

TEST(VertexBuffer, RayTestsFollowTheTopology) {
  // One square at z = 2 facing the ray, its corners in strip order: as a strip both its
  // triangles count, as a list only the first whole triple, as lines nothing.
  const std::vector<Vertex> square = {At(-1, -1, 2), At(-1, 1, 2), At(1, -1, 2), At(1, 1, 2)};
  struct Case {
    const char* label;
    int topology;
    float x, y;
    bool hit;
  };
  const Case cases[] = {
      {"list, first triangle", 4, -0.5f, -0.5f, true},   {"list, beyond its whole triples", 4, 0.5f, 0.5f, false},
      {"strip, first triangle", 5, -0.5f, -0.5f, true},  {"strip, second triangle", 5, 0.5f, 0.5f, true},
      {"line list", 2, -0.5f, -0.5f, false},             {"line strip", 3, 0.5f, 0.5f, false},
  };
  for (const Case& c : cases) {
    float distance = -1.0f;
    EXPECT_EQ(D3D11VertexBuffer::IntersectTriangles(square, {0, 1, 2, 3}, math::XMVectorSet(c.x, c.y, 0, 0),
                                                    math::XMVectorSet(0, 0, 1, 0), false, distance, c.topology),
              c.hit)
        << c.label;
    EXPECT_FLOAT_EQ(distance, c.hit ? 2.0f : 0.0f) << c.label;
  }
}

TEST(VertexBuffer, RayTestsTakeTheOtherSideWhenAsked) {
  MakeSquares();
  float distance = 0.0f;
  // The other winding: the square at 1 faces the ray now, and the one at 3 no longer does.
  EXPECT_TRUE(Ray({-0.5f, -0.5f, 0}, {0, 0, 1}, true, distance));
  EXPECT_FLOAT_EQ(distance, 1.0f);
  // Positions are taken as they are: a triangle at y 9 to 11, clockwise seen from the ray, is
  // hit there from that side only.
  g_squares = {At(-1, 9, 4), At(1, 9, 4), At(-1, 11, 4)};
  g_square_indices = {0, 1, 2};
  EXPECT_TRUE(Ray({-0.5f, 9.5f, 0}, {0, 0, 1}, true, distance));
  EXPECT_FLOAT_EQ(distance, 4.0f);
  EXPECT_FALSE(Ray({-0.5f, 9.5f, 0}, {0, 0, 1}, false, distance));
  EXPECT_FALSE(Ray({-0.5f, -9.5f, 0}, {0, 0, 1}, true, distance));
}

TEST(VertexBuffer, IntersectTakesTheRayIntoTheMeshsSpace) {
  MakeSquares();
  D3D11VertexBuffer buffer(VertexBufferType::Other);
  buffer.Create(g_squares, g_square_indices, false);
  float distance = 0.0f;
  // The mesh scaled by 2 and moved 10 along z. In world space, y down the screen, the side that
  // shows winds the other way, so only the square at 1 faces the ray; it lies at z 12, and the
  // distance is counted in the world whatever the direction's length.
  const math::XMMATRIX world = math::XMMatrixScaling(2, 2, 2) * math::XMMatrixTranslation(0, 0, 10);
  EXPECT_TRUE(buffer.Intersect({-1, -1, 0}, {0, 0, 5}, distance, world));
  EXPECT_FLOAT_EQ(distance, 12.0f);
  // Mirrored in x, the squares that face the ray in the mesh's own space show: the square at
  // -2 is the nearest in front of the origin, at z 6.
  const math::XMMATRIX mirrored = math::XMMatrixScaling(-2, 2, 2) * math::XMMatrixTranslation(0, 0, 10);
  EXPECT_TRUE(buffer.Intersect({1, -1, 0}, {0, 0, 1}, distance, mirrored));
  EXPECT_FLOAT_EQ(distance, 6.0f);
}

TEST(VertexBuffer, UpdateKeepsTheCountsOfCreate) {
  D3D11VertexBuffer buffer(VertexBufferType::Other);
  EXPECT_EQ(Logged([&] { buffer.Update({At(0, 0, 0)}, {0, 0, 0}, false); }),
            "? Attempted to update an invalid vertex buffer\n");
  buffer.Create({At(2, 1, 0), At(4, 3, 0), At(3, 2, 0)}, {0, 1, 2}, false);
  ExpectFloat3(buffer.bounds().Center, 3, 2, 0, "created");
  const std::string log =
      Logged([&] { buffer.Update({At(0, 0, 0), At(1, 1, 0), At(2, 2, 0), At(3, 3, 0)}, {0, 1, 2}, false); });
  EXPECT_EQ(LogLines(log), std::vector<std::string>{"! Could not update vertex buffer, the current vertices/indices "
                                                    "sizes are not equal to the ones buffered"});
  ExpectFloat3(buffer.bounds().Center, 3, 2, 0, "unchanged");
  EXPECT_EQ(buffer.vertices().size(), 3u);
  buffer.Update({At(0, 0, 0), At(2, 4, 0), At(1, 2, 0)}, {2, 1, 0}, true);
  ExpectFloat3(buffer.bounds().Center, 1, 2, 0, "updated");
  EXPECT_EQ(buffer.indices(), (std::vector<int>{2, 1, 0}));
  EXPECT_TRUE(buffer.valid());
}

TEST(VertexBuffer, IndicesOutsideTheVerticesAreRefused) {
  D3D11VertexBuffer buffer(VertexBufferType::Other);
  const std::string log = Logged([&] { buffer.Create({At(0, 0, 0), At(1, 0, 0)}, {0, 1, 2}, true); });
  EXPECT_EQ(LogLines(log),
            std::vector<std::string>{"! The index 2 at position 2 does not name one of the 2 vertices, "
                                     "the vertex buffer is left as it was"});
  EXPECT_FALSE(buffer.valid());
  EXPECT_EQ(Logged([&] { buffer.Set(); }), "? Attempted to set an invalid vertex buffer\n");
  EXPECT_EQ(Logged([&] { buffer.Draw(); }), "? Attempted to draw an invalid vertex buffer\n");
  buffer.Create({At(0, 0, 0), At(1, 0, 0), At(0, 1, 0)}, {0, 1, 2}, false);
  Logged([&] { buffer.Update({At(0, 0, 0), At(1, 0, 0), At(0, 1, 0)}, {0, 1, -1}, false); });
  EXPECT_EQ(buffer.indices(), (std::vector<int>{0, 1, 2}));
}

TEST(VertexBuffer, QuadBuffersShareOneBindAndOthersBindEach) {
  ForgetBindings();
  D3D11BoundState& bound = D3D11RenderDevice::Instance()->bound();
  const std::vector<Vertex> quad = {At(0, 0, 0), At(1, 0, 0), At(0, 1, 0), At(1, 1, 0)};
  D3D11VertexBuffer first(VertexBufferType::Quad);
  D3D11VertexBuffer second(VertexBufferType::Quad);
  first.Create(quad, {0, 1, 2, 2, 1, 3}, false);
  second.Create(quad, {0, 1, 2, 2, 1, 3}, false);
  first.Set();
  second.Set();
  EXPECT_EQ(bound.vertex_buffer(), &first);
  EXPECT_EQ(bound.vertex_buffer_type(), static_cast<int>(VertexBufferType::Quad));
  {
    D3D11VertexBuffer other(VertexBufferType::Other);
    D3D11VertexBuffer another(VertexBufferType::Other);
    other.Create(quad, {0, 1, 2}, false);
    another.Create(quad, {1, 2, 3}, false);
    other.Set();
    EXPECT_EQ(bound.vertex_buffer(), &other);
    another.set_topology(2);
    another.Set();
    EXPECT_EQ(bound.vertex_buffer(), &another);
    gfx::PrimitiveTopology topology = gfx::PrimitiveTopology::Undefined;
    GraphicsContext()->IAGetPrimitiveTopology(&topology);
    EXPECT_EQ(topology, gfx::PrimitiveTopology::LineList);
  }
  // A buffer that went is no longer recorded, so the next Quad buffer binds again.
  EXPECT_EQ(bound.vertex_buffer(), nullptr);
  EXPECT_EQ(bound.vertex_buffer_type(), -1);
  second.Set();
  EXPECT_EQ(bound.vertex_buffer(), &second);
  // Making the buffers again leaves the old ones on the pipeline: the record must let go.
  second.Create(quad, {3, 2, 1}, false);
  EXPECT_EQ(bound.vertex_buffer(), nullptr);
  ForgetBindings();
}

TEST(VertexBuffer, DrawWithoutAShaderDrawsNothingAndSaysNothing) {
  ForgetBindings();
  PixelTarget target(4, 4);
  target.Bind();
  D3D11VertexBuffer buffer(VertexBufferType::Other);
  buffer.Create({At(-1, -1, 0), At(-1, 3, 0), At(3, -1, 0)}, {0, 1, 2}, false);
  buffer.Set();
  EXPECT_EQ(Logged([&] { buffer.Draw(); }), "");
  EXPECT_EQ(target.Pixel(1, 1), (std::vector<float>{0, 0, 0, 0}));
  ForgetBindings();
}

}  // namespace
}  // namespace moxtrell::test
