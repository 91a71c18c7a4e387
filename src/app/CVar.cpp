// Console variables and the command-line scanner.
#include "app/CVar.h"

#include <cstdio>
#include <cstdlib>

#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "core/SharedPtr.h"

namespace moxtrell {

namespace {

// The end of a command-line argument counts as white space too (see ParseCommandLine).
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

void SkipSpace(const std::string& text, int& position) {
  while (position < static_cast<int>(text.size()) && IsSpace(text[position])) {
    ++position;
  }
}

// The whole token is a decimal number as C's strtod reads it (no hex, no inf or nan words).
bool IsDecimalNumber(const std::string& token, double& value) {
  size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  size_t digits = 0;
  while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++digits;
  if (i < token.size() && token[i] == '.') {
    ++i;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  if (i != token.size()) return false;
  value = std::strtod(token.c_str(), nullptr);
  return true;
}

}  // namespace

CVar* CVar::Instance() {
  static SharedPtr<CVar> instance(AllocatedMemory::Construct<CVar>());
  return instance.get();
}

CVar::~CVar() {
  Log(LogSeverity::Info, "Clearing CVars");
  for (auto& entry : values_) {
    AllocatedMemory::Destruct<Value>(entry.second);
  }
  values_.clear();
  Log(LogSeverity::Info, "Cleared CVars");
}

void CVar::Register(const std::string& name, Value* value) {
  auto found = values_.find(name);
  if (found != values_.end()) {
    AllocatedMemory::Destruct<Value>(found->second);
    found->second = value;
    return;
  }
  values_[name] = value;
}

CVar::Value* CVar::Get(const std::string& name, bool& found) {
  auto entry = values_.find(name);
  found = entry != values_.end();
  return found ? entry->second : nullptr;
}

bool CVar::Exists(const std::string& name) const { return values_.count(name) != 0; }

void CVar::LogVariables() {
  std::string text = "\n\nConsole variables:\n";
  for (auto& entry : values_) {
    text += "\n\t" + entry.first + " => ";
    Value* value = entry.second;
    if (value->IsNumber()) {
      char buffer[512];
      std::snprintf(buffer, sizeof(buffer), "%f", value->As<Number>()->value_);
      text += buffer;
    } else if (value->IsBoolean()) {
      text += value->As<Boolean>()->value_ ? "true" : "false";
    } else {
      text += value->As<String>()->value_;
    }
  }
  text += "\n";
  Log(LogSeverity::Info, text);
}

bool CVar::Match(const std::string& token, const std::string& text, int& position) {
  if (position < 0 || static_cast<size_t>(position) + token.size() > text.size() ||
      text.compare(static_cast<size_t>(position), token.size(), token) != 0) {
    return false;
  }
  position += static_cast<int>(token.size());
  return true;
}

void CVar::ReadToken(std::string& out, const std::vector<std::string>& delimiters,
                     const std::string& text, int& position) {
  out.clear();
  // Stops at the end of the text too: a trailing name without its value must never read
  // past the arguments.
  while (position < static_cast<int>(text.size())) {
    out += text[position];
    ++position;
    bool matched = false;
    for (const std::string& delimiter : delimiters) {
      matched = Match(delimiter, text, position);
    }
    if (matched) {
      return;
    }
  }
}

std::string CVar::DirectoryOfProgram(const std::string& program) {
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : program.substr(0, slash);
}

CVar::Value* CVar::MakeValue(const std::string& token) {
  double number = 0.0;
  if (IsDecimalNumber(token, number)) {
    return AllocatedMemory::Construct<Number>(number);
  }
  if (token == "true" || token == "false") {
    return AllocatedMemory::Construct<Boolean>(token == "true");
  }
  return AllocatedMemory::Construct<String>(token);
}

void CVar::ParseCommandLine(const int& argc, char** argv) {
  // Each argument ends with a NUL, which no argument can hold: a token then ends where the
  // shell's argument ends, and a value given as "/home/a/my game" stays whole.
  const std::string end(1, '\0');
  std::string text;
  for (int i = 1; i < argc; ++i) {
    text += std::string(argv[i]) + end;
  }
  Register("src_directory",
           AllocatedMemory::Construct<String>(DirectoryOfProgram(argc > 0 ? argv[0] : "")));

  const std::vector<std::string> delimiters = {end};
  int position = 0;
  const int length = static_cast<int>(text.size());
  while (true) {
    SkipSpace(text, position);
    if (position >= length) {
      return;
    }
    if (text[position] != '-') {
      ++position;
      continue;
    }
    ++position;
    SkipSpace(text, position);
    if (position >= length) {
      return;  // a lone hyphen at the end: no pair
    }
    std::string name;
    ReadToken(name, delimiters, text, position);
    SkipSpace(text, position);
    if (position >= length) {
      return;  // a name without a value: the incomplete pair is ignored
    }
    std::string value;
    ReadToken(value, delimiters, text, position);
    Register(name, MakeValue(value));
  }
}

}  // namespace moxtrell
