// The place and the mend of a script that declares a top-level name an earlier script holds.
#pragma once

#include <string>

#include <v8.h>

namespace moxtrell {

// A line of a script's source: its number from 1, the column from 0 and the line's text.
struct SourcePlace {
  int line = 0;
  int column = 0;
  std::string text;
};

// The name in V8's "Identifier 'x' has already been declared"; empty for any other message.
std::string RedeclaredName(const std::string& message);

// Where source declares name (let, const, class, var or function; a declaration at the start
// of a line before one inside a block); line 0 when no line does.
SourcePlace FindDeclaration(const std::string& source, const std::string& name);

// When the exception caught is V8's refusal of a name that a script run before declared (it
// points at the file's first character, before anything ran), logs it at the declaration with
// the way out, and says true. A hot-reloaded file meets it at its first let, const or class
// saved twice, which reads as a fault in line 1 without this.
bool LogRedeclaration(v8::Isolate* isolate, v8::Local<v8::Context> ctx, v8::TryCatch* try_catch,
                      const std::string& source, const std::string& script);

}  // namespace moxtrell
