// Sounds: decoded data, the loop mode future plays start with, and release.
#include "audio/Sound.h"

#include <cstdlib>

#include "audio/System.h"

namespace moxtrell::audio {

namespace {

uint32_t ClampToUint32(int64_t value) {
  return value > int64_t{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(value);
}

}  // namespace

// Valid modes carry no bit other than the two loop flags, and not both of them at once.
bool IsValidMode(Mode mode) {
  if ((mode & ~(kModeLoopOff | kModeLoopNormal)) != 0) {
    return false;
  }
  return mode != (kModeLoopOff | kModeLoopNormal);
}

Sound::Sound(System* system, float* samples, int64_t frames, int channels, int sample_rate,
             Mode mode)
    : system_(system),
      samples_(samples),
      frames_(frames),
      channels_(channels),
      sample_rate_(sample_rate),
      mode_(mode) {}

// The samples came from std::malloc or std::realloc in the decoder, so they are freed with
// std::free.
Sound::~Sound() { std::free(samples_); }

Result Sound::SetMode(Mode mode) {
  if (!IsValidMode(mode)) {
    return Result::InvalidParam;
  }
  // Only the game thread reads the mode (when a play starts), so no lock is needed.
  mode_ = mode;
  return Result::Ok;
}

Result Sound::GetMode(Mode* mode) const {
  if (mode == nullptr) {
    return Result::InvalidParam;
  }
  *mode = mode_;
  return Result::Ok;
}

Result Sound::GetLength(uint32_t* length, TimeUnit unit) const {
  if (length == nullptr) {
    return Result::InvalidParam;
  }
  switch (unit) {
    case TimeUnit::PcmFrames:
      *length = ClampToUint32(frames_);
      return Result::Ok;
    // Truncating division: 66150 frames at 44100 Hz gives 1500; the decoder refuses a rate below
    // 1, so the divisor is never zero.
    case TimeUnit::Milliseconds:
      *length = ClampToUint32(frames_ * 1000 / sample_rate_);
      return Result::Ok;
  }
  // Reached for a TimeUnit value that neither case names.
  return Result::InvalidParam;
}

Result Sound::GetFormat(int* sample_rate, int* channels) const {
  // Either pointer may be null when only one value is wanted, but not both.
  if (sample_rate == nullptr && channels == nullptr) {
    return Result::InvalidParam;
  }
  if (sample_rate != nullptr) {
    *sample_rate = sample_rate_;
  }
  if (channels != nullptr) {
    *channels = channels_;
  }
  return Result::Ok;
}

// The system first stops every voice reading this sound under the audio lock, then deletes it.
Result Sound::Release() { return system_->ReleaseSound(this); }

}  // namespace moxtrell::audio
