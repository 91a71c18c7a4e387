// The model item on small FBX files written by the test fixtures script: reloading in place or
// keeping its buffer, and the tangents the loader works out ahead reaching its vertex buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "D3D11TestSupport.h"
#include "content/ContentManager.h"
#include "d3d11/FBXModel.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "media/fbx/FBXLoader.h"
#include "unit/media/fbx/FBXScenes.h"

namespace moxtrell::test {
namespace {

TEST(FBXModel, ReloadReplacesTheBufferAndABrokenFileKeepsIt) {
  Loader();
  ContentManager* content = ContentManager::Instance();
  WriteScene("two_triangles", "reloaded.fbx");
  Logged([&] { content->Load(ContentTypes::Model, "reloaded.fbx"); });
  FBXModel* model = content->Get<FBXModel>("reloaded.fbx");
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->has_vertex_buffer());
  D3D11VertexBuffer* first = model->vertex_buffer();
  EXPECT_FLOAT_EQ(first->bounds().Extents.x, 0.5f);

  // Each broken file leaves the buffer in place and reports the failed reload.
  for (const char* broken : {"half_written", "quad", "control_point_out_of_range", "no_uv", "group_first"}) {
    SCOPED_TRACE(broken);
    WriteScene(broken, "reloaded.fbx");
    const std::vector<std::string> log =
        LogLines(Logged([&] { content->Reload(ContentTypes::Model, "reloaded.fbx"); }));
    EXPECT_EQ(model->vertex_buffer(), first);
    EXPECT_TRUE(first->valid());
    EXPECT_TRUE(Contains(log, "! Failed to hot reload file 'reloaded.fbx', keeping the version loaded before"));
    bool explained = false;
    for (const std::string& line : log) {
      explained = explained || line.rfind("! Failed reloading model 'reloaded.fbx' (", 0) == 0;
    }
    EXPECT_TRUE(explained);
  }

  WriteScene("half_size", "reloaded.fbx");
  const std::vector<std::string> log = LogLines(Logged([&] { content->Reload(ContentTypes::Model, "reloaded.fbx"); }));
  EXPECT_TRUE(Contains(log, "$ Hot reloaded file 'reloaded.fbx'"));
  EXPECT_EQ(content->Get<FBXModel>("reloaded.fbx"), model);
  EXPECT_FLOAT_EQ(model->vertex_buffer()->bounds().Extents.x, 0.25f);
  EXPECT_EQ(model->vertex_buffer()->vertices().size(), 6u);
  Logged([&] {
    content->Unload(ContentTypes::Model, "reloaded.fbx");
    content->ProcessUnloads();
  });
}

// Tangents of a large mesh are worked out from the file's own arrays while the library imports
// it. They are kept only when the library's corners are those they were worked out from, and
// must then be exactly what the vertex buffer would compute after the fill; when they are not
// kept, no trace of them is left.
bool SameBytes(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0;
}

// The fill's vertices: what the loader gives without tangents.
std::vector<Vertex> WithoutTangents(std::vector<Vertex> vertices) {
  for (Vertex& vertex : vertices) {
    vertex.tangent = math::XMFLOAT3(0.0f, 0.0f, 0.0f);
    vertex.bitangent = math::XMFLOAT3(0.0f, 0.0f, 0.0f);
  }
  return vertices;
}

// Moves one corner worked out ahead, as a library that changed the positions would.
void MoveOneCorner(MeshData& mesh) { mesh.vertices[mesh.vertices.size() / 2].position.x += 0.5f; }

TEST(FBXModel, TangentsWorkedOutAheadAreKeptOnlyWhenTheLibrarysCornersAreTheirs) {
  // 80,000 triangles: enough corners for the lists to be made ready aside.
  const std::string command =
      FixtureScript() + "grid '" + GameDirectory() + "/large_grid.fbx' 80000 --binary";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const Read kept = ReadScene("large_grid");
  ASSERT_TRUE(kept.ok) << kept.failure.message;
  ASSERT_GT(kept.mesh.vertices.size(), 200000u);
  EXPECT_TRUE(kept.mesh.tangents_ready);
  for (std::size_t i = 0; i < kept.mesh.indices.size(); ++i) {
    ASSERT_EQ(kept.mesh.indices[i], static_cast<int>(i));
  }
  // The old way: the fill's vertices, then the vertex buffer's tangents.
  std::vector<Vertex> old_way = WithoutTangents(kept.mesh.vertices);
  ASSERT_TRUE(D3D11VertexBuffer::CalculateTangents(old_way, kept.mesh.indices));
  EXPECT_TRUE(SameBytes(kept.mesh.vertices, old_way));
  // A grid has tangents: the comparison is not of zeros.
  EXPECT_NE(kept.mesh.vertices[7].tangent.x, 0.0f);

  FBXLoader::SetSpeculatedHook(&MoveOneCorner);
  const Read dropped = ReadScene("large_grid");
  FBXLoader::SetSpeculatedHook(nullptr);
  ASSERT_TRUE(dropped.ok) << dropped.failure.message;
  EXPECT_FALSE(dropped.mesh.tangents_ready);
  // Exactly the fill's vertices, every tangent left for the vertex buffer, and the same log.
  EXPECT_TRUE(SameBytes(dropped.mesh.vertices, WithoutTangents(kept.mesh.vertices)));
  EXPECT_EQ(dropped.mesh.indices, kept.mesh.indices);
  EXPECT_EQ(dropped.log, kept.log);

  // An ASCII file's arrays lie nowhere as stored: nothing is worked out ahead of its import.
  const std::string ascii = FixtureScript() + "grid '" + GameDirectory() + "/large_grid_ascii.fbx' 80000";
  ASSERT_EQ(std::system(ascii.c_str()), 0) << ascii;
  const Read as_text = ReadScene("large_grid_ascii");
  ASSERT_TRUE(as_text.ok) << as_text.failure.message;
  ASSERT_EQ(as_text.mesh.vertices.size(), kept.mesh.vertices.size());
  EXPECT_FALSE(as_text.mesh.tangents_ready);
  EXPECT_TRUE(SameBytes(as_text.mesh.vertices, WithoutTangents(as_text.mesh.vertices)));

  // Through the model item, both ways give the old way's buffer.
  ContentManager* content = ContentManager::Instance();
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "dropped" : "kept");
    FBXLoader::SetSpeculatedHook(move ? &MoveOneCorner : nullptr);
    Logged([&] { content->Load(ContentTypes::Model, "large_grid.fbx"); });
    FBXLoader::SetSpeculatedHook(nullptr);
    FBXModel* model = content->Get<FBXModel>("large_grid.fbx");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->has_vertex_buffer());
    EXPECT_TRUE(SameBytes(model->vertex_buffer()->vertices(), old_way));
    EXPECT_EQ(model->vertex_buffer()->indices(), kept.mesh.indices);
    Logged([&] {
      content->Unload(ContentTypes::Model, "large_grid.fbx");
      content->ProcessUnloads();
    });
  }
}

}  // namespace
}  // namespace moxtrell::test
