// Looking up loaded content of one kind by path for the renderer's holders of content.
#pragma once

#include <string>

#include "content/ContentManager.h"
#include "core/Log.h"

namespace moxtrell {

// The item of type T at the path, with the content manager's error when the path is not loaded
// and one of its own when the path holds content of another kind (kind reads "a texture").
template <typename T>
T* LoadedContent(const std::string& path, const char* kind) {
  ContentManager* content = ContentManager::Instance();
  const bool listed = content->Has(path);
  T* item = content->Get<T>(path);
  if (item == nullptr && listed) {
    Log(LogSeverity::Error, "The content '" + path + "' is not " + kind);
  }
  return item;
}

}  // namespace moxtrell
