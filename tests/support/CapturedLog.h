// What the engine logged while a piece of test code ran, and the lines of it that say something.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace moxtrell::test {

// What the engine logged while the function ran.
template <typename Function>
std::string Logged(Function function) {
  ::testing::internal::CaptureStdout();
  function();
  return ::testing::internal::GetCapturedStdout();
}

// The lines of a log that say something, each without its line end.
inline std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  std::stringstream stream(log);
  std::string line;
  while (std::getline(stream, line)) {
    // Errors carry the script's stack trace, empty outside a script.
    if (!line.empty()) {
      lines.push_back(line);
    }
  }
  return lines;
}

// Whether one of the lines is this one.
inline bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& candidate : lines) {
    if (candidate == line) return true;
  }
  return false;
}

}  // namespace moxtrell::test
