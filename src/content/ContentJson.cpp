// What the renderer's JSON readers share.
#include "content/ContentJson.h"

#include "core/GameDirectory.h"
#include "core/Log.h"
#include "js/JSJson.h"
#include "js/JSStateWrapper.h"
#include "platform/TextFile.h"

namespace moxtrell {

// The empty-handle test comes first so the value is never dereferenced when empty; arrays are
// excluded because V8 counts them as objects.
bool IsJsonObject(const v8::Local<v8::Value>& value) {
  return !value.IsEmpty() && value->IsObject() && !value->IsArray();
}

v8::Local<v8::Value> JsonProperty(v8::Local<v8::Object> object, const std::string& key) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Value> value;
  // Get fails when reading the key throws inside the script engine; that case gives undefined, the
  // same as a missing key.
  if (!object->Get(state->context(), state->NewString(key)).ToLocal(&value)) {
    return v8::Undefined(state->isolate());
  }
  return value;
}

std::string JsonText(const v8::Local<v8::Value>& value) {
  return JSStateWrapper::ToText(JSStateWrapper::Instance()->isolate(), value);
}

bool ReadJsonObjectFile(const std::string& path, const char* noun, const char* article,
                        v8::Local<v8::Object>& object) {
  TextFile file;
  if (!file.Open(GameDirectory::Path(path))) {
    Log(LogSeverity::Error, std::string("Could not open ") + noun + " file '" + path + "'");
    return false;
  }
  v8::Local<v8::Value> value;
  // The error message is built here and handed to ParseJson; a parse failure returns false without
  // logging anything further here.
  if (!ParseJson(file.Read(), std::string("Invalid JSON for ") + noun + " '" + path + "'", value)) {
    return false;
  }
  if (!IsJsonObject(value)) {
    Log(LogSeverity::Error, std::string("Input JSON is not of an object type for ") + article + " " +
                                noun + " '" + path + "'");
    return false;
  }
  // The caller's handle is assigned only on success and is left as it was on every failed path.
  object = value.As<v8::Object>();
  return true;
}

}  // namespace moxtrell
