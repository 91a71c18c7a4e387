// Loading a vantle's list through the content manager, and unloading it again.
#include "content/Vantle.h"

#include "content/ContentManager.h"
#include "core/GameClock.h"
#include "core/GameDirectory.h"
#include "js/JSJson.h"
#include "js/JSStateWrapper.h"
#include "platform/TextFile.h"

namespace moxtrell {

// Creates an empty list for each type key from 0 to 9. LoadItem records an item only under a key
// that already exists, so an item whose content type converts to an int outside 0..9 is loaded but
// never unloaded with the vantle.
Vantle::Vantle() : Content(ContentTypes::Vantle) {
  for (int type = 0; type <= 9; ++type) {
    items_[type];
  }
}

Vantle::~Vantle() {
  // When the game clock's started flag is false, nothing is unloaded.
  if (!GameClock::Instance().started) {
    return;
  }
  // Each recorded path is unloaded once for each time it was recorded, under its recorded type.
  for (auto& entry : items_) {
    for (const std::string& item : entry.second) {
      ContentManager::Instance()->Process(ContentCommand::Unload,
                                          static_cast<ContentTypes>(entry.first), item);
    }
  }
}

// Open, parse or array-shape failures return Defaults. Otherwise the result is Loaded, even when
// every item was skipped.
LoadResult Vantle::Load(const std::string& path) {
  TextFile file;
  if (!file.Open(GameDirectory::Path(path))) {
    Log(LogSeverity::Error, "Could not open vantle file '" + path + "'");
    return LoadResult::Defaults();
  }
  const std::string text = file.Read();
  JSStateWrapper* state = JSStateWrapper::Instance();
  // The scope releases the V8 handles made here, including those made in LoadItem, when Load
  // returns.
  v8::HandleScope scope(state->isolate());
  v8::Local<v8::Value> root;
  if (!ParseJson(text, "Could not parse vantle file '" + path + "'", root)) {
    return LoadResult::Defaults();
  }
  if (!root->IsArray()) {
    Log(LogSeverity::Error, "The vantle '" + path + "' is not of an array type, aborting");
    return LoadResult::Defaults();
  }
  v8::Local<v8::Context> ctx = state->context();
  v8::Local<v8::Array> list = root.As<v8::Array>();
  for (uint32_t i = 0; i < list->Length(); ++i) {
    v8::Local<v8::Value> element;
    // Only plain objects are accepted. An array or a function is also an object to V8, so each is
    // excluded explicitly.
    if (list->Get(ctx, i).ToLocal(&element) && element->IsObject() && !element->IsArray() &&
        !element->IsFunction()) {
      LoadItem(element.As<v8::Object>(), i, path);
    } else {
      Log(LogSeverity::Error, "Item at index '" + std::to_string(i) + "' in vantle '" + path +
                                  "' was not of an object type, skipping");
    }
  }
  return LoadResult::Loaded();
}

// "type" and "path" must both be strings; a missing key reads as undefined and fails too. For
// example, {"type":"x"} at index 2 logs "'path' of item at index '2' in vantle ... skipping".
void Vantle::LoadItem(v8::Local<v8::Object> item, const uint32_t& index, const std::string& path) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Context> ctx = state->context();
  const std::string where = " of item at index '" + std::to_string(index) + "' in vantle '" +
                            path + "' is not of a string type or undefined, skipping";
  v8::Local<v8::Value> type;
  if (!item->Get(ctx, state->NewString("type")).ToLocal(&type) || !type->IsString()) {
    Log(LogSeverity::Error, "'type'" + where);
    return;
  }
  v8::Local<v8::Value> item_path;
  if (!item->Get(ctx, state->NewString("path")).ToLocal(&item_path) || !item_path->IsString()) {
    Log(LogSeverity::Error, "'path'" + where);
    return;
  }
  const ContentTypes content_type =
      ContentManager::StringToContentType(JSStateWrapper::ToText(state->isolate(), type));
  const std::string target = JSStateWrapper::ToText(state->isolate(), item_path);
  ContentManager* manager = ContentManager::Instance();
  // The load is requested before recording, so a refused load (checked next) leaves no record. A
  // path listed twice is recorded twice.
  manager->Process(ContentCommand::Load, content_type, target);
  if (manager->IsLoading(target)) {
    // A vantle that lists itself, or one that lists it: refused by the manager, and not
    // recorded, so unloading an inner vantle never unloads the one that contains it.
    return;
  }
  auto list = items_.find(static_cast<int>(content_type));
  if (list != items_.end()) {
    list->second.push_back(target);
  }
}

}  // namespace moxtrell
