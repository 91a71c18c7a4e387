// Where the tests' font files are: fonts/arial.ttf and its faces under the source tree's tests
// folder, which the test environment names.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace moxtrell::testing {

// The tests folder (MOXTRELL_SOURCE_DIR/tests, else found from this file's own path).
inline std::string TestsDirectory() {
  if (const char* source = std::getenv("MOXTRELL_SOURCE_DIR")) {
    return std::string(source) + "/tests";
  }
  std::string directory = __FILE__;  // tests/support/TestFonts.h
  for (int i = 0; i < 2; ++i) {
    directory = directory.substr(0, directory.rfind('/'));
  }
  return directory;
}

// The tests' fonts as the fonts folder of a game directory that holds files of its own (a link).
inline void LinkTestFonts(const std::string& game_directory) {
  const std::string link = game_directory + "/fonts";
  if (symlink((TestsDirectory() + "/fonts").c_str(), link.c_str()) != 0 && errno != EEXIST) {
    std::perror(link.c_str());
  }
}

}  // namespace moxtrell::testing
