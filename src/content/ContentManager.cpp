// Content by path: load, reload in place, deferred unload and watch.
#include "content/ContentManager.h"

#include "core/GameDirectory.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

ContentManager* ContentManager::Instance() {
  static SharedPtr<ContentManager> instance(AllocatedMemory::Construct<ContentManager>());
  return instance.get();
}

void ContentManager::Process(const ContentCommand& command, const ContentTypes& type,
                             const std::string& path) {
  switch (command) {
    case ContentCommand::Load: Load(type, path); break;
    case ContentCommand::Reload: Reload(type, path); break;
    case ContentCommand::Unload: Unload(type, path); break;
  }
}

void ContentManager::Load(const ContentTypes& type, const std::string& path) {
  Log(LogSeverity::Info, "Loading file '" + path + "'");
  // A path that leads outside the game directory, or names a pipe or a device, is refused like
  // a bad name: nothing is loaded or watched.
  if (!GameDirectory::Readable(path)) {
    return;
  }
  if (type != ContentTypes::Script) {
    auto loaded = content_.find(path);
    // An entry that is no longer valid was unloaded this frame: the path is loaded anew, and the
    // unloaded item stays gone for everything that held it.
    const bool unloaded = loaded != content_.end() && !loaded->second->is_valid();
    if (loaded != content_.end() && !unloaded) {
      Log(LogSeverity::Warning, "The file '" + path + "' was already loaded");
      return;
    }
    if (loading_.count(path) != 0) {
      // Only a vantle's Load loads further items, so this is a vantle that lists itself,
      // directly or through the vantles it lists; loading it again would never end.
      Log(LogSeverity::Error, "The vantle '" + path +
                                  "' is still being loaded and cannot list itself, skipping");
      return;
    }
    const ContentKind* kind = FindKind(type);
    if (kind == nullptr) {
      Log(LogSeverity::Warning,
          "No content loader was specified for the content type of '" + path + "'");
      return;
    }
    SharedPtr<Content> item(kind->create());
    LoadResult result;
    loading_.insert(path);
    try {
      result = item->Load(path);
    } catch (const ScriptCallAssertion&) {
      // A first load that fails while the game is edited live: nothing of it is kept, and the
      // path may be loaded again once its file is mended.
      loading_.erase(path);
      throw;
    }
    loading_.erase(path);
    if (result.outcome == LoadOutcome::Failed) {
      // A first load has no version to keep: the kind's fatal stop (while the game is edited
      // live it ends the script call that asked, and nothing of the item is kept).
      if (!result.said_first.empty()) {
        Log(LogSeverity::Error, result.said_first);
      }
      Assert(result.fault);
    }
    item->Validate();
    if (unloaded) {
      ReplaceUnloaded(path, item);
    } else {
      content_.emplace(path, item);
    }
    if (result.outcome == LoadOutcome::Refused) {
      // Kept and watched all the same: saving a mended file loads it.
      Log(LogSeverity::Error, "Failed to load file '" + path + "', nothing was made of it");
      WatchAdd(path, type);
      return;
    }
  }
  Log(LogSeverity::Info, "Loaded file '" + path + "'");
  const auto loaded = content_.find(path);
  if (loaded == content_.end() || !loaded->second->held_in_memory()) {
    WatchAdd(path, type);
  }
}

bool ContentManager::WatchAdd(const std::string& path, const ContentTypes& type) {
  return watch_ != nullptr && watch_->Add(path, type);
}

void ContentManager::WatchRemove(const std::string& path) {
  if (watch_ != nullptr) {
    watch_->Remove(path);
  }
}

void ContentManager::ReplaceUnloaded(const std::string& path, const SharedPtr<Content>& item) {
  SharedPtr<Content>& entry = content_[path];
  // Whoever still points at the unloaded item this frame finds it alive and invalid; it is
  // deleted with the frame's other unloads.
  if (!entry.empty()) {
    replaced_.push_back(std::move(entry));
  }
  entry = item;
  // The watch was still to drop the path at the frame's end: it is asked to drop it now and
  // take it again, so that it follows the new item (its type and its file's time).
  WatchRemove(path);
}

void ContentManager::Reload(const ContentTypes& type, const std::string& path) {
  switch (type) {
    case ContentTypes::Script:
      Log(LogSeverity::Info, "Hot reloaded script '" + path + "'");
      JSStateWrapper::Instance()->CompileAndRun(path, true);
      return;
    case ContentTypes::Vantle:
      Log(LogSeverity::Info, "Edited vantle file '" + path +
                                 "', reload this vantle to load its contents");
      return;
    case ContentTypes::Custom:
      Log(LogSeverity::Info, "Hot reloaded custom file '" + path + "'");
      return;
    default:
      break;
  }
  auto found = content_.find(path);
  if (found == content_.end()) {
    // Unloaded in the same frame the file changed: there is nothing to reload into.
    return;
  }
  // Held for the call: a reload that unloads its own path must not free the item under it.
  SharedPtr<Content> item = found->second;
  const LoadResult result = item->Load(path);
  if (result.outcome == LoadOutcome::Loaded) {
    Log(LogSeverity::Info, "Hot reloaded file '" + path + "'");
    return;
  }
  // Whatever the new file's fault, a reload is never fatal: the item kept what it had.
  if (result.outcome == LoadOutcome::Failed && !result.said_on_reload.empty()) {
    Log(LogSeverity::Error, result.said_on_reload);
  }
  Log(LogSeverity::Error, "Failed to hot reload file '" + path + "', keeping the version loaded before");
}

void ContentManager::Unload(const ContentTypes& type, const std::string& path) {
  if (type == ContentTypes::Vantle) {
    Log(LogSeverity::Info, "Unloading vantle '" + path + "'");
    auto found = content_.find(path);
    if (found != content_.end()) {
      if (found->second->type() != type) {
        Log(LogSeverity::Error,
            "The specified file type does not match the type of the loaded file '" + path + "'");
        return;
      }
      // The entry leaves the map before the vantle is released, so the unloads its
      // destructor makes see a consistent map.
      SharedPtr<Content> vantle = std::move(found->second);
      content_.erase(found);
    }
    WatchRemove(path);
    Log(LogSeverity::Info, "Unloaded vantle '" + path + "'");
    return;
  }
  Log(LogSeverity::Info, "Unloading file '" + path + "'");
  auto found = content_.find(path);
  if (found == content_.end()) {
    Log(LogSeverity::Error, "Attempted to unload a file that hasn't been loaded '" + path + "'");
    return;
  }
  if (found->second->type() != type) {
    Log(LogSeverity::Error,
        "The specified file type does not match the type of the loaded file '" + path + "'");
    return;
  }
  found->second->Invalidate();
  unload_queue_.push_back(path);
  Log(LogSeverity::Info, "Unloaded file '" + path + "'");
}

void ContentManager::ProcessUnloads() {
  while (!unload_queue_.empty()) {
    const std::string path = unload_queue_.front();
    unload_queue_.pop_front();
    auto found = content_.find(path);
    if (found != content_.end()) {
      if (found->second->is_valid()) {
        continue;  // loaded again since the unload: it stays, and so does its watch
      }
      SharedPtr<Content> item = std::move(found->second);
      content_.erase(found);
    }
    WatchRemove(path);
  }
  std::vector<SharedPtr<Content>> replaced;
  replaced.swap(replaced_);
}

void ContentManager::Watch(const std::string& path) {
  if (WatchAdd(path, ContentTypes::Custom)) {
    Log(LogSeverity::Info, "Added '" + path + "' to the file watch");
  } else {
    Log(LogSeverity::Error, "'" + path + "' could not be added to the file watch");
  }
}

const ContentKind* ContentManager::FindKind(const ContentTypes& type) const {
  for (const ContentKind& kind : kinds_) {
    if (kind.type == type) {
      return &kind;
    }
  }
  return nullptr;
}

ContentTypes ContentManager::StringToContentType(const std::string& name) {
  for (const ContentKind& kind : Instance()->kinds_) {
    if (name == kind.name) {
      return kind.type;
    }
  }
  Log(LogSeverity::Warning, "Tried to load unknown content type '" + name + "'");
  return ContentTypes::Unknown;
}

}  // namespace moxtrell
