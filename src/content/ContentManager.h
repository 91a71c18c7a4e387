// Owns every content item by path: load, reload in place, deferred unload, and "ContentManager".
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/IFileWatchBase.h"
#include "core/Log.h"
#include "core/SharedPtr.h"
#include "js/JSObject.h"

namespace moxtrell {

class ContentManager : public JSObject {
 public:
  static ContentManager* Instance();

  void Load(const ContentTypes& type, const std::string& path);
  void Reload(const ContentTypes& type, const std::string& path);
  void Unload(const ContentTypes& type, const std::string& path);
  void Process(const ContentCommand& command, const ContentTypes& type, const std::string& path);
  void ProcessUnloads();
  void Watch(const std::string& path);
  // The kinds of content, in the order their names are tried; handed down at start-up. Before
  // that every name is unknown and no type has a loader.
  void set_kinds(const ContentKind* kinds, const size_t& count) {
    kinds_.assign(kinds, kinds + count);
  }
  template <size_t N>
  void set_kinds(const ContentKind (&kinds)[N]) {
    set_kinds(kinds, N);
  }
  static ContentTypes StringToContentType(const std::string& name);
  // The watch every loaded file is put under; handed down at start-up. Before that nothing is
  // watched.
  void set_watch(IFileWatchBase* watch) { watch_ = watch; }

  template <typename T>
  T* Get(const std::string& path) {
    auto found = content_.find(path);
    if (found == content_.end()) {
      Log(LogSeverity::Error,
          "Could not find content '" + path + "', are you sure it's been loaded correctly?");
      return nullptr;
    }
    return dynamic_cast<T*>(found->second.get());
  }

  // Get for a holder that needs this kind: a path loaded as another kind logs, besides Get's
  // error for a path not loaded, "The content '<path>' is not <kind>" (kind "a texture").
  template <typename T>
  T* GetOfKind(const std::string& path, const char* kind) {
    const bool listed = Has(path);
    T* item = Get<T>(path);
    if (item == nullptr && listed) {
      Log(LogSeverity::Error, "The content '" + path + "' is not " + kind);
    }
    return item;
  }

  // Whether the path has an entry, without the error that Get logs.
  bool Has(const std::string& path) const { return content_.count(path) != 0; }
  // Whether the path's Load is running (a vantle loading its list).
  bool IsLoading(const std::string& path) const { return loading_.count(path) != 0; }

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  static void JSLoad(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSUnload(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSWatch(const v8::FunctionCallbackInfo<v8::Value>& args);

  // Puts a new item in the place of the one unloaded this frame under the same path.
  void ReplaceUnloaded(const std::string& path, const SharedPtr<Content>& item);
  // The row of a type, or null when the type has no loader.
  const ContentKind* FindKind(const ContentTypes& type) const;
  // The file watch's Add and Remove, nothing while there is no watch.
  bool WatchAdd(const std::string& path, const ContentTypes& type);
  void WatchRemove(const std::string& path);

  std::vector<ContentKind> kinds_;
  IFileWatchBase* watch_ = nullptr;
  std::map<std::string, SharedPtr<Content>> content_;
  std::deque<std::string> unload_queue_;
  // Unloaded items whose path was loaded again in the same frame, kept until the frame's end.
  std::vector<SharedPtr<Content>> replaced_;
  // Vantles whose Load is running: a vantle that lists itself is not loaded again.
  std::set<std::string> loading_;
};

}  // namespace moxtrell
