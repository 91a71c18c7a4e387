// Meshes: bounds and ray tests of small meshes against hand-computed values, and the buffer's
// creation, update and binds (their tangents are tested with the mesh basics).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "gfx/DeviceContext.h"
#include "unit/d3d11/D3D11TestSupport.h"
#include "unit/media/mesh/MeshTestVertices.h"

namespace moxtrell::test {
namespace {

using math::XMFLOAT3;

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
