// The fixture script's FBX scenes written into the game directory and read through the one
// loader, for the loader's, the structure reader's and the model item's tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/mesh/MeshData.h"
#include "media/fbx/FBXLoader.h"
#include "support/CapturedLog.h"

namespace moxtrell::test {

// The game directory of this test run, which the folder's set-up makes and the loader reads.
const std::string& GameDirectory();

inline std::string FixtureScript() {
  const char* source = std::getenv("MOXTRELL_SOURCE_DIR");
  EXPECT_NE(source, nullptr) << "MOXTRELL_SOURCE_DIR names the source tree";
  return std::string("python3 '") + (source == nullptr ? "." : source) + "/tests/e2e/fbx_files.py' ";
}

// Writes one of the fixture script's named scenes into the game directory.
inline void WriteScene(const std::string& scene, const std::string& path) {
  const std::string command = FixtureScript() + "scene " + scene + " '" + GameDirectory() + "/" + path + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Writes each named scene as <name>.fbx in the game directory, in one run of the script; a
// scene written before in this test program is not written again.
inline void WriteScenes(const std::vector<std::string>& scenes) {
  static std::vector<std::string> written;
  std::string command = FixtureScript() + "scenes '" + GameDirectory() + "'";
  bool any = false;
  for (const std::string& scene : scenes) {
    if (std::find(written.begin(), written.end(), scene) == written.end()) {
      command += " " + scene;
      written.push_back(scene);
      any = true;
    }
  }
  if (any) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
}

// Writes the scene of every case of a table (a struct with a `scene` member).
template <typename Case, std::size_t N>
void WriteScenesOf(const Case (&cases)[N]) {
  std::vector<std::string> scenes;
  for (const Case& c : cases) {
    scenes.push_back(c.scene);
  }
  WriteScenes(scenes);
}

// The loader, initialised once for the whole test program.
inline FBXLoader* Loader() {
  static FBXLoader* loader = [] {
    FBXLoader* made = FBXLoader::Instance();
    Logged([&] { made->Initialise(); });
    return made;
  }();
  return loader;
}

struct Read {
  bool ok = false;
  MeshData mesh;
  Fault failure;
  std::vector<std::string> log;
};

// Reads <scene>.fbx, written before by WriteScenes.
inline Read ReadScene(const std::string& scene) {
  Read read;
  Loader();
  read.log = LogLines(Logged([&] { read.ok = Loader()->TryLoad(scene + ".fbx", read.mesh, read.failure); }));
  return read;
}

}  // namespace moxtrell::test
