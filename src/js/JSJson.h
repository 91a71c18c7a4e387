// JSON content files are parsed by V8's JSON parser; one helper serves every reader.
#pragma once

#include <string>

#include <v8.h>

namespace moxtrell {

// Which comes first in the log when the text does not parse: the reader's own line or the
// parser's exception. Vantles name their file first; the renderer's readers show the
// parser's complaint first and then say which file it was.
enum class JsonErrorOrder { MessageFirst, ExceptionFirst };

// Parses text in the caller's handle scope. On failure logs error_message and the formatted
// exception (when there is one) in the given order, and returns false.
bool ParseJson(const std::string& text, const std::string& error_message,
               v8::Local<v8::Value>& out, JsonErrorOrder order = JsonErrorOrder::MessageFirst);

}  // namespace moxtrell
