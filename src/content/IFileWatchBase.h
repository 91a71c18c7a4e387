// The file-watch interface: files polled for changes of their last-write time.
#pragma once

#include <string>

#include "content/Content.h"

namespace moxtrell {

class IFileWatchBase {
 public:
  virtual bool Add(const std::string& path, const ContentTypes& type) = 0;
  virtual void Remove(const std::string& path) = 0;
  virtual void Update() = 0;
  virtual void Process() = 0;
  virtual const std::string& last_changed() = 0;
  virtual ~IFileWatchBase() = default;
};

}  // namespace moxtrell
