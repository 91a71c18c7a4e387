// The engine's one way to report: a line on standard output with a severity symbol, and the fatal assertion.
#pragma once

#include <string>

namespace moxtrell {

enum class LogSeverity : int {
  Info = 0,
  Debug = 1,
  Warning = 2,
  Success = 3,
  Error = 4,
  Fatal = 5,
};

std::string LogSeverityToString(const LogSeverity& severity);

void Log(const LogSeverity& severity, const std::string& message);

// Ends the process at once after logging the fatal banner; no caller continues and no
// at-exit code runs.
[[noreturn]] void Assert(const std::string& message, const std::string& context, int line);

// The script state installs this while it runs, so error and fatal lines carry the script's
// stack trace; null at any other time.
using StackTraceSource = std::string (*)();
void SetStackTraceSource(StackTraceSource source);

}  // namespace moxtrell
