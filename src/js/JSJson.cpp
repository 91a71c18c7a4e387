// JSON parsing for content files.
#include "js/JSJson.h"

#include "core/Log.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

// Parses inside an escapable handle scope and escapes only the parsed value, so the result
// outlives the function's own handles. The TryCatch keeps a parse error from reaching any running
// script, and out is written only on success.
bool ParseJson(const std::string& text, const std::string& error_message, v8::Local<v8::Value>& out) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Isolate* isolate = state->isolate();
  v8::EscapableHandleScope scope(isolate);
  v8::Local<v8::Context> ctx = state->context();
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Value> result;
  if (!v8::JSON::Parse(ctx, state->NewString(text)).ToLocal(&result)) {
    std::string exception;
    if (state->GetException(&try_catch, &exception)) {
      Log(LogSeverity::Error, exception);
    }
    Log(LogSeverity::Error, error_message);
    return false;
  }
  out = scope.Escape(result);
  return true;
}

}  // namespace moxtrell
