// A handle to one play of a sound, filled in by System::PlaySound.
#pragma once

#include <cstdint>

#include "audio/AudioTypes.h"
#include "audio/Result.h"

namespace moxtrell::audio {

class System;

// A small value: copying it copies the handle, not the play. Once the play ends (the sound ran
// out, it was stopped, its group was stopped, its sound was released, or its channel was taken
// for a newer play when all were busy) the handle is stale: IsPlaying reports false and every
// other operation returns Result::InvalidHandle. A handle must not outlive its system.
class Channel {
 public:
  Channel() = default;

  Result IsPlaying(bool* playing) const;
  Result Stop();
  // The channel's own pause, on top of its groups'.
  Result SetPaused(bool paused);
  Result GetPaused(bool* paused) const;
  // The channel's own linear gain, on top of its groups'; finite values only.
  Result SetVolume(float volume);
  Result GetVolume(float* volume) const;
  // How far the play has come in the sound (wrapped to the sound's length when it loops).
  Result GetPosition(uint32_t* position, TimeUnit unit) const;

 private:
  friend class System;

  Channel(System* system, int slot, uint32_t serial)
      : system_(system), slot_(slot), serial_(serial) {}

  // Runs `operation` on this play's voice under the audio lock, or returns
  // Result::InvalidHandle when the play is over.
  template <typename Operation>
  Result WithVoice(Operation operation) const;

  System* system_ = nullptr;
  int slot_ = -1;
  uint32_t serial_ = 0;
};

}  // namespace moxtrell::audio
