// A sound decoded whole into memory, made by System::CreateSound.
#pragma once

#include <cstdint>

#include "audio/AudioTypes.h"
#include "audio/Result.h"

namespace moxtrell::audio {

class System;

class Sound {
 public:
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Applies to plays that start afterwards; a channel keeps the looping it started with.
  Result SetMode(Mode mode);
  Result GetMode(Mode* mode) const;

  Result GetLength(uint32_t* length, TimeUnit unit) const;
  // The decoded data's rate and channels (1 or 2: files with more channels are folded to
  // stereo when they load).
  Result GetFormat(int* sample_rate, int* channels) const;

  // Stops every channel playing this sound, then frees it; the pointer is invalid afterwards.
  Result Release();

  // The decoded data, read by the mixer on the audio thread; it never changes after loading.
  int64_t frames() const { return frames_; }
  int channels() const { return channels_; }
  int sample_rate() const { return sample_rate_; }
  float sample(int64_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

 private:
  friend class System;

  Sound(System* system, float* samples, int64_t frames, int channels, int sample_rate, Mode mode);
  ~Sound();

  // Interleaved samples of one or two channels; owned, from std::malloc.
  System* system_ = nullptr;
  float* samples_ = nullptr;
  int64_t frames_ = 0;
  int channels_ = 1;
  int sample_rate_ = 0;
  Mode mode_ = kModeDefault;
};

// True for a mode that names at most one looping kind and nothing else.
bool IsValidMode(Mode mode);

}  // namespace moxtrell::audio
