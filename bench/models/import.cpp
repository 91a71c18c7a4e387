// Times Assimp's own import of one file, with the options the engine's loader sets and no
// post-processing, as the floor under the engine's load: bench_model_import FILE REPEATS.
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE REPEATS\n", argv[0]);
    return 2;
  }
  const int repeats = std::atoi(argv[2]);
  std::vector<double> times;
  unsigned corners = 0;
  // One import more than counted: the first grows the process's memory, as the engine's first
  // load does.
  for (int i = 0; i <= repeats; ++i) {
    Assimp::Importer importer;
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_MATERIALS, false);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_WEIGHTS, false);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_ANIMATIONS, false);
    const auto start = std::chrono::steady_clock::now();
    const aiScene* scene = importer.ReadFile(argv[1], 0);
    const auto end = std::chrono::steady_clock::now();
    if (scene == nullptr || scene->mNumMeshes == 0) {
      std::fprintf(stderr, "import failed: %s\n", importer.GetErrorString());
      return 1;
    }
    corners = scene->mMeshes[0]->mNumVertices;
    if (i > 0) {
      times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("import corners %u runs %d median_ms %.3f min_ms %.3f max_ms %.3f\n", corners, repeats,
              times[times.size() / 2], times[0], times.back());
  return 0;
}
