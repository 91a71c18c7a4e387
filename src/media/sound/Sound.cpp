// A sound as a content item: one file decoded into one mixer sound, reloaded in place.
#include "media/sound/Sound.h"

#include "media/sound/SoundSystem.h"

namespace moxtrell {

Sound::Sound() : Content(ContentTypes::Sound) {}

void Sound::Load(const std::string& path) {
  SoundSystem* system = SoundSystem::Instance();
  if (!reloading()) {
    sound_ = system->Load(path);
    return;
  }
  // The new file is decoded before the old sound goes, so a reload that fails leaves the
  // item as it was.
  audio::Sound* replacement = system->Reload(path);
  if (replacement == nullptr) {
    FailReload();
    return;
  }
  if (sound_ != nullptr) {
    sound_->Release();
  }
  sound_ = replacement;
}

Sound::~Sound() {
  if (sound_ != nullptr && SoundSystem::initialised()) {
    sound_->Release();
  }
}

}  // namespace moxtrell
