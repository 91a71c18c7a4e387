// Helpers shared by the media unit tests: matching the engine's fatal assertions.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace moxtrell::test {

// A regular expression that matches text literally.
inline std::string Literal(const std::string& text) {
  std::string pattern;
  for (const char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
      pattern += '\\';
    }
    pattern += c;
  }
  return pattern;
}

// The tail of a fatal assertion's log line: message, blank line, context, ":" and a line.
inline std::string FatalPattern(const std::string& message, const std::string& context) {
  return Literal("Moxtrell assertion!\n----------------------\n" + message + "\n\n" + context +
                 ":") +
         "[0-9]+";
}

// Fatal assertions are logged on standard output, death tests read standard error.
inline void SendStdoutToStderr() {
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
}

}  // namespace moxtrell::test

#define EXPECT_FATAL(statement, message, context)                                     \
  EXPECT_EXIT(                                                                        \
      {                                                                               \
        ::moxtrell::test::SendStdoutToStderr();                                       \
        statement;                                                                    \
      },                                                                              \
      ::testing::ExitedWithCode(EXIT_FAILURE), ::moxtrell::test::FatalPattern(message, context))
