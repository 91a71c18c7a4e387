// A sound as a content item: one file decoded into one mixer sound, reloaded in place.
#pragma once

#include <string>

#include "audio/Sound.h"
#include "content/Content.h"

namespace moxtrell {

class Sound : public Content {
 public:
  Sound();
  // The first load of a file that cannot be decoded is fatal; a reload of one keeps the sound
  // loaded before (the file may have been caught half written).
  void Load(const std::string& path) override;
  ~Sound() override;

  // Null only before the first load.
  audio::Sound* sound() const { return sound_; }

 private:
  audio::Sound* sound_ = nullptr;
};

}  // namespace moxtrell
