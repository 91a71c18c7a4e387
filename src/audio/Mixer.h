// The mixing itself: the channel slots and the function that sums them into the output.
#pragma once

#include <cstdint>
#include <vector>

namespace moxtrell::audio {

class ChannelGroup;
class Sound;

// One play of a sound. The position is kept in the sound's own frames, an integer frame plus a
// fraction, so pauses and loops resume on the exact sample and equal rates copy samples
// unchanged.
struct Voice {
  bool active = false;
  uint32_t serial = 0;     // which play holds the slot; 0 is never handed out
  uint64_t started = 0;    // play order, to find the oldest when every slot is busy
  const Sound* sound = nullptr;
  const ChannelGroup* group = nullptr;
  bool loop = false;       // captured when the play starts
  bool paused = false;
  float volume = 1.0f;
  int64_t frame = 0;
  double fraction = 0.0;
  double step = 1.0;       // sound frames per output frame
};

// Not locked itself: System calls it under the audio device's lock, and the audio callback
// runs with that lock held.
class Mixer {
 public:
  // Makes `voices` empty slots for output at `output_rate`.
  void Reset(int voices, int output_rate);
  void Clear();

  // Starts a play in a free slot, or in the slot of the oldest play when none is free.
  // Returns the slot and sets `serial` to the play's serial.
  int Start(const Sound* sound, const ChannelGroup* group, bool loop, bool paused,
            uint32_t* serial);

  // The voice in `slot` while it still holds the play `serial`; null once that play is over.
  Voice* Find(int slot, uint32_t serial);

  void StopGroup(const ChannelGroup* group);
  void StopSound(const Sound* sound);
  int CountActive(const ChannelGroup* group) const;   // null counts every group

  // Writes `frames` stereo frames of interleaved float samples, clipped to [-1, 1].
  void Mix(float* output, int frames);

  int output_rate() const { return output_rate_; }

 private:
  // Adds up to `frames` frames of one voice into `output`; ends the voice when its sound runs
  // out.
  static void MixVoice(Voice& voice, float gain, float* output, int frames);

  std::vector<Voice> voices_;
  int output_rate_ = 0;
  uint32_t next_serial_ = 1;
  uint64_t next_started_ = 0;
};

}  // namespace moxtrell::audio
