// The mixer's flags, units and version number.
#pragma once

#include <cstdint>

namespace moxtrell::audio {

// The mixer's own version, packed as 0xMMmmpp (major, minor, patch): 1.0.0 reads 65536.
constexpr uint32_t kVersionMajor = 1;
constexpr uint32_t kVersionMinor = 0;
constexpr uint32_t kVersionPatch = 0;
constexpr uint32_t kVersion = (kVersionMajor << 16) | (kVersionMinor << 8) | kVersionPatch;

// How a sound plays. Every sound is decoded whole into memory; the mode only chooses looping.
using Mode = uint32_t;
constexpr Mode kModeDefault = 0;      // loop off
constexpr Mode kModeLoopOff = 1;
constexpr Mode kModeLoopNormal = 2;   // from the end straight back to the start

// System::Init flags. Only the normal start exists.
using InitFlags = uint32_t;
constexpr InitFlags kInitNormal = 0;

// The most channels a system can be initialised with.
constexpr int kMaxChannels = 4096;

enum class TimeUnit : int {
  Milliseconds = 0,
  PcmFrames = 1,   // frames at the sound's own sample rate
};

}  // namespace moxtrell::audio
