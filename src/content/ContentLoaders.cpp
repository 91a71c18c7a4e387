// The table of content loaders: one line per content type that has an item class.
// Keep this file to the table alone: the content unit tests link a table of their own in its place.
#include "content/ContentManager.h"
#include "content/Vantle.h"
#include "media/Sound.h"

namespace moxtrell {

Content* CreateContent(const ContentTypes& type) {
  switch (type) {
    case ContentTypes::Sound: return AllocatedMemory::Construct<Sound>();
    case ContentTypes::Vantle: return AllocatedMemory::Construct<Vantle>();
    default: return nullptr;
  }
}

}  // namespace moxtrell
