// The FBX structure reader in front of the model library: hostile files refused with the byte
// they were caught at (and no more memory than the file takes), nesting limits, cut files read
// without reading past them, and the first mesh's UV layer through the model loader.
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "media/fbx/FBXLoader.h"
#include "media/fbx/FBXStructure.h"
#include "media/mesh/MeshTangents.h"
#include "unit/media/fbx/FBXScenes.h"

namespace moxtrell {
namespace {

// The folder's game directory, which the loader reads too.
std::string Directory() { return test::GameDirectory(); }

using test::WriteScenes;
using test::WriteScenesOf;

std::vector<unsigned char> Bytes(const std::string& scene) {
  std::ifstream file(Directory() + "/" + scene + ".fbx", std::ios::binary);
  EXPECT_TRUE(file.good()) << scene;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Result {
  bool read = false;
  FbxFirstMesh mesh;
  FbxRefusal refusal;
  // The size of the copy with the arrays inflated, as the loader asks for it; 0 when none.
  std::size_t expanded = 0;
};

Result ReadBytes(const std::vector<unsigned char>& bytes) {
  Result result;
  FbxExpandedFile expanded;
  result.read = FBXStructure::Read(bytes.data(), bytes.size(), result.mesh, result.refusal, &expanded);
  result.expanded = expanded.size();
  return result;
}

Result ReadScene(const std::string& scene) { return ReadBytes(Bytes(scene)); }

// The process's peak resident size so far, in kB.
long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::atol(line.c_str() + 6);
    }
  }
  return -1;
}

TEST(FBXStructure, HostileFilesAreRefusedAtTheByteThatGivesThemAway) {
  struct Case {
    const char* scene;
    const char* reason;
    // What the file holds at the byte named, when the case pins it.
    const char* at;
  };
  const Case cases[] = {
      // What crashed the library's parser: 50,000 ASCII scopes, 100,000 binary records.
      {"nested_ascii_50000", "scopes nested deeper than 64 levels", "N: {"},
      {"nested_binary_100000", "records nested deeper than 64 levels", nullptr},
      {"nested_binary_7500_65", "records nested deeper than 64 levels", nullptr},
      // What took it to gigabytes: declared sizes far above the data.
      {"declared_count",
       "the array declares 2147483646 values of 8 bytes (17179869168 bytes) but its data inflates to 96 bytes", "d"},
      {"declared_count_raw", "the array declares 2147483646 values of 8 bytes (17179869168 bytes) but holds 96 bytes",
       "d"},
      {"short_stream",
       "the array declares 201000000 values of 8 bytes (1608000000 bytes) but its data inflates to 8388608 bytes", "d"},
      {"long_stream", "the array declares 12 values of 8 bytes (96 bytes) but its data inflates to more", "d"},
      {"damaged_stream", "the array's compressed data is damaged (zlib: ", "d"},
      {"ascii_declared_count", "the array declares 2147483646 values and holds 12", "Vertices: *2147483646"},
      // Records claiming more than the file holds.
      {"half_written_binary", "out of range of the file's ", nullptr},
      {"half_written", "unexpected end of file: the scope opened at byte ", nullptr},
      {"garbage", "unexpected token 'this', expected a name followed by ':'", "this"},
      // Model trees the library would walk forever or too deep.
      {"model_loop", "the model 1000 is linked to a second parent", "C: \"OO\", 1000, 1002"},
      {"nested_models_20000", "models nested deeper than 1000 levels through the connections", "C: \"OO\", 6000, 5999"},
      // Loops the library walks through links of every type but "PP", read as it reads them.
      {"model_loop_Oo", "the connection's type 'Oo' is not one of 'OO', 'OP', 'PO', 'PP'", "C: \"Oo\", 1000, 1002"},
      {"model_loop_XX", "the connection's type 'XX' is not one of 'OO', 'OP', 'PO', 'PP'", "C: \"XX\""},
      {"model_loop_OO_space", "the connection's type 'OO ' is not one of 'OO', 'OP', 'PO', 'PP'", "C: \"OO \""},
      {"model_loop_PO", "the model 1000 is linked to a second parent", "C: \"PO\", 1000, 1002"},
      {"model_loop_OP_empty", "the model 1000 is linked to a second parent", "C: \"OP\", 1000, 1002, \"\""},
      {"model_loop_1002x", "the connection's id '1002x' is not a plain 64-bit integer", "C: \"OO\", 1000, 1002x"},
      {"model_loop_1002_0", "the connection's id '1002.0' is not a plain 64-bit integer", "C: \"OO\", 1000, 1002.0"},
      {"model_loop_2_63", "the object's id '9223372036854775808' is not a plain 64-bit integer",
       "Model: 9223372036854775808"},
      {"model_loop_in_array_scope", "the model 1000 is linked to a second parent", "C: \"OO\", 1000, 1002"},
      {"model_loop_Oo_binary", "the connection's type 'Oo' is not one of 'OO', 'OP', 'PO', 'PP'", nullptr},
      {"model_loop_XX_binary", "the connection's type 'XX' is not one of 'OO', 'OP', 'PO', 'PP'", nullptr},
      {"model_loop_OO_space_binary", "the connection's type 'OO ' is not one of 'OO', 'OP', 'PO', 'PP'", nullptr},
      {"model_loop_PO_binary", "the model 1000 is linked to a second parent", nullptr},
      {"model_loop_OP_empty_binary", "the model 1000 is linked to a second parent", nullptr},
      // Ids of 2^63 and above are stored as 64-bit integers, which the library reads unsigned.
      {"model_loop_2_63_binary", "the model 1000 is linked to a second parent", nullptr},
      {"nested_models_Oo_100000", "the connection's type 'Oo' is not one of 'OO', 'OP', 'PO', 'PP'",
       "C: \"Oo\", 5001, 1000"},
      {"nested_models_Oo_100000_binary", "the connection's type 'Oo' is not one of 'OO', 'OP', 'PO', 'PP'", nullptr},
      // Nesting after a comment the library ends at a carriage return or a form feed, refused
      // at the same byte as after a line feed.
      {"hidden_nesting_cr", "scopes nested deeper than 64 levels", "N: {"},
      {"hidden_nesting_ff", "scopes nested deeper than 64 levels", "N: {"},
      {"hidden_nesting_lf", "scopes nested deeper than 64 levels", "N: {"},
      {"second_values", "a second 'a' element in the array at byte ", "a: "},
      // A geometry layer without its index, which the library reads all the same.
      {"layer_without_index", "the geometry's layer names no index", "Layer: {"},
      {"layer_without_index_binary", "the geometry's layer names no index", nullptr},
      // Arrays past what any model the engine loads holds: one of them, and four that are not
      // one by one but are together with the square's.
      {"extra_array_134217728",
       "the array declares 134217728 values of 8 bytes (1073741824 bytes), more than the 16777216 values an array "
       "of any model the engine loads holds (4 for each of its 4194304 corners at most)",
       "d"},
      {"extra_array_16777217",
       "the array declares 16777217 values of 8 bytes (134217736 bytes), more than the 16777216 values", "d"},
      {"extra_arrays_4_16777216",
       "the arrays up to this one hold 67108914 values, more than the 67108864 the arrays of any model the engine "
       "loads hold together (16 for each of its 4194304 corners at most)",
       "d"},
  };
  WriteScenesOf(cases);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const std::vector<unsigned char> bytes = Bytes(c.scene);
    const Result result = ReadBytes(bytes);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(result.expanded, 0u);
    EXPECT_NE(result.refusal.reason.find(c.reason), std::string::npos) << result.refusal.reason;
    ASSERT_LE(result.refusal.offset, bytes.size());
    if (c.at != nullptr) {
      const std::string there(bytes.begin() + static_cast<long>(result.refusal.offset), bytes.end());
      EXPECT_EQ(there.rfind(c.at, 0), 0u) << "at byte " << result.refusal.offset << ": " << there.substr(0, 40);
    }
  }
  const std::uint64_t after_line_feed = ReadScene("hidden_nesting_lf").refusal.offset;
  EXPECT_EQ(ReadScene("hidden_nesting_cr").refusal.offset, after_line_feed);
  EXPECT_EQ(ReadScene("hidden_nesting_ff").refusal.offset, after_line_feed);
}

TEST(FBXStructure, OfSeveralFaultsTheFirstInTheFileIsReported) {
  // A grid whose five arrays are deflated, as exporters write them; they are checked together.
  const char* source = std::getenv("MOXTRELL_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "MOXTRELL_SOURCE_DIR names the source tree";
  const std::string path = Directory() + "/grid_2000.fbx";
  const std::string command =
      std::string("python3 '") + source + "/tests/e2e/fbx_files.py' grid '" + path + "' 2000 --binary";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> grid((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Each array's property: its type, count, encoding 1 and size, then a zlib header.
  std::vector<std::size_t> arrays;
  for (std::size_t at = 13; at + 1 < grid.size(); ++at) {
    if (grid[at] == 0x78 && grid[at + 1] == 0x9c && std::strchr("dfil", grid[at - 13]) != nullptr &&
        grid[at - 8] == 1) {
      arrays.push_back(at - 13);
    }
  }
  ASSERT_EQ(arrays.size(), 5u);
  ASSERT_TRUE(ReadBytes(grid).read);
  // The first deflate block of a type that does not exist.
  const auto damage = [](std::vector<unsigned char>& bytes, const std::size_t& array) { bytes[array + 15] = 0xff; };
  const char* damaged = "the array's compressed data is damaged (zlib: invalid block type)";
  struct Case {
    const char* name;
    std::vector<std::size_t> damaged;  // of the arrays, in file order
    int unknown;                       // an array given an encoding no reader knows, or -1
    std::size_t reported;
    const char* reason;
  };
  const Case cases[] = {
      {"every array damaged", {0, 1, 2, 3, 4}, -1, 0, damaged},
      {"the last two damaged", {3, 4}, -1, 3, damaged},
      {"the last one damaged", {4}, -1, 4, damaged},
      {"a damaged array before one of an unknown encoding", {1}, 3, 1, damaged},
      {"an array of an unknown encoding before a damaged one", {4}, 3, 3, "the array's encoding 7 is unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> bytes = grid;
    for (const std::size_t& d : c.damaged) {
      damage(bytes, arrays[d]);
    }
    if (c.unknown >= 0) {
      bytes[arrays[static_cast<std::size_t>(c.unknown)] + 5] = 7;
    }
    const Result result = ReadBytes(bytes);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(result.expanded, 0u);
    EXPECT_EQ(result.refusal.offset, arrays[c.reported]);
    EXPECT_NE(result.refusal.reason.find(c.reason), std::string::npos) << result.refusal.reason;
  }
}

TEST(FBXStructure, DeclaredSizesAreNeverAllocated) {
  WriteScenes({"declared_count", "short_stream", "long_stream", "ascii_declared_count", "extra_array_134217728",
               "extra_array_16777216"});
  const std::vector<unsigned char> files[] = {Bytes("declared_count"),        Bytes("short_stream"),
                                              Bytes("long_stream"),           Bytes("ascii_declared_count"),
                                              Bytes("extra_array_134217728"), Bytes("extra_array_16777216")};
  const long before = PeakResidentKb();
  ASSERT_GT(before, 0);
  for (const std::vector<unsigned char>& bytes : files) {
    const Result result = ReadBytes(bytes);
    // The last, 128 MB of zeros that nobody reads, is read; it goes to the library compressed.
    EXPECT_EQ(result.read, &bytes == &files[5]) << result.refusal.reason;
    EXPECT_EQ(result.expanded, 0u);
  }
  // 1.6 GB and 16 GB declared, 1 GB and 128 MB inflated at most: the reader inflates through a
  // small buffer, and stops at the first byte past the declared size or the limits.
  EXPECT_LT(PeakResidentKb() - before, 32 * 1024);
}

TEST(FBXStructure, NestingUpToTheLimitsIsReadAndOneLevelMoreIsRefused) {
  struct Case {
    const char* within;
    const char* past;
    const char* reason;
  };
  const Case cases[] = {
      {"nested_ascii_64", "nested_ascii_65", "scopes nested deeper than 64 levels"},
      {"nested_binary_64", "nested_binary_65", "records nested deeper than 64 levels"},
      {"nested_binary_7500_64", "nested_binary_7500_65", "records nested deeper than 64 levels"},
      {"nested_models_1000", "nested_models_1001", "models nested deeper than 1000 levels"},
      {"nested_models_PO_1000", "nested_models_PO_1001", "models nested deeper than 1000 levels"},
      {"nested_models_PO_1000_binary", "nested_models_PO_1001_binary", "models nested deeper than 1000 levels"},
  };
  std::vector<std::string> scenes;
  for (const Case& c : cases) {
    scenes.insert(scenes.end(), {c.within, c.past});
  }
  WriteScenes(scenes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.within);
    const Result within = ReadScene(c.within);
    EXPECT_TRUE(within.read) << within.refusal.reason << " at byte " << within.refusal.offset;
    EXPECT_TRUE(within.mesh.found);
    const Result past = ReadScene(c.past);
    EXPECT_FALSE(past.read);
    EXPECT_NE(past.refusal.reason.find(c.reason), std::string::npos) << past.refusal.reason;
  }
}

TEST(FBXStructure, EveryCutOfAFileIsReadOrRefusedWithoutLookingPastItsEnd) {
  const std::vector<std::string> scenes = {"two_triangles", "two_triangles_binary", "two_triangles_binary_7500",
                                           "uv_by_control_point_indexed_binary"};
  WriteScenes(scenes);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    const std::vector<unsigned char> whole = Bytes(scene);
    for (std::size_t size = 0; size <= whole.size(); ++size) {
      // A buffer of exactly the cut's size, so that the address sanitizer sees any read past it.
      std::unique_ptr<unsigned char[]> cut(new unsigned char[size == 0 ? 1 : size]);
      std::copy(whole.begin(), whole.begin() + static_cast<long>(size), cut.get());
      FbxFirstMesh mesh;
      FbxRefusal refusal;
      const bool read = FBXStructure::Read(cut.get(), size, mesh, refusal);
      if (!read) {
        EXPECT_LE(refusal.offset, size);
        EXPECT_FALSE(refusal.reason.empty());
      }
      if (size == whole.size()) {
        EXPECT_TRUE(read) << refusal.reason;
      }
    }
  }
}

TEST(FBXStructure, TheFirstMeshIsTheRootsFirstModelsOwnWithItsFirstUVLayer) {
  struct Case {
    const char* scene;
    bool found;
    std::uint64_t corners;
    const char* mapping;
    std::size_t uvs;
    std::vector<std::int32_t> index;
    std::size_t polygon_vertices;
  };
  const std::vector<std::int32_t> corners = {0, 1, 3, 0, 3, 2};
  const Case cases[] = {
      {"two_triangles", true, 6, "ByPolygonVertex", 8, corners, 0},
      {"two_triangles_binary", true, 6, "ByPolygonVertex", 8, corners, 0},
      {"two_triangles_binary_7500", true, 6, "ByPolygonVertex", 8, corners, 0},
      // The first child's own mesh, not its child's nor the second child's (one triangle each).
      {"nested", true, 6, "ByPolygonVertex", 8, corners, 0},
      {"second_uv_set", true, 6, "ByPolygonVertex", 8, corners, 0},
      // The control points are read for a layer mapped by them.
      {"uv_by_control_point_indexed", true, 6, "ByVertice", 10, {1, 2, 3, 4}, 6},
      {"uv_by_control_point_indexed_binary", true, 6, "ByVertice", 10, {1, 2, 3, 4}, 6},
      {"uv_short_index_binary", true, 6, "ByPolygonVertex", 8, {0, 1, 3}, 0},
      {"uv_by_polygon", true, 6, "ByPolygon", 4, {}, 0},
      // Arrays of bytes, raw and deflated, beside the mesh's own.
      {"byte_arrays", true, 6, "ByPolygonVertex", 8, corners, 0},
      {"no_uv", true, 6, nullptr, 0, {}, 0},
      {"camera_first", false, 0, nullptr, 0, {}, 0},
      {"no_nodes", false, 0, nullptr, 0, {}, 0},
  };
  WriteScenesOf(cases);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const Result result = ReadScene(c.scene);
    ASSERT_TRUE(result.read) << result.refusal.reason;
    EXPECT_EQ(result.mesh.found, c.found);
    EXPECT_EQ(result.mesh.corners, c.corners);
    EXPECT_EQ(result.mesh.has_uv_layer, c.mapping != nullptr);
    if (c.mapping == nullptr) {
      continue;
    }
    const FbxUVLayer& uv = result.mesh.uv;
    EXPECT_EQ(uv.mapping, c.mapping);
    EXPECT_EQ(uv.reference, c.index.empty() ? "Direct" : "IndexToDirect");
    EXPECT_EQ(uv.uvs.size(), c.uvs);
    EXPECT_EQ(uv.index, c.index);
    ASSERT_EQ(uv.polygon_vertices.size(), c.polygon_vertices);
    if (c.polygon_vertices > 0) {
      // The last corner of each polygon is stored complemented.
      EXPECT_EQ(uv.polygon_vertices, (std::vector<std::int32_t>{0, 1, ~3, 0, 3, ~2}));
    }
  }
  // UVs as stored, in pairs: the indexed by-control-point layer starts with an unused one.
  const Result indexed = ReadScene("uv_by_control_point_indexed_binary");
  EXPECT_EQ(indexed.mesh.uv.uvs, (std::vector<double>{9, 9, 0, 0, 1, 0, 0, 1, 1, 1}));
}

// ---- Through the model loader ----

// The one loader of the test program, which the loader's own tests share.
FBXLoader* Loader() { return test::Loader(); }

struct Load {
  bool ok = false;
  MeshData mesh;
  Fault failure;
  std::string log;
};

Load LoadScene(const std::string& scene) {
  Load load;
  Loader();
  testing::internal::CaptureStdout();
  load.ok = Loader()->TryLoad(scene + ".fbx", load.mesh, load.failure);
  load.log = testing::internal::GetCapturedStdout();
  return load;
}

TEST(FBXStructure, TheLoaderLogsARefusalWithTheFileAndTheByteAndFailsTheImport) {
  const std::vector<std::string> scenes = {"nested_ascii_50000",    "nested_binary_100000",
                                           "declared_count",        "short_stream",
                                           "model_loop",            "nested_models_20000",
                                           "model_loop_Oo",         "model_loop_1002x",
                                           "model_loop_PO_binary",  "hidden_nesting_cr",
                                           "extra_array_134217728", "nested_models_Oo_100000_binary"};
  WriteScenes(scenes);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    const Result result = ReadScene(scene);
    ASSERT_FALSE(result.read);
    const Load load = LoadScene(scene);
    EXPECT_FALSE(load.ok);
    const std::string full_path = Directory() + "/" + scene + ".fbx";
    EXPECT_EQ(load.failure.message, "Failed importing the file to the FBX scene");
    EXPECT_EQ(load.failure.context, "FBXLoader::Load::" + full_path);
    EXPECT_NE(load.log.find("! (FBXLoader) Refused '" + full_path + "' at byte " +
                            std::to_string(result.refusal.offset) + ": " + result.refusal.reason + "\n"),
              std::string::npos)
        << load.log;
    // The library never saw it: it logs nothing of its own.
    EXPECT_EQ(load.log.find("FBX-"), std::string::npos) << load.log;
  }
}

TEST(FBXStructure, UVLayersTheLibraryDropsAreReadFromTheFile) {
  WriteScenes({"two_triangles", "uv_by_control_point_indexed", "uv_by_control_point_indexed_binary", "uv_short_index",
               "uv_short_index_binary", "uv_by_control_point"});
  const Load plain = LoadScene("two_triangles");
  ASSERT_TRUE(plain.ok) << plain.failure.message;
  ASSERT_EQ(plain.mesh.vertices.size(), 6u);
  // Indexed by control point: the same square as the plain one.
  for (const char* scene :
       {"uv_by_control_point_indexed", "uv_by_control_point_indexed_binary", "uv_by_control_point"}) {
    SCOPED_TRACE(scene);
    const Load load = LoadScene(scene);
    ASSERT_TRUE(load.ok) << load.failure.message;
    ASSERT_EQ(load.mesh.vertices.size(), 6u);
    EXPECT_NE(load.log.find("$ Vertices: 6\n"), std::string::npos);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ(load.mesh.vertices[i].tex_coords.x, plain.mesh.vertices[i].tex_coords.x) << i;
      EXPECT_FLOAT_EQ(load.mesh.vertices[i].tex_coords.y, plain.mesh.vertices[i].tex_coords.y) << i;
    }
  }
  // Three indices for six corners: the first triangle as the plain one, the rest at (0, 0).
  for (const char* scene : {"uv_short_index", "uv_short_index_binary"}) {
    SCOPED_TRACE(scene);
    const Load load = LoadScene(scene);
    ASSERT_TRUE(load.ok) << load.failure.message;
    ASSERT_EQ(load.mesh.vertices.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
      const float u = i < 3 ? plain.mesh.vertices[i].tex_coords.x : 0.0f;
      const float v = i < 3 ? plain.mesh.vertices[i].tex_coords.y : 0.0f;
      EXPECT_FLOAT_EQ(load.mesh.vertices[i].tex_coords.x, u) << i;
      EXPECT_FLOAT_EQ(load.mesh.vertices[i].tex_coords.y, v) << i;
    }
  }
}

TEST(FBXStructure, TheFilesUVLayerGivesTheLibrarysUVsWhereTheLibraryKeepsThem) {
  const std::vector<std::string> scenes = {"two_triangles", "two_triangles_binary_7500", "mapping",
                                           "second_uv_set", "uv_by_control_point",       "nested",
                                           "byte_arrays"};
  WriteScenes(scenes);
  const char* source = std::getenv("MOXTRELL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  // A grid whose arrays are deflated, as exporters write them.
  const std::string grid = Directory() + "/grid.fbx";
  const std::string command =
      std::string("python3 '") + source + "/tests/e2e/fbx_files.py' grid '" + grid + "' 200 --binary";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::vector<std::string> all = scenes;
  all.push_back("grid");
  for (const std::string& scene : all) {
    SCOPED_TRACE(scene);
    const Result file = ReadScene(scene);
    ASSERT_TRUE(file.read) << file.refusal.reason;
    Assimp::Importer importer;
    const aiScene* read = importer.ReadFile(Directory() + "/" + scene + ".fbx", 0);
    ASSERT_NE(read, nullptr);
    ASSERT_GT(read->mRootNode->mNumChildren, 0u);
    const aiNode* node = read->mRootNode->mChildren[0];
    ASSERT_GT(node->mNumMeshes, 0u);
    const aiMesh* mesh = read->mMeshes[node->mMeshes[0]];
    ASSERT_NE(mesh->mTextureCoords[0], nullptr);
    MeshData library;
    MeshData ours;
    Fault failure;
    ASSERT_TRUE(FBXLoader::GetMeshData(library.vertices, library.indices, mesh, nullptr, failure)) << failure.message;
    ASSERT_TRUE(FBXLoader::GetMeshData(ours.vertices, ours.indices, mesh, &file.mesh, failure)) << failure.message;
    ASSERT_EQ(ours.vertices.size(), library.vertices.size());
    ASSERT_GT(ours.vertices.size(), 0u);
    for (std::size_t i = 0; i < ours.vertices.size(); ++i) {
      EXPECT_FLOAT_EQ(ours.vertices[i].tex_coords.x, library.vertices[i].tex_coords.x) << i;
      EXPECT_FLOAT_EQ(ours.vertices[i].tex_coords.y, library.vertices[i].tex_coords.y) << i;
    }
    EXPECT_EQ(ours.indices, library.indices);
  }
}

// The copy the library is handed in place of a binary file with deflated arrays: nothing left to
// inflate in it, and the same scene from it as from the file, value for value.
TEST(FBXStructure, TheLibraryReadsTheExpandedCopyAsTheFileItself) {
  WriteScenes({"byte_arrays", "two_triangles_binary", "two_triangles"});
  const char* source = std::getenv("MOXTRELL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  for (const char* version : {"7400", "7500"}) {
    const std::string command = std::string("python3 -c \"import sys; sys.path.insert(0, '") + source +
                                "/tests/e2e'); import fbx_files; fbx_files.write('" + Directory() + "/grid_" + version +
                                ".fbx', [fbx_files.Model('grid', fbx_files.grid(200))], True, " + version + ")\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The grid with 64 MB of zeros nobody reads beside its arrays.
  const std::string extra = std::string("python3 -c \"import sys; sys.path.insert(0, '") + source +
                            "/tests/e2e'); import fbx_files; open('" + Directory() +
                            "/grid_extra.fbx', 'wb').write(fbx_files.with_extra_arrays([1 << 23], "
                            "[fbx_files.Model('grid', fbx_files.grid(200))]))\"";
  ASSERT_EQ(std::system(extra.c_str()), 0) << extra;
  struct Case {
    const char* scene;
    bool expands;
  };
  // Only arrays of more than 64 values are deflated in the fixtures: the squares have none
  // but the byte array beside the square's vertices, which the library never reads and so
  // gets as it is.
  const Case cases[] = {{"grid_7400", true},
                        {"grid_7500", true},
                        {"grid_extra", true},
                        {"byte_arrays", false},
                        {"two_triangles_binary", false},
                        {"two_triangles", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const std::vector<unsigned char> bytes = Bytes(c.scene);
    FbxExpandedFile expanded;
    Result file;
    file.read = FBXStructure::Read(bytes.data(), bytes.size(), file.mesh, file.refusal, &expanded);
    ASSERT_TRUE(file.read) << file.refusal.reason;
    ASSERT_EQ(!expanded.empty(), c.expands);
    if (!c.expands) {
      continue;
    }
    // What nobody reads goes on compressed: the copy grows by the grid's own arrays only.
    EXPECT_LT(expanded.size(), bytes.size() + 64 * 1024) << "a copy of " << expanded.size() << " bytes";
    FbxExpandedFile again;
    Result copy;
    copy.read = FBXStructure::Read(expanded.data(), expanded.size(), copy.mesh, copy.refusal, &again);
    ASSERT_TRUE(copy.read) << copy.refusal.reason << " at byte " << copy.refusal.offset;
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(copy.mesh.found, file.mesh.found);
    EXPECT_EQ(copy.mesh.corners, file.mesh.corners);
    EXPECT_EQ(copy.mesh.uv.uvs, file.mesh.uv.uvs);
    EXPECT_EQ(copy.mesh.uv.index, file.mesh.uv.index);

    Assimp::Importer from_file;
    Assimp::Importer from_copy;
    const aiScene* a = from_file.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "fbx");
    const aiScene* b = from_copy.ReadFileFromMemory(expanded.data(), expanded.size(), 0, "fbx");
    ASSERT_NE(a, nullptr) << from_file.GetErrorString();
    ASSERT_NE(b, nullptr) << from_copy.GetErrorString();
    ASSERT_EQ(a->mNumMeshes, b->mNumMeshes);
    ASSERT_GT(a->mNumMeshes, 0u);
    const aiMesh* ma = a->mMeshes[0];
    const aiMesh* mb = b->mMeshes[0];
    ASSERT_EQ(ma->mNumVertices, mb->mNumVertices);
    ASSERT_EQ(ma->mNumFaces, mb->mNumFaces);
    const std::size_t vectors = sizeof(aiVector3D) * ma->mNumVertices;
    EXPECT_EQ(std::memcmp(ma->mVertices, mb->mVertices, vectors), 0);
    ASSERT_EQ(ma->mNormals != nullptr, mb->mNormals != nullptr);
    if (ma->mNormals != nullptr) {
      EXPECT_EQ(std::memcmp(ma->mNormals, mb->mNormals, vectors), 0);
    }
    ASSERT_EQ(ma->mTextureCoords[0] != nullptr, mb->mTextureCoords[0] != nullptr);
    if (ma->mTextureCoords[0] != nullptr) {
      EXPECT_EQ(std::memcmp(ma->mTextureCoords[0], mb->mTextureCoords[0], vectors), 0);
    }
    for (unsigned f = 0; f < ma->mNumFaces; ++f) {
      ASSERT_EQ(ma->mFaces[f].mNumIndices, mb->mFaces[f].mNumIndices);
      EXPECT_EQ(std::memcmp(ma->mFaces[f].mIndices, mb->mFaces[f].mIndices, sizeof(unsigned) * ma->mFaces[f].mNumIndices),
                0);
    }
  }
}

TEST(FBXStructure, LargeMeshesLoadAsTheFillGivesThemAndWithoutUVsGiveNothing) {
  // Past some tens of thousands of corners the loader readies its lists while the library
  // imports, with the tangents worked out from the file's arrays: what it gives must be what
  // filling lists of its own and then computing their tangents gives, and a mesh that fills
  // nothing (no UV set) must leave nothing in them.
  const char* source = std::getenv("MOXTRELL_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::string write = std::string("python3 -c \"import sys; sys.path.insert(0, '") + source +
                            "/tests/e2e'); import fbx_files; fbx_files.write('" + Directory() +
                            "/large.fbx', [fbx_files.Model('large', fbx_files.grid(40000))], True); fbx_files.write('" +
                            Directory() + "/large_no_uv.fbx', [fbx_files.Model('large', fbx_files.with_uvs(" +
                            "fbx_files.grid(40000)))], True)\"";
  ASSERT_EQ(std::system(write.c_str()), 0) << write;

  const Load large = LoadScene("large");
  ASSERT_TRUE(large.ok) << large.failure.message;
  const std::vector<unsigned char> bytes = Bytes("large");
  Result file;
  FbxExpandedFile expanded;
  file.read = FBXStructure::Read(bytes.data(), bytes.size(), file.mesh, file.refusal, &expanded);
  ASSERT_TRUE(file.read) << file.refusal.reason;
  ASSERT_GE(file.mesh.corners, 100000u) << "large enough for the lists to be readied aside";
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, "fbx");
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  MeshData filled;
  Fault failure;
  ASSERT_TRUE(FBXLoader::GetMeshData(filled.vertices, filled.indices,
                                     scene->mMeshes[scene->mRootNode->mChildren[0]->mMeshes[0]], &file.mesh, failure))
      << failure.message;
  EXPECT_TRUE(large.mesh.tangents_ready);
  ASSERT_TRUE(CalculateTangents(filled.vertices, filled.indices));
  ASSERT_EQ(large.mesh.vertices.size(), filled.vertices.size());
  EXPECT_EQ(std::memcmp(large.mesh.vertices.data(), filled.vertices.data(), sizeof(Vertex) * filled.vertices.size()),
            0);
  EXPECT_EQ(large.mesh.indices, filled.indices);

  const Load bare = LoadScene("large_no_uv");
  ASSERT_TRUE(bare.ok) << bare.failure.message;
  EXPECT_TRUE(bare.mesh.vertices.empty());
  EXPECT_TRUE(bare.mesh.indices.empty());
  EXPECT_FALSE(bare.mesh.tangents_ready);
}

TEST(FBXStructure, UVLayersTheLoaderCannotUseStopItWithTheirMessage) {
  struct Case {
    const char* scene;
    std::string message;
  };
  const Case cases[] = {
      {"uv_by_polygon", "Invalid UV mapping mode"},
      {"uv_by_edge", "Invalid UV mapping mode"},
      {"uv_by_control_point_short_index", "The mesh's UV layer has no UV index for control point 3 (it has 3)"},
      {"uv_by_control_point_index_out_of_range",
       "The mesh's UV layer names UV 4 for corner 2, past the end of its 4 UVs"},
  };
  WriteScenesOf(cases);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const Load load = LoadScene(c.scene);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.failure.message, c.message);
    EXPECT_EQ(load.failure.context, "FBXLoader::GetMeshData");
    EXPECT_TRUE(load.mesh.vertices.empty());
  }
}

TEST(FBXStructure, WhatTheLibraryReadsAsHarmlessIsReadAndLoads) {
  const char* const scenes[] = {
      // Links that are none of the model tree to the library.
      "model_loop_PP", "model_loop_PP_binary", "model_loop_OP_named", "model_loop_OP_named_binary",
      // Nesting that stays in a comment (a vertical tab ends no line) or after the text's end.
      "hidden_nesting_vt", "nesting_after_nul",
      // An array of zeros nobody reads, as large as one may be.
      "extra_array_16777216"};
  WriteScenes(std::vector<std::string>(std::begin(scenes), std::end(scenes)));
  for (const char* scene : scenes) {
    SCOPED_TRACE(scene);
    const Result result = ReadScene(scene);
    ASSERT_TRUE(result.read) << result.refusal.reason << " at byte " << result.refusal.offset;
    EXPECT_TRUE(result.mesh.found);
    EXPECT_EQ(result.mesh.corners, 6u);
    const Load load = LoadScene(scene);
    ASSERT_TRUE(load.ok) << load.failure.message;
    EXPECT_EQ(load.mesh.vertices.size(), 6u);
  }
}

}  // namespace
}  // namespace moxtrell
