// The game directory of the FBX tests: a fresh one for the test program, named the game's
// directory before any test runs, so that the loader reads the scenes the tests write there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/GameDirectory.h"
#include "unit/media/fbx/FBXScenes.h"

namespace moxtrell::test {

namespace {

std::string g_directory;

class GameDirectoryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/moxtrell-fbx-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_directory = pattern;
    ::moxtrell::GameDirectory::Set(g_directory);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(g_directory, ignored);
  }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new GameDirectoryEnvironment);

}  // namespace

const std::string& GameDirectory() { return g_directory; }

}  // namespace moxtrell::test
