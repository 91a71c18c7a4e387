// Reads a whole sound file into memory as float samples, with libsndfile.
#pragma once

#include <cstdint>

#include "audio/Result.h"

namespace moxtrell::audio {

// Interleaved float samples of one or two channels; `samples` comes from std::malloc.
struct DecodedSound {
  float* samples = nullptr;
  int64_t frames = 0;
  int channels = 0;
  int sample_rate = 0;
};

class SoundDecoder {
 public:
  // Every format libsndfile reads (WAV, AIFF, FLAC, Ogg Vorbis, Opus, MP3 among them). Files
  // with more than two channels are folded to stereo; samples that are not finite become
  // silence. A file that is cut short (still being written, say) is refused with
  // Result::FileBad rather than played in part. On failure `sound` is left empty.
  static Result Decode(const char* path, DecodedSound* sound);
};

}  // namespace moxtrell::audio
