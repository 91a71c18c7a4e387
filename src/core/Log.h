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

// A warning logged while a script runs names the script's place after the message, as in
// " (main.js:12)". The same warning or error (from the same script place, or the engine's own),
// repeated frame after frame within a second, is written once and then counted
// (ReportRepeatedLines).
void Log(const LogSeverity& severity, const std::string& message);
// As Log, for the script's own words (the global "Log"): they name no place of their own.
void LogAsWritten(const LogSeverity& severity, const std::string& message);
// An error that a script callback threw, whose text names its place: counted when it repeats.
void LogScriptException(const std::string& text);

// Writes, for each line held back since its last report a second or more ago, one line with the
// count of its repeats. Called once a frame.
void ReportRepeatedLines();
// Writes the counts of every line held back, whenever it was last reported, and forgets the
// lines: at shutdown, and before a hot reload, whose lines come after the counts they end.
void FlushRepeatedLines();

// A fatal check's parts: what went wrong, the place in the engine (class and method, often
// followed by "::" and the file it worked on) and the engine's source line of the check.
struct Fault {
  std::string message;
  std::string context;
  int line = 0;
  static Fault At(const std::string& message, const std::string& context, const int& line) {
    return Fault{message, context, line};
  }
  // The fatal text without its banner: the message, then the place in the engine.
  std::string Text() const;
};

// Ends the process at once after logging the fatal banner; no caller continues and no
// at-exit code runs. While a game is edited live (SetLiveEditing), an assertion raised inside a
// script call ends that call instead: it is thrown as a ScriptCallAssertion, which the call's
// boundary turns into a script error.
[[noreturn]] void Assert(const std::string& message, const std::string& context, int line);
[[noreturn]] void Assert(const Fault& fault);

// What a fatal assertion inside a script call carries to the call's boundary while a game is
// edited live. Not a std::exception, so no handler of the engine's own takes it for another.
struct ScriptCallAssertion : Fault {};

// On once the game runs with hot reload and its first frame is over: the game's state is then
// the user's work, and no script call may end the game.
void SetLiveEditing(const bool& on);
bool LiveEditing();

// Held by the native side of every script call: Assert throws only inside one. Thread-local,
// so the engine's worker threads always stop as before.
class ScriptCallScope {
 public:
  ScriptCallScope();
  ~ScriptCallScope();
  ScriptCallScope(const ScriptCallScope&) = delete;
  ScriptCallScope& operator=(const ScriptCallScope&) = delete;
};

// The script state installs these while it runs, so error and fatal lines carry the script's
// stack trace and warnings the script's place ("main.js:12"); null at any other time.
using StackTraceSource = std::string (*)();
void SetStackTraceSource(StackTraceSource source);
using ScriptPlaceSource = std::string (*)();
void SetScriptPlaceSource(ScriptPlaceSource source);

}  // namespace moxtrell
