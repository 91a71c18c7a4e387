// The base content item, and how the content manager tells a first load from a reload.
#include "content/Content.h"

#include "core/Log.h"

namespace moxtrell {

void Content::Load(const std::string& path) {
  Log(LogSeverity::Warning,
      "Attempted to load '" + path + "', but no load functionality was provided");
}

void Content::FirstLoad(const std::string& path) {
  reloading_ = false;
  Load(path);
  reload_failed_ = false;
}

bool Content::HotReload(const std::string& path) {
  // Cleared however Load ends: a load that throws is no reload that is still running.
  struct Reloading {
    bool& flag;
    ~Reloading() { flag = false; }
  } reloading{reloading_};
  reloading_ = true;
  reload_failed_ = false;
  Load(path);
  return !reload_failed_;
}

}  // namespace moxtrell
