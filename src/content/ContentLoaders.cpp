// The table of content loaders: one line per content type that has an item class.
#include "content/ContentManager.h"
#include "content/Vantle.h"

namespace moxtrell {

Content* CreateContent(const ContentTypes& type) {
  switch (type) {
    case ContentTypes::Vantle: return AllocatedMemory::Construct<Vantle>();
    default: return nullptr;
  }
}

}  // namespace moxtrell
