// Models: what the loader makes of small FBX files (written by the test fixtures script), what
// it refuses and with which message, and a model item reloading in place or keeping its buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "D3D11TestSupport.h"
#include "content/ContentManager.h"
#include "d3d11/D3D11VertexBuffer.h"
#include "d3d11/FBXModel.h"
#include "media/fbx/FBXLoader.h"

namespace moxtrell::test {
namespace {

std::string FixtureScript() {
  const char* source = std::getenv("MOXTRELL_SOURCE_DIR");
  EXPECT_NE(source, nullptr) << "MOXTRELL_SOURCE_DIR names the source tree";
  return std::string("python3 '") + (source == nullptr ? "." : source) + "/tests/e2e/fbx_files.py' ";
}

// Writes one of the fixture script's named scenes into the game directory.
void WriteScene(const std::string& scene, const std::string& path) {
  const std::string command = FixtureScript() + "scene " + scene + " '" + GameDirectory() + "/" + path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Writes each named scene as <name>.fbx in the game directory, in one run of the script.
void WriteScenes(const std::vector<std::string>& scenes) {
  std::string command = FixtureScript() + "scenes '" + GameDirectory() + "'";
  for (const std::string& scene : scenes) {
    command += " " + scene;
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

FBXLoader* Loader() {
  static FBXLoader* loader = [] {
    FBXLoader* made = FBXLoader::Instance();
    made->Initialise();
    return made;
  }();
  return loader;
}

struct Read {
  bool ok = false;
  MeshData mesh;
  ModelLoadFailure failure;
  std::vector<std::string> log;
};

// Reads <scene>.fbx, written before by WriteScenes.
Read ReadScene(const std::string& scene) {
  Read read;
  Loader();
  read.log = LogLines(Logged([&] { read.ok = Loader()->TryLoad(scene + ".fbx", read.mesh, read.failure); }));
  return read;
}

TEST(Model, LoaderTurnsTheFirstNodesMeshIntoOneVertexPerCorner) {
  struct Case {
    const char* scene;
    std::size_t vertices;
    const char* version;
  };
  // Scenes whose mesh has no UV set, or whose first node has none, give nothing: the vertex
  // buffer refuses that later.
  const Case cases[] = {
      {"two_triangles", 6, "FBX file version 7.4.0"},
      {"two_triangles_binary", 6, "FBX file version 7.4.0"},
      {"two_triangles_binary_7300", 6, "FBX file version 7.3.0"},
      {"nested", 6, "FBX file version 7.4.0"},
      {"moved", 6, "FBX file version 7.4.0"},
      {"second_uv_set", 6, "FBX file version 7.4.0"},
      {"uv_by_control_point", 6, "FBX file version 7.4.0"},
      {"camera_first", 0, "FBX file version 7.4.0"},
      {"group_first", 0, "FBX file version 7.4.0"},
      {"no_nodes", 0, "FBX file version 7.4.0"},
      {"no_uv", 0, "FBX file version 7.4.0"},
  };
  std::vector<std::string> scenes;
  for (const Case& c : cases) {
    scenes.push_back(c.scene);
  }
  WriteScenes(scenes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const Read read = ReadScene(c.scene);
    ASSERT_TRUE(read.ok) << read.failure.message;
    EXPECT_EQ(read.mesh.vertices.size(), c.vertices);
    ASSERT_EQ(read.mesh.indices.size(), c.vertices);
    for (std::size_t i = 0; i < read.mesh.indices.size(); ++i) {
      EXPECT_EQ(read.mesh.indices[i], static_cast<int>(i));
    }
    ASSERT_FALSE(read.log.empty());
    EXPECT_EQ(read.log.front(), "$ " + std::string(c.version));
    // A node with a mesh reports its corners, one without none.
    const bool has_mesh = std::string(c.scene) != "camera_first" && std::string(c.scene) != "group_first" &&
                          std::string(c.scene) != "no_nodes";
    EXPECT_EQ(Contains(read.log, "$ Vertices: " + std::to_string(c.vertices)), has_mesh);
  }
}

TEST(Model, CornersKeepTheFilesOrderWithTheAxesMapped) {
  WriteScenes({"mapping"});
  const Read read = ReadScene("mapping");
  ASSERT_TRUE(read.ok);
  ASSERT_EQ(read.mesh.vertices.size(), 3u);
  const Vertex& v = read.mesh.vertices[0];
  EXPECT_FLOAT_EQ(v.position.x, 1.0f);
  EXPECT_FLOAT_EQ(v.position.y, -3.0f);
  EXPECT_FLOAT_EQ(v.position.z, -2.0f);
  EXPECT_FLOAT_EQ(v.position.w, 1.0f);
  EXPECT_FLOAT_EQ(v.tex_coords.x, 0.25f);
  EXPECT_FLOAT_EQ(v.tex_coords.y, -0.75f);
  // The normal turns with the positions: file y becomes -z.
  EXPECT_FLOAT_EQ(v.normal.x, 0.0f);
  EXPECT_FLOAT_EQ(v.normal.y, 0.0f);
  EXPECT_FLOAT_EQ(v.normal.z, -1.0f);
  EXPECT_FLOAT_EQ(v.colour.x * v.colour.y * v.colour.z * v.colour.w, 1.0f);
  // A normal along the file's z turns as the positions do, to -y.
  const Vertex& w = read.mesh.vertices[1];
  EXPECT_FLOAT_EQ(w.normal.x, 0.0f);
  EXPECT_FLOAT_EQ(w.normal.y, -1.0f);
  EXPECT_FLOAT_EQ(w.normal.z, 0.0f);
  // The other two corners, in the file's order: (0, 0, 0) then (1, 0, 0).
  EXPECT_FLOAT_EQ(read.mesh.vertices[1].position.x, 0.0f);
  EXPECT_FLOAT_EQ(read.mesh.vertices[2].position.x, 1.0f);
  // Tangents are the vertex buffer's to compute.
  EXPECT_FLOAT_EQ(v.tangent.x + v.tangent.y + v.tangent.z, 0.0f);
}

TEST(Model, FilesThatCannotBeReadAreRefusedWithTheirMessage) {
  const std::string import = "Failed importing the file to the FBX scene";
  const std::string triangulate =
      "You should triangulate the mesh before using it (this is an export option in any Autodesk FBX exporter)";
  struct Case {
    const char* scene;
    std::string message;
    std::string context;
    // A line the library's own account gives before the failure.
    const char* reason;
  };
  const std::string load = "FBXLoader::Load::" + GameDirectory() + "/";
  const Case cases[] = {
      {"quad", triangulate, "FBXLoader::GetMeshData", nullptr},
      // Indices past the end of the control points or the UVs, or below zero.
      {"control_point_out_of_range", import, load + "control_point_out_of_range.fbx", "polygon vertex index out of range"},
      {"uv_index_out_of_range", import, load + "uv_index_out_of_range.fbx", "index out of range"},
      {"uv_index_negative", import, load + "uv_index_negative.fbx", "index out of range"},
      {"half_written", import, load + "half_written.fbx", "unexpected end of file"},
      {"half_written_binary", import, load + "half_written_binary.fbx", "out of range"},
      {"garbage", import, load + "garbage.fbx", "unexpected token"},
      {"old_version", import, load + "old_version.fbx", "old format version"},
  };
  std::vector<std::string> scenes;
  for (const Case& c : cases) {
    scenes.push_back(c.scene);
  }
  WriteScenes(scenes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const Read read = ReadScene(c.scene);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.failure.message, c.message);
    EXPECT_EQ(read.failure.context, c.context);
    EXPECT_TRUE(read.mesh.vertices.empty() && read.mesh.indices.empty());
    if (c.reason != nullptr) {
      bool given = false;
      for (const std::string& line : read.log) {
        given = given || (line.rfind("! (FBXLoader) ", 0) == 0 && line.find(c.reason) != std::string::npos);
      }
      EXPECT_TRUE(given) << "no line with " << c.reason;
    }
  }
  ModelLoadFailure failure;
  MeshData mesh;
  EXPECT_FALSE(Loader()->TryLoad("nowhere.fbx", mesh, failure));
  EXPECT_EQ(failure.message,
            "Failed importing " + GameDirectory() + "/nowhere.fbx into the FBX manager!\nNo such file or directory");
  EXPECT_EQ(failure.context, "FBXLoader::LoadScene::" + GameDirectory() + "/nowhere.fbx");
}

TEST(Model, ReloadReplacesTheBufferAndABrokenFileKeepsIt) {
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

TEST(Model, TangentsWorkedOutAheadAreKeptOnlyWhenTheLibrarysCornersAreTheirs) {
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
