// The base content item.
#include "content/Content.h"

#include "core/Log.h"

namespace moxtrell {

void Content::Load(const std::string& path) {
  Log(LogSeverity::Warning,
      "Attempted to load '" + path + "', but no load functionality was provided");
}

}  // namespace moxtrell
