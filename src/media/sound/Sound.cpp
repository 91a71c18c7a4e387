// A sound as a content item: one file decoded into one mixer sound, reloaded in place.
#include "media/sound/Sound.h"

#include "media/sound/SoundSystem.h"

namespace moxtrell {

Sound::Sound() : Content(ContentTypes::Sound) {}

LoadResult Sound::Load(const std::string& path) {
  // The new file is decoded before the old sound goes, so a reload that fails leaves the
  // item as it was.
  audio::Sound* replacement = nullptr;
  const LoadResult result = SoundSystem::Instance()->Load(path, replacement);
  if (result.outcome != LoadOutcome::Loaded) {
    return result;
  }
  if (sound_ != nullptr) {
    sound_->Release();
  }
  sound_ = replacement;
  return result;
}

Sound::~Sound() {
  if (sound_ != nullptr && SoundSystem::initialised()) {
    sound_->Release();
  }
}

}  // namespace moxtrell
