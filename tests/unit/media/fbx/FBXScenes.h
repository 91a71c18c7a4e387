// The fixture script's FBX scenes written into the game directory and read through the one
// loader, for the loader's tests and the model item's.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "media/MeshData.h"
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

// Writes each named scene as <name>.fbx in the game directory, in one run of the script.
inline void WriteScenes(const std::vector<std::string>& scenes) {
  std::string command = FixtureScript() + "scenes '" + GameDirectory() + "'";
  for (const std::string& scene : scenes) {
    command += " " + scene;
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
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
  ModelLoadFailure failure;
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
