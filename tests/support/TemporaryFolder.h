// A folder of one test process's own under the tests' temporary folder, removed with all it
// holds when the object goes (at exit, for a static one), whether the tests passed or not.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace moxtrell::test {

class TemporaryFolder {
 public:
  // Named prefix-XXXXXX; a folder that cannot be made is a failure, and prefix alone stands in.
  explicit TemporaryFolder(const std::string& prefix) {
    std::string pattern = ::testing::TempDir() + prefix + "-XXXXXX";
    made_ = mkdtemp(&pattern[0]) != nullptr;
    EXPECT_TRUE(made_) << "cannot make " << pattern;
    path_ = made_ ? pattern : ::testing::TempDir() + prefix;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (made_) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  bool made_ = false;
  std::string path_;
};

}  // namespace moxtrell::test
