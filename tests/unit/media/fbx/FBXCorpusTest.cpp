// Model files made by others (Assimp's test models, ufbx's corpus from every exporter) through the
// loader, each against what Assimp's own import gives for the mesh of the root's first node
// (tests/corpus/fbx/assimp-reference.tsv): loaded with its corners and bounds, or refused with
// a line of the loader's that says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "media/fbx/FBXLoader.h"
#include "unit/media/fbx/FBXScenes.h"

namespace moxtrell::test {
namespace {

std::string CorpusFolder() {
  const char* source = std::getenv("MOXTRELL_SOURCE_DIR");
  return std::string(source == nullptr ? "." : source) + "/tests/corpus/fbx/";
}

struct Reference {
  std::string file;
  std::string verdict;  // refused, empty, no-mesh, mesh
  std::size_t corners = 0;
  bool uv = false;
  std::string types;
  double low[3] = {0, 0, 0};
  double high[3] = {0, 0, 0};
};

std::vector<Reference> References() {
  std::ifstream table(CorpusFolder() + "assimp-reference.tsv");
  std::vector<Reference> references;
  std::string line;
  while (std::getline(table, line)) {
    const std::size_t tab = line.find('\t');
    Reference r;
    r.file = line.substr(0, tab);
    std::istringstream fields(line.substr(tab + 1));
    fields >> r.verdict;
    if (r.verdict == "mesh") {
      int uv = 0;
      fields >> r.corners >> uv >> r.types;
      r.uv = uv != 0;
      for (double& v : r.low) fields >> v;
      for (double& v : r.high) fields >> v;
    }
    references.push_back(r);
  }
  return references;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

struct Outcome {
  Read read;
  // The last error line of the loader's: its verdict, after what the library reported.
  std::string reason;
};

Outcome LoadCorpusFile(const std::string& file) {
  const std::string path = CorpusFolder() + file;
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Outcome outcome;
  Loader();
  outcome.read.log = LogLines(
      Logged([&] { outcome.read.ok = Loader()->TryLoadBytes(path, bytes, outcome.read.mesh, outcome.read.failure); }));
  for (const std::string& line : outcome.read.log) {
    if (line.rfind("! (FBXLoader) ", 0) == 0) {
      outcome.reason = line;
    }
  }
  return outcome;
}

// The file's bounds of the mesh as stored, from the engine's vertices: position (x, -z, -y).
void StoredBounds(const MeshData& mesh, double low[3], double high[3]) {
  for (int i = 0; i < 3; ++i) {
    low[i] = INFINITY;
    high[i] = -INFINITY;
  }
  for (const Vertex& v : mesh.vertices) {
    const double p[3] = {v.position.x, -v.position.z, -v.position.y};
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], p[i]);
      high[i] = std::max(high[i], p[i]);
    }
  }
}

// The reason a user is given for each kind of file Assimp reads but the engine cannot draw.
std::string ExpectedReason(const Reference& r) {
  if (r.verdict == "empty") return "has no node under its root";
  if (r.verdict == "no-mesh") return "and holds no mesh";
  if (r.types.find("polygons") == std::string::npos && r.types.find("triangles") == std::string::npos) {
    return "has no polygons";
  }
  if (r.types != "triangles") return "is not triangulated";
  if (!r.uv) return "has no UV set";
  return "";
}

TEST(FBXCorpus, EveryFileLoadsAsAssimpReadsItOrIsRefusedWithItsReason) {
  const std::vector<Reference> references = References();
  ASSERT_FALSE(references.empty()) << "no table in " << CorpusFolder();
  for (const Reference& r : references) {
    SCOPED_TRACE(r.file);
    const Outcome outcome = LoadCorpusFile(r.file);
    const bool loaded = outcome.read.ok && !outcome.read.mesh.vertices.empty();
    if (loaded) {
      // Only what Assimp reads as a mesh of triangles with UVs, and as Assimp reads it.
      ASSERT_EQ(r.verdict, "mesh");
      EXPECT_EQ(ExpectedReason(r), "");
      EXPECT_EQ(outcome.read.mesh.vertices.size(), r.corners);
      double low[3], high[3];
      StoredBounds(outcome.read.mesh, low, high);
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(low[i], r.low[i]) && Near(high[i], r.high[i]))
            << "axis " << i << ": " << low[i] << " to " << high[i] << ", Assimp " << r.low[i] << " to " << r.high[i];
      }
      continue;
    }
    // Every refusal says why on a line of the loader's own.
    ASSERT_FALSE(outcome.reason.empty()) << "refused without a reason: " << outcome.read.failure.message;
    if (r.verdict == "refused") {
      continue;
    }
    // A file the structure check refuses for a limit or a fault of its own says so; any other
    // refusal of a file Assimp reads names what the user has to change.
    if (outcome.reason.find("Refused '") != std::string::npos ||
        (outcome.read.failure.message == "Failed importing the file to the FBX scene" &&
         outcome.reason.find("has no polygons") == std::string::npos)) {
      continue;
    }
    // A geometry of loose edges may be dropped by Assimp, which then reads the node as holding no mesh.
    const std::string expected =
        r.verdict == "no-mesh" && outcome.reason.find("has no polygons") != std::string::npos ? "has no polygons"
                                                                                              : ExpectedReason(r);
    EXPECT_FALSE(expected.empty()) << "Assimp reads a mesh of triangles with UVs; the engine said: " << outcome.reason;
    EXPECT_NE(outcome.reason.find(expected), std::string::npos) << outcome.reason;
  }
}

// Lines that tell the user about a file the engine takes only part of, or refuses for what an
// exporter can change, each given once.
TEST(FBXCorpus, FilesTakenInPartOrRefusedSayWhatOnce) {
  struct Case {
    const char* file;
    bool loads;
    const char* line;
  };
  const Case cases[] = {
      // 19 meshes, one under each of 19 nodes (and a lamp and a camera without one).
      {"assimp/spider.fbx", true,
       "? (FBXLoader) '%' holds more meshes than the one drawn, 'klZahn' (the first node's): left out are 18 meshes "
       "under 18 nodes ('OK', 'Bein3Li', 'Auge', 'Kopf2', 'Zahn', 'Bein3Re', 'Bein4Re', 'Bein4Li' and 10 more)"},
      // Its UV layer holds no UV: Assimp reads it as a mesh without UVs.
      {"assimp/box.fbx", false,
       "! (FBXLoader) The mesh of 'root' in '%' has no UV set (texture coordinates): unwrap it and export it with its "
       "UVs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Outcome outcome = LoadCorpusFile(c.file);
    EXPECT_EQ(outcome.read.ok && !outcome.read.mesh.vertices.empty(), c.loads);
    std::string line = c.line;
    line.replace(line.find('%'), 1, CorpusFolder() + c.file);
    EXPECT_EQ(std::count(outcome.read.log.begin(), outcome.read.log.end(), line), 1);
    EXPECT_EQ(std::count_if(outcome.read.log.begin(), outcome.read.log.end(),
                            [](const std::string& l) { return l.find("(FBXLoader)") != std::string::npos; }),
              1);
  }
}

}  // namespace
}  // namespace moxtrell::test
