// Content items of the media floors loaded through the real content manager, from a game
// directory of the test program's own.
#pragma once

#include <fstream>
#include <string>

#include "content/ContentManager.h"
#include "core/GameDirectory.h"
#include "support/LoadedContent.h"
#include "support/TemporaryFolder.h"

namespace moxtrell::test {

// Made, and named the game's directory, on first use.
inline const std::string& MediaGameDirectory() {
  static const TemporaryFolder folder("moxtrell-media");
  static const bool set = (::moxtrell::GameDirectory::Set(folder.path()), true);
  (void)set;
  return folder.path();
}

inline void WriteMediaFile(const std::string& path, const std::string& text) {
  std::ofstream(MediaGameDirectory() + "/" + path, std::ios::binary | std::ios::trunc) << text;
}

// Writes the file and loads it as the type, or reloads it in place when the path is loaded;
// log receives what that logged. The item, or null.
template <typename T>
T* LoadMediaFile(const ContentTypes& type, const std::string& path, const std::string& text, std::string* log) {
  WriteMediaFile(path, text);
  return LoadOrReload<T>(type, path, log);
}

}  // namespace moxtrell::test
