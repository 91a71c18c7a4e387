// The sound system: sounds played on named channel groups.
#include "media/SoundSystem.h"

#include "core/SharedPtr.h"

namespace moxtrell {

SoundSystem* SoundSystem::Instance() {
  static SharedPtr<SoundSystem> instance(AllocatedMemory::Construct<SoundSystem>());
  return instance.get();
}

void SoundSystem::Update() {}

}  // namespace moxtrell
