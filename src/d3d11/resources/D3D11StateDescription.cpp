// The JSON side of render-state descriptions.
#include "d3d11/resources/D3D11StateDescription.h"

#include "content/ContentJson.h"
#include "js/JSJson.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

// The handle scope frees every handle made during the walk when it returns. If the own property
// names cannot be read, visit is never called. A key or value that cannot be read skips only that
// entry, and the walk goes on to the next index.
void ForEachDescriptionKey(v8::Local<v8::Object> object,
                           const std::function<void(const std::string&, const std::string&)>& visit) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Isolate* isolate = state->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> ctx = state->context();
  v8::Local<v8::Array> keys;
  if (!object->GetOwnPropertyNames(ctx).ToLocal(&keys)) {
    return;
  }
  for (uint32_t i = 0; i < keys->Length(); ++i) {
    v8::Local<v8::Value> key;
    v8::Local<v8::Value> value;
    if (!keys->Get(ctx, i).ToLocal(&key) || !object->Get(ctx, key).ToLocal(&value)) {
      continue;
    }
    visit(JSStateWrapper::ToText(isolate, key), JSStateWrapper::ToText(isolate, value));
  }
}

// No handle scope is opened here, so object stays usable after the return. On either failure
// object is left as the caller passed it, and the caller should read it only after a true result.
bool DescriptionFromJson(const std::string& text, const char* kind, v8::Local<v8::Object>& object) {
  v8::Local<v8::Value> value;
  if (!ParseJson(text, std::string("Invalid JSON for ") + kind, value)) {
    return false;
  }
  if (!IsJsonObject(value)) {
    Log(LogSeverity::Error, std::string("Input JSON is not of an object type for a ") + kind);
    return false;
  }
  object = value.As<v8::Object>();
  return true;
}

}  // namespace moxtrell
