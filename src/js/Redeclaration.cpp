// Naming the declaration of a top-level name declared twice, and what to write instead.
#include "js/Redeclaration.h"

#include <regex>

#include "core/Log.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

std::string RedeclaredName(const std::string& message) {
  static const std::regex kMessage("SyntaxError: Identifier '([^']+)' has already been declared");
  std::smatch match;
  return std::regex_search(message, match, kMessage) ? match[1].str() : "";
}

namespace {

std::string RegexEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
      escaped += '\\';
    }
    escaped += c;
  }
  return escaped;
}

}  // namespace

SourcePlace FindDeclaration(const std::string& source, const std::string& name) {
  // Identifiers may hold '$', which a word boundary does not see: the name ends where no
  // identifier character follows. A destructuring declaration names it inside brackets.
  const std::string word = RegexEscaped(name) + "(?![\\w$])";
  const std::regex declaration("(?:^|[^\\w$.])(?:(?:let|const|class|var)\\s+|function\\s*\\*?\\s*)(" + word +
                               ")|(?:^|[^\\w$.])(?:let|const|var)\\s*[\\[{](?:[^=]*?[^\\w$.])?(" + word + ")");
  SourcePlace found;
  bool found_at_start = false;
  int number = 0;
  size_t begin = 0;
  while (begin <= source.size() && !found_at_start) {
    size_t end = source.find('\n', begin);
    if (end == std::string::npos) {
      end = source.size();
    }
    std::string line = source.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    ++number;
    std::smatch match;
    if (std::regex_search(line, match, declaration)) {
      const int group = match[1].matched ? 1 : 2;
      const size_t column = static_cast<size_t>(match.position(group));
      const size_t comment = line.find("//");
      if (comment == std::string::npos || comment > column) {
        const bool at_start = line.find_first_not_of(" \t") == static_cast<size_t>(match.position(0)) ||
                              match.position(0) == 0;
        if (found.line == 0 || at_start) {
          found = {number, static_cast<int>(column), line};
          found_at_start = at_start;
        }
      }
    }
    begin = end + 1;
  }
  return found;
}

bool LogRedeclaration(v8::Isolate* isolate, v8::Local<v8::Context> ctx, v8::TryCatch* try_catch,
                      const std::string& source, const std::string& script) {
  v8::Local<v8::Message> message = try_catch->Message();
  if (message.IsEmpty()) {
    return false;
  }
  // V8 places its refusal at the script's first character; a SyntaxError of that text thrown
  // anywhere else (an eval's) is an ordinary exception.
  const bool at_start =
      message->GetLineNumber(ctx).FromMaybe(0) == 1 && message->GetStartColumn(ctx).FromMaybe(-1) == 0;
  const std::string name = at_start ? RedeclaredName(JSStateWrapper::ToText(isolate, message->Get())) : "";
  if (name.empty()) {
    return false;
  }
  SourcePlace place = FindDeclaration(source, name);
  if (place.line == 0) {
    place = {1, 0, source.substr(0, source.find('\n'))};
  }
  // Shown as the engine shows every source line, tabs taken out; the caret under the name.
  std::string shown;
  size_t caret = 0;
  for (size_t i = 0; i < place.text.size(); ++i) {
    if (place.text[i] != '\t') {
      shown += place.text[i];
      caret += i < static_cast<size_t>(place.column) ? 1 : 0;
    }
  }
  const std::string where = script + ":" + std::to_string(place.line) + ":" + std::to_string(place.column + 1);
  Log(LogSeverity::Error, "\n\n" + shown + "\n" + std::string(caret, ' ') + std::string(name.size(), '^') +
                              "\n\tSyntaxError: Identifier '" + name + "' has already been declared\n    at " +
                              where + "\n");
  // A var or function of an earlier run, or one of the engine's globals, is a property of the
  // global object; a let, const or class lives beside it for as long as the game runs.
  const bool global_property =
      ctx->Global()->HasOwnProperty(ctx, JSStateWrapper::Instance()->NewString(name)).FromMaybe(false);
  if (global_property) {
    Log(LogSeverity::Error, "'" + name + "' (" + where +
                                ") is already a global (a var or function of a script run before, or one of "
                                "the engine's), which a top-level let, const or class cannot declare again: "
                                "declare it with var, or give it another name");
  } else {
    Log(LogSeverity::Error, "'" + name + "' (" + where +
                                ") was declared with let, const or class by an earlier run of this file or by "
                                "another script, and stays declared while the game runs: assign it without a "
                                "declaration, or declare it with var and restart the game once");
  }
  return true;
}

}  // namespace moxtrell
