// Log lines and fatal assertions.
#include "core/Log.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace moxtrell {

namespace {

StackTraceSource g_stack_trace_source = nullptr;

void WriteUnformatted(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed per line so that a pipe loses nothing when the engine stops abruptly.
  std::fflush(stdout);
}

bool DebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      return std::atoi(line.c_str() + 10) != 0;
    }
  }
  return false;
}

}  // namespace

std::string LogSeverityToString(const LogSeverity& severity) {
  switch (severity) {
    case LogSeverity::Info: return "$";
    case LogSeverity::Debug: return "#";
    case LogSeverity::Warning: return "?";
    case LogSeverity::Success: return ">";
    case LogSeverity::Error: return "!";
    case LogSeverity::Fatal: return "!!!";
  }
  return "unknown";
}

void SetStackTraceSource(StackTraceSource source) { g_stack_trace_source = source; }

void Log(const LogSeverity& severity, const std::string& message) {
  std::string line = LogSeverityToString(severity) + " " + message + "\n";
  if (g_stack_trace_source != nullptr &&
      (severity == LogSeverity::Error || severity == LogSeverity::Fatal)) {
    line += g_stack_trace_source();
  }
  WriteUnformatted(line);
}

void Assert(const std::string& message, const std::string& context, int line) {
  Log(LogSeverity::Fatal, "\n\nMoxtrell assertion!\n----------------------\n" + message + "\n\n" +
                              context + ":" + std::to_string(line));
  std::fflush(stdout);
  if (DebuggerAttached()) {
    std::raise(SIGTRAP);
  }
  _exit(EXIT_FAILURE);
}

}  // namespace moxtrell
