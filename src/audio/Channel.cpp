// Channel handles: each operation finds its play in the mixer, or reports that it is over.
#include "audio/Channel.h"

#include <cmath>

#include "audio/System.h"

namespace moxtrell::audio {

// The audio lock covers both the lookup and the operation, so the voice cannot be changed by the
// mixer between them.
template <typename Operation>
Result Channel::WithVoice(Operation operation) const {
  if (system_ == nullptr) {
    return Result::InvalidHandle;
  }
  System::AudioLock lock(system_);
  // Gives null once the play the handle's slot and serial name is over, and that is reported as
  // InvalidHandle.
  Voice* voice = system_->mixer_.Find(slot_, serial_);
  if (voice == nullptr) {
    return Result::InvalidHandle;
  }
  operation(*voice);
  return Result::Ok;
}

Result Channel::IsPlaying(bool* playing) const {
  if (playing == nullptr) {
    return Result::InvalidParam;
  }
  *playing = false;
  if (system_ == nullptr) {
    return Result::InvalidHandle;
  }
  // A play that is over is an answer here, not an error.
  WithVoice([playing](Voice&) { *playing = true; });
  return Result::Ok;
}

Result Channel::Stop() {
  // Only marks the voice inactive; the voice keeps its slot.
  return WithVoice([](Voice& voice) { voice.active = false; });
}

Result Channel::SetPaused(bool paused) {
  return WithVoice([paused](Voice& voice) { voice.paused = paused; });
}

Result Channel::GetPaused(bool* paused) const {
  if (paused == nullptr) {
    return Result::InvalidParam;
  }
  return WithVoice([paused](Voice& voice) { *paused = voice.paused; });
}

Result Channel::SetVolume(float volume) {
  // NaN and infinities are rejected before the lock is taken.
  if (!std::isfinite(volume)) {
    return Result::InvalidParam;
  }
  return WithVoice([volume](Voice& voice) { voice.volume = volume; });
}

Result Channel::GetVolume(float* volume) const {
  if (volume == nullptr) {
    return Result::InvalidParam;
  }
  return WithVoice([volume](Voice& voice) { *volume = voice.volume; });
}

Result Channel::GetPosition(uint32_t* position, TimeUnit unit) const {
  if (position == nullptr) {
    return Result::InvalidParam;
  }
  return WithVoice([position, unit](Voice& voice) {
    const int64_t length = voice.sound->frames();
    // A looping voice reports its place within the sound: with 44100 frames, frame 100000 reads
    // 11800. A sound with zero frames keeps the raw count.
    int64_t frame = voice.loop && length > 0 ? voice.frame % length : voice.frame;
    if (unit == TimeUnit::Milliseconds) {
      // Integer division truncates: 11800 frames at 44100 Hz give 267 ms.
      frame = frame * 1000 / voice.sound->sample_rate();
    }
    *position = frame > int64_t{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(frame);
  });
}

}  // namespace moxtrell::audio
