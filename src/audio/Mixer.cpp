// Mixing: every playing voice resampled to the output rate, scaled by its gain and summed.
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "audio/ChannelGroup.h"
#include "audio/Sound.h"

namespace moxtrell::audio {

namespace {

// A sample of one channel at any frame index: silence around a sound that plays once, the
// sound's other end around one that loops.
float SampleAt(const Sound& sound, int64_t frame, int channel, bool loop, int64_t length) {
  if (frame < 0 || frame >= length) {
    if (!loop) {
      return 0.0f;
    }
    frame = ((frame % length) + length) % length;
  }
  return sound.sample(frame, channel);
}

// Four-point cubic (Catmull-Rom) interpolation between y1 and y2 at t in [0, 1).
float Interpolate(float y0, float y1, float y2, float y3, float t) {
  const float c1 = 0.5f * (y2 - y0);
  const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
  const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
  return ((c3 * t + c2) * t + c1) * t + y1;
}

float InterpolatedSample(const Sound& sound, const Voice& voice, int channel, int64_t length) {
  const int64_t f = voice.frame;
  return Interpolate(SampleAt(sound, f - 1, channel, voice.loop, length),
                     sound.sample(f, channel),
                     SampleAt(sound, f + 1, channel, voice.loop, length),
                     SampleAt(sound, f + 2, channel, voice.loop, length),
                     static_cast<float>(voice.fraction));
}

}  // namespace

void Mixer::Reset(int voices, int output_rate) {
  voices_.assign(static_cast<size_t>(voices), Voice{});
  output_rate_ = output_rate;
}

void Mixer::Clear() {
  voices_.clear();
  output_rate_ = 0;
}

int Mixer::Start(const Sound* sound, const ChannelGroup* group, bool loop, bool paused,
                 uint32_t* serial) {
  if (voices_.empty()) {
    return -1;
  }
  int slot = -1;
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (!voices_[i].active) {
      slot = static_cast<int>(i);
      break;
    }
  }
  if (slot < 0) {
    // Every slot is busy: the newest sound matters more than the one that has played longest.
    slot = 0;
    for (size_t i = 1; i < voices_.size(); ++i) {
      if (voices_[i].started < voices_[slot].started) {
        slot = static_cast<int>(i);
      }
    }
  }
  Voice& voice = voices_[slot];
  voice = Voice{};
  voice.active = true;
  voice.serial = next_serial_++;
  if (next_serial_ == 0) {
    next_serial_ = 1;
  }
  voice.started = next_started_++;
  voice.sound = sound;
  voice.group = group;
  voice.loop = loop;
  voice.paused = paused;
  voice.step = static_cast<double>(sound->sample_rate()) / static_cast<double>(output_rate_);
  *serial = voice.serial;
  return slot;
}

Voice* Mixer::Find(int slot, uint32_t serial) {
  if (slot < 0 || static_cast<size_t>(slot) >= voices_.size()) {
    return nullptr;
  }
  Voice& voice = voices_[slot];
  return voice.active && voice.serial == serial ? &voice : nullptr;
}

void Mixer::StopGroup(const ChannelGroup* group) {
  for (Voice& voice : voices_) {
    if (voice.active && voice.group->IsWithin(group)) {
      voice.active = false;
    }
  }
}

void Mixer::StopSound(const Sound* sound) {
  for (Voice& voice : voices_) {
    if (voice.active && voice.sound == sound) {
      voice.active = false;
    }
  }
}

int Mixer::CountActive(const ChannelGroup* group) const {
  int count = 0;
  for (const Voice& voice : voices_) {
    if (voice.active && (group == nullptr || voice.group->IsWithin(group))) {
      ++count;
    }
  }
  return count;
}

void Mixer::Mix(float* output, int frames) {
  std::fill(output, output + 2 * static_cast<size_t>(frames), 0.0f);
  for (Voice& voice : voices_) {
    if (!voice.active || voice.paused || voice.group->AudiblePaused()) {
      continue;
    }
    MixVoice(voice, voice.volume * voice.group->AudibleVolume(), output, frames);
  }
  for (int i = 0; i < 2 * frames; ++i) {
    output[i] = std::clamp(output[i], -1.0f, 1.0f);
  }
}

void Mixer::MixVoice(Voice& voice, float gain, float* output, int frames) {
  const Sound& sound = *voice.sound;
  const int64_t length = sound.frames();
  const int right_channel = sound.channels() == 2 ? 1 : 0;
  int i = 0;
  while (i < frames) {
    if (voice.frame >= length) {
      if (!voice.loop || length == 0) {
        voice.active = false;
        return;
      }
      voice.frame %= length;
    }
    if (voice.step == 1.0 && voice.fraction == 0.0) {
      // Same rate: the samples pass unchanged, a run at a time up to the sound's end.
      const int64_t run = std::min<int64_t>(frames - i, length - voice.frame);
      for (int64_t k = 0; k < run; ++k, ++i) {
        output[2 * i] += sound.sample(voice.frame + k, 0) * gain;
        output[2 * i + 1] += sound.sample(voice.frame + k, right_channel) * gain;
      }
      voice.frame += run;
      continue;
    }
    float left = 0.0f;
    float right = 0.0f;
    if (voice.fraction == 0.0) {
      left = sound.sample(voice.frame, 0);
      right = sound.sample(voice.frame, right_channel);
    } else {
      left = InterpolatedSample(sound, voice, 0, length);
      right = right_channel == 0 ? left : InterpolatedSample(sound, voice, 1, length);
    }
    output[2 * i] += left * gain;
    output[2 * i + 1] += right * gain;
    ++i;
    voice.fraction += voice.step;
    const double whole = std::floor(voice.fraction);
    voice.frame += static_cast<int64_t>(whole);
    voice.fraction -= whole;
  }
  // A sound that ends exactly with the buffer is over now, not one callback later.
  if (!voice.loop && voice.frame >= length) {
    voice.active = false;
  }
}

}  // namespace moxtrell::audio
