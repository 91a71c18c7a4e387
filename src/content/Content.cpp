// The base content item.
#include "content/Content.h"

namespace moxtrell {

LoadResult Content::Load(const std::string& path) {
  Log(LogSeverity::Warning,
      "Attempted to load '" + path + "', but no load functionality was provided");
  return LoadResult::Loaded();
}

}  // namespace moxtrell
