// A content file loaded through the real content manager, as a game's script or hot reload
// would: a first load, or a reload in place once the path is loaded.
#pragma once

#include <string>

#include "content/ContentManager.h"
#include "support/CapturedLog.h"

namespace moxtrell::test {

// Loads the game directory's file at path as the type, or reloads it in place when the path is
// loaded; log receives what that logged. The item, or null.
template <typename T>
T* LoadOrReload(const ContentTypes& type, const std::string& path, std::string* log) {
  ContentManager* content = ContentManager::Instance();
  *log = Logged([&] {
    if (content->Has(path)) {
      content->Reload(type, path);
    } else {
      content->Load(type, path);
    }
  });
  return content->Get<T>(path);
}

}  // namespace moxtrell::test
