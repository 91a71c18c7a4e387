// Fuzz target for vantle files. A vantle that lists a texture, shader, model, sound or
// animation file that does not load stops the engine by design (those first loads are fatal),
// so inputs that list items of those kinds are left out; everything else is loaded.
#include <v8.h>

#include "ContentFuzzEngine.h"
#include "js/JSStateWrapper.h"

namespace {

bool ListsFatalKinds(const uint8_t* data, size_t size) {
  moxtrell::JSStateWrapper* state = moxtrell::JSStateWrapper::Instance();
  v8::Isolate* isolate = state->isolate();
  v8::HandleScope scope(isolate);
  v8::Local<v8::Context> ctx = state->context();
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Value> root;
  if (!v8::JSON::Parse(ctx, state->NewString(std::string(reinterpret_cast<const char*>(data), size))).ToLocal(&root) ||
      !root->IsArray()) {
    return false;
  }
  v8::Local<v8::Array> list = root.As<v8::Array>();
  for (uint32_t i = 0; i < list->Length(); ++i) {
    v8::Local<v8::Value> item;
    v8::Local<v8::Value> type;
    if (!list->Get(ctx, i).ToLocal(&item) || !item->IsObject() ||
        !item.As<v8::Object>()->Get(ctx, state->NewString("type")).ToLocal(&type) || !type->IsString()) {
      continue;
    }
    const std::string kind = moxtrell::JSStateWrapper::ToText(isolate, type);
    if (kind == "texture" || kind == "shader" || kind == "model" || kind == "sound" || kind == "anim") return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  moxtrell::fuzz::StartContentEngine();
  if (ListsFatalKinds(data, size)) return 0;
  moxtrell::fuzz::LoadContentInput(moxtrell::ContentTypes::Vantle, "vantles/fuzz.json", data, size);
  return 0;
}
