// A sound as a content item: one file decoded into one mixer sound, reloaded in place.
#pragma once

#include <string>

#include "audio/Sound.h"
#include "content/Content.h"

namespace moxtrell {

class Sound : public Content {
 public:
  Sound();
  // A file that cannot be decoded fails the load: fatal when first, and a reload of one keeps
  // the sound loaded before (the file may have been caught half written).
  LoadResult Load(const std::string& path) override;
  ~Sound() override;

  // Null only before the first load.
  audio::Sound* sound() const { return sound_; }

 private:
  audio::Sound* sound_ = nullptr;
};

}  // namespace moxtrell
