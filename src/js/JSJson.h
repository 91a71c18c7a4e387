// JSON content files are parsed by V8's JSON parser; one helper serves every reader.
#pragma once

#include <string>

#include <v8.h>

namespace moxtrell {

// Parses text in the caller's handle scope. On failure logs the formatted exception (when there
// is one) and then error_message, which names the file: every reader says it in that order,
// the parser's complaint and then which file it was. Returns false.
bool ParseJson(const std::string& text, const std::string& error_message, v8::Local<v8::Value>& out);

}  // namespace moxtrell
