// Log lines, the count of repeated ones, and fatal assertions.
#include "core/Log.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unistd.h>

namespace moxtrell {

namespace {

StackTraceSource g_stack_trace_source = nullptr;
ScriptPlaceSource g_script_place_source = nullptr;
bool g_live_editing = false;
thread_local int g_script_call_depth = 0;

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

// A line written in full is held back when it comes again: an error thrown every frame would
// otherwise write sixty copies a second, and the one line that matters scrolls away.
class RepeatedLines {
 public:
  using Clock = std::chrono::steady_clock;

  // True when the line was written before and is only counted now. Lines are known by a hash
  // of their text and its length: a long text (a whole level in a markup error) is not kept.
  bool Hold(const std::string& text_key, const std::string& symbol, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Clock::time_point now = Clock::now();
    const Key key{std::hash<std::string>()(text_key), text_key.size()};
    auto found = index_.find(key);
    if (found != index_.end()) {
      Line& line = *found->second;
      if (line.frame == frame_) {
        // Within one frame a line comes again for another item of one loop (each vantle that
        // lists the one being loaded): a flood is what comes again frame after frame.
        line.last_seen = now;
        return false;
      }
      if (now - line.last_seen < kForgetAfter) {
        ++line.held;
        line.last_seen = now;
        return true;
      }
      // Back after a quiet second with no report in between (no frame ran): news again.
      WriteReport(line);
      line.last_report = line.last_seen = now;
      line.frame = frame_;
      return false;
    }
    // A flood of lines that all differ cannot be shortened anyway: past this many, new lines
    // are simply written.
    if (index_.size() < kMostLines) {
      lines_.push_back({key, symbol + " " + Summary(text), 0, now, now, frame_});
      index_.emplace(key, std::prev(lines_.end()));
    }
    return false;
  }

  // all: at shutdown (or before the fatal end); otherwise once a frame, at its end.
  void Report(const bool& all) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++frame_;
    const Clock::time_point now = Clock::now();
    for (auto line = lines_.begin(); line != lines_.end();) {
      if (all || now - line->last_report >= kReportEvery) {
        WriteReport(*line);
        line->last_report = now;
      }
      // A line quiet for a second is written in full when it comes back: what comes every
      // frame is a flood, what comes again after an edit is news.
      if (all || (line->held == 0 && now - line->last_seen >= kForgetAfter)) {
        index_.erase(line->key);
        line = lines_.erase(line);
      } else {
        ++line;
      }
    }
  }

 private:
  struct Key {
    std::size_t hash;
    std::size_t length;
    bool operator==(const Key& other) const { return hash == other.hash && length == other.length; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const { return key.hash; }
  };
  struct Line {
    Key key;
    std::string summary;
    unsigned long long held;
    Clock::time_point last_report;
    Clock::time_point last_seen;
    // The frame in which the line was last written in full.
    unsigned long long frame;
  };

  static void WriteReport(Line& line) {
    if (line.held > 0) {
      WriteUnformatted(line.summary + " (repeated " + std::to_string(line.held) +
                       (line.held == 1 ? " time)\n" : " times)\n"));
      line.held = 0;
    }
  }

  static constexpr std::size_t kMostLines = 1024;
  static constexpr std::size_t kLongestSummary = 200;
  static constexpr Clock::duration kReportEvery = std::chrono::seconds(1);
  static constexpr Clock::duration kForgetAfter = std::chrono::seconds(1);

  static std::string Trimmed(const std::string& text, std::size_t from, std::size_t to) {
    while (from < to && (text[from] == ' ' || text[from] == '\t')) ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t' || text[to - 1] == '\r')) --to;
    return text.substr(from, to - from);
  }

  // One line for the count: a script error's own line ("TypeError: ..."), which follows a tab,
  // or else the first line with words, and then the innermost script frame.
  static std::string Summary(const std::string& text) {
    std::string headline;
    std::string first;
    std::string frame;
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = Trimmed(text, start, end);
      const bool is_frame = line.rfind("at ", 0) == 0;
      if (is_frame && frame.empty()) {
        frame = line;
      } else if (!is_frame && !line.empty() && line.find_first_not_of("^") != std::string::npos) {
        if (first.empty()) first = line;
        if (headline.empty() && start < text.size() && text[start] == '\t') headline = line;
      }
      start = end + 1;
    }
    std::string summary = headline.empty() ? first : headline;
    if (summary.size() > kLongestSummary) {
      summary = summary.substr(0, kLongestSummary) + "...";
    }
    return frame.empty() ? summary : summary + ", " + frame;
  }

  std::mutex mutex_;
  unsigned long long frame_ = 0;
  std::list<Line> lines_;
  std::unordered_map<Key, std::list<Line>::iterator, KeyHash> index_;
};

RepeatedLines& Repeats() {
  // Never destroyed: lines may still be logged while the process's statics go.
  static RepeatedLines* repeats = new RepeatedLines();
  return *repeats;
}

void WriteLine(const LogSeverity& severity, const std::string& message, const bool& with_place) {
  const std::string symbol = LogSeverityToString(severity);
  std::string place;
  if (severity == LogSeverity::Warning && g_script_place_source != nullptr) {
    place = g_script_place_source();
  }
  std::string line = symbol + " " + message;
  if (with_place && !place.empty()) {
    line += " (" + place + ")";
  }
  line += "\n";
  if (g_stack_trace_source != nullptr &&
      (severity == LogSeverity::Error || severity == LogSeverity::Fatal)) {
    line += g_stack_trace_source();
  }
  // The engine's own lines are counted as the script's are (a technique missing from a target's
  // effect is warned of at every draw); a hot reload writes the counts and forgets them all, so
  // what a reload says, or fails at again, is news.
  if (severity == LogSeverity::Warning || severity == LogSeverity::Error) {
    // A warning's key holds the whole script stack, as an error's line does: the same words
    // from one function called from two places are two lines.
    const std::string key =
        severity == LogSeverity::Warning && g_stack_trace_source != nullptr ? line + g_stack_trace_source() : line;
    if (Repeats().Hold(key, symbol, line.substr(symbol.size() + 1))) {
      return;
    }
  }
  WriteUnformatted(line);
}

[[noreturn]] void EndWithAssertion(const std::string& text) {
  // How often an error came before the end may be what explains it.
  Repeats().Report(true);
  Log(LogSeverity::Fatal, "\n\nMoxtrell assertion!\n----------------------\n" + text);
  std::fflush(stdout);
  if (DebuggerAttached()) {
    std::raise(SIGTRAP);
  }
  _exit(EXIT_FAILURE);
}

std::terminate_handler g_previous_terminate = nullptr;

// An assertion thrown where no script call's boundary can take it (out of a destructor, or
// through frames of V8's own) ends the process as the assertion would have.
void EndOnStrayAssertion() {
  if (std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const ScriptCallAssertion& assertion) {
      EndWithAssertion(assertion.Text());
    } catch (...) {
    }
  }
  if (g_previous_terminate != nullptr) {
    g_previous_terminate();
  }
  std::abort();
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

void SetScriptPlaceSource(ScriptPlaceSource source) { g_script_place_source = source; }

void Log(const LogSeverity& severity, const std::string& message) { WriteLine(severity, message, true); }

void LogAsWritten(const LogSeverity& severity, const std::string& message) {
  WriteLine(severity, message, false);
}

void LogScriptException(const std::string& text) { WriteLine(LogSeverity::Error, text, true); }

void ReportRepeatedLines() { Repeats().Report(false); }

void FlushRepeatedLines() { Repeats().Report(true); }

std::string Fault::Text() const { return message + "\n\n" + context + ":" + std::to_string(line); }

void SetLiveEditing(const bool& on) {
  if (on && !g_live_editing) {
    g_previous_terminate = std::set_terminate(EndOnStrayAssertion);
  }
  g_live_editing = on;
}

bool LiveEditing() { return g_live_editing; }

ScriptCallScope::ScriptCallScope() { ++g_script_call_depth; }

ScriptCallScope::~ScriptCallScope() { --g_script_call_depth; }

void Assert(const std::string& message, const std::string& context, int line) {
  Assert(Fault{message, context, line});
}

void Assert(const Fault& fault) {
  // A second failure while the first unwinds has no boundary left to reach.
  if (g_live_editing && g_script_call_depth > 0 && std::uncaught_exceptions() == 0) {
    throw ScriptCallAssertion{fault};
  }
  EndWithAssertion(fault.Text());
}

}  // namespace moxtrell
