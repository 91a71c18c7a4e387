// The game directory of the FBX tests: a fresh one for the test program, named the game's
// directory before any test runs, so that the loader reads the scenes the tests write there.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameDirectory.h"
#include "support/TemporaryFolder.h"
#include "unit/media/fbx/FBXScenes.h"

namespace moxtrell::test {

namespace {

std::unique_ptr<TemporaryFolder> g_directory;

class GameDirectoryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_directory = std::make_unique<TemporaryFolder>("moxtrell-fbx");
    ::moxtrell::GameDirectory::Set(g_directory->path());
  }

  void TearDown() override { g_directory.reset(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GameDirectoryEnvironment);

}  // namespace

const std::string& GameDirectory() {
  static const std::string none;
  return g_directory != nullptr ? g_directory->path() : none;
}

}  // namespace moxtrell::test
