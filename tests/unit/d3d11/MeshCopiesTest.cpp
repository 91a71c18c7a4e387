// How many copies of a mesh the engine keeps: a vertex buffer whose owner keeps the master
// copy reads its ray tests from the GPU, a terrain keeps its grid once on the CPU side, and a
// text's lists are its glyph buffer's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "D3D11TestSupport.h"
#include "core/AllocatedMemory.h"
#include "d3d11/elements/D3D11Terrain.h"
#include "d3d11/elements/D3D11Text.h"
#include "d3d11/resources/D3D11FontAtlasTexture.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "media/fonts/FontManager.h"
#include "support/TestFonts.h"

namespace moxtrell::test {
namespace {

using math::XMFLOAT3;

Vertex At(const float& x, const float& y, const float& z) {
  Vertex vertex{};
  vertex.position = math::XMFLOAT4(x, y, z, 1.0f);
  vertex.colour = math::XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  return vertex;
}

// Squares spanning x and y from -1 to 1 at the given depths, each showing to a ray along +z
// (clockwise seen from it, as the pipeline shows them).
void Squares(const std::vector<float>& depths, std::vector<Vertex>& vertices, std::vector<int>& indices) {
  vertices.clear();
  indices.clear();
  for (const float& z : depths) {
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {At(-1, -1, z), At(-1, 1, z), At(1, -1, z), At(1, 1, z)});
    indices.insert(indices.end(), {first, first + 2, first + 1, first + 2, first + 3, first + 1});
  }
}

struct Hit {
  bool hit;
  float distance;
};

Hit Ray(D3D11VertexBuffer& buffer, const XMFLOAT3& origin, const math::XMMATRIX& world = math::XMMatrixIdentity()) {
  Hit result{false, -1.0f};
  result.hit = buffer.Intersect(origin, {0, 0, 1}, result.distance, world);
  return result;
}

TEST(MeshCopies, ABufferWithoutACopyRayTestsWhatItLastUploaded) {
  D3D11RenderSettings::Instance()->invert_y() = true;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  Squares({5, 3, -2}, vertices, indices);
  D3D11VertexBuffer copied(VertexBufferType::Other);
  copied.Create(vertices, indices, false);
  D3D11VertexBuffer uncopied(VertexBufferType::Other);
  uncopied.KeepNoCopy();
  uncopied.Create(vertices, indices, false);
  ASSERT_TRUE(uncopied.valid());
  EXPECT_TRUE(uncopied.vertices().empty());
  EXPECT_TRUE(uncopied.indices().empty());
  ASSERT_EQ(copied.vertices().size(), vertices.size());

  // The same answers as the buffer with a copy, in the mesh's space and through a world matrix.
  struct Case {
    const char* label;
    XMFLOAT3 origin;
    math::XMMATRIX world;
  };
  const Case cases[] = {
      {"nearest in front", {-0.5f, -0.5f, 0}, math::XMMatrixIdentity()},
      {"behind them all", {0.25f, 0.5f, 10}, math::XMMatrixIdentity()},
      {"beside them", {1.5f, 0, 0}, math::XMMatrixIdentity()},
      {"scaled and moved", {-1, -1, 0}, math::XMMatrixScaling(2, 2, 2) * math::XMMatrixTranslation(0, 0, 10)},
  };
  for (const Case& c : cases) {
    const Hit expected = Ray(copied, c.origin, c.world);
    const Hit actual = Ray(uncopied, c.origin, c.world);
    EXPECT_EQ(actual.hit, expected.hit) << c.label;
    EXPECT_FLOAT_EQ(actual.distance, expected.distance) << c.label;
  }
  EXPECT_FLOAT_EQ(Ray(uncopied, {-0.5f, -0.5f, 0}).distance, 3.0f);

  // The owner's lists change; the GPU, and so the ray test, follow only on Update.
  for (Vertex& vertex : vertices) vertex.position.z += 1.0f;
  EXPECT_FLOAT_EQ(Ray(uncopied, {-0.5f, -0.5f, 0}).distance, 3.0f);
  uncopied.Update(vertices, indices, false);
  EXPECT_FLOAT_EQ(Ray(uncopied, {-0.5f, -0.5f, 0}).distance, 4.0f);
  EXPECT_EQ(uncopied.bounds().Center.z, 2.5f);
  EXPECT_TRUE(uncopied.vertices().empty());

  // Tangents go to the GPU, never into the owner's lists.
  uncopied.Update(vertices, indices, true);
  for (const Vertex& vertex : vertices) EXPECT_EQ(vertex.tangent.x, 0.0f);
  EXPECT_FLOAT_EQ(Ray(uncopied, {-0.5f, -0.5f, 0}).distance, 4.0f);

  // A refused update changes nothing there either.
  std::vector<Vertex> more = vertices;
  more.push_back(At(0, 0, 0));
  EXPECT_EQ(LogLines(Logged([&] { uncopied.Update(more, indices, false); })),
            std::vector<std::string>{"! Could not update vertex buffer, the current vertices/indices sizes are not "
                                     "equal to the ones buffered"});
  EXPECT_FLOAT_EQ(Ray(uncopied, {-0.5f, -0.5f, 0}).distance, 4.0f);
}

// A terrain made by the script constructor, kept by a global of that name.
D3D11Terrain* NewTerrain(const std::string& name) { return NewScriptObject<D3D11Terrain>(name, "Terrain"); }

TEST(MeshCopies, ATerrainKeepsItsGridOnceAndRayTestsWhatWasFlushed) {
  D3D11RenderSettings::Instance()->invert_y() = false;
  D3D11Terrain* terrain = nullptr;
  Logged([&] { terrain = NewTerrain("copies_terrain"); });
  ASSERT_NE(terrain, nullptr);
  ASSERT_NE(terrain->vertex_buffer(), nullptr);
  EXPECT_EQ(terrain->vertices().size(), 65536u);
  EXPECT_TRUE(terrain->vertex_buffer()->vertices().empty()) << "the grid buffer keeps no second copy";
  EXPECT_TRUE(terrain->vertex_buffer()->indices().empty());

  // Straight down onto the cell between columns 10 and 11, rows 10 and 11.
  const auto down = [&] {
    float distance = -1.0f;
    const bool hit = terrain->RayIntersection({10.25f, 100.0f, 10.5f}, {0, -1, 0}, distance);
    return hit ? distance : -1.0f;
  };
  EXPECT_FLOAT_EQ(down(), 100.0f);
  for (const int x : {10, 11}) {
    for (const int z : {10, 11}) terrain->SetHeight(x, z, 5.0f);
  }
  EXPECT_FLOAT_EQ(down(), 100.0f) << "heights not flushed are not on the GPU yet";
  terrain->Flush();
  EXPECT_FLOAT_EQ(down(), 95.0f);
  EXPECT_EQ(terrain->GetHeight(10, 10), 5.0f);

  // Made again at another size: still one copy, and the new grid is what the ray meets.
  EXPECT_TRUE(terrain->Create(64, 32));
  EXPECT_EQ(terrain->vertices().size(), 64u * 32u);
  EXPECT_TRUE(terrain->vertex_buffer()->vertices().empty());
  EXPECT_FLOAT_EQ(down(), 100.0f);
}

TEST(MeshCopies, ATextsListsAreItsGlyphBuffers) {
  static const bool fonts = [] {
    FontManager* manager = FontManager::Instance();
    moxtrell::testing::LinkTestFonts(GameDirectory());
    Logged([&] { manager->Initialise(); });
    manager->atlas()->set_texture(AllocatedMemory::Construct<D3D11FontAtlasTexture>());
    manager->atlas()->Upload();
    return true;
  }();
  ASSERT_TRUE(fonts);
  D3D11Text text;
  // Made, rewritten in place at the same length, and made again at another length.
  for (const char* string : {"Score 10", "Score 99", "Lives 3 of 5"}) {
    Logged([&] { text.set_text(string); });
    ASSERT_NE(text.vertex_buffer(), nullptr) << string;
    EXPECT_EQ(&text.vertices(), &text.vertex_buffer()->vertices()) << string;
    EXPECT_EQ(&text.indices(), &text.vertex_buffer()->indices()) << string;
    EXPECT_FALSE(text.vertices().empty()) << string;
  }
  const std::vector<Vertex> long_text = text.vertices();
  Logged([&] { text.set_text("Score 10"); });
  Logged([&] { text.set_text("Lives 3 of 5"); });
  ASSERT_EQ(text.vertices().size(), long_text.size());
  for (std::size_t v = 0; v < long_text.size(); ++v) {
    EXPECT_EQ(text.vertices()[v].position.x, long_text[v].position.x) << v;
  }
  Logged([&] { text.set_text(""); });
  EXPECT_EQ(text.vertex_buffer(), nullptr);
  EXPECT_TRUE(text.vertices().empty());
}

}  // namespace
}  // namespace moxtrell::test
