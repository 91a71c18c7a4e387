// Where the tests' font files are: fonts/arial.ttf and its faces under the source tree's tests
// folder, which the test environment names.
#pragma once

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

}  // namespace moxtrell::testing
