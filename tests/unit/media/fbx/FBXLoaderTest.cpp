// The model loader on small FBX files written by the fixture script: the first node's mesh as
// one vertex per corner, the file's axes mapped, and the files it refuses with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/fbx/FBXLoader.h"
#include "unit/media/fbx/FBXScenes.h"

namespace moxtrell::test {
namespace {

TEST(FBXLoader, LoaderTurnsTheFirstNodesMeshIntoOneVertexPerCorner) {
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
  WriteScenesOf(cases);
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

TEST(FBXLoader, CornersKeepTheFilesOrderWithTheAxesMapped) {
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

TEST(FBXLoader, FilesThatCannotBeReadAreRefusedWithTheirMessage) {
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
  WriteScenesOf(cases);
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
  Fault failure;
  MeshData mesh;
  EXPECT_FALSE(Loader()->TryLoad("nowhere.fbx", mesh, failure));
  EXPECT_EQ(failure.message,
            "Failed importing " + GameDirectory() + "/nowhere.fbx into the FBX manager!\nNo such file or directory");
  EXPECT_EQ(failure.context, "FBXLoader::LoadScene::" + GameDirectory() + "/nowhere.fbx");
}

}  // namespace
}  // namespace moxtrell::test
