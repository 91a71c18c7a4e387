// Decoding sound files whole: libsndfile reads, we check the file is complete and fold channels.
#include "audio/SoundDecoder.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/RegularFile.h"

namespace moxtrell::audio {

namespace {

// Samples gathered while decoding, grown without exceptions.
class SampleBuffer {
 public:
  SampleBuffer() = default;
  SampleBuffer(const SampleBuffer&) = delete;
  SampleBuffer& operator=(const SampleBuffer&) = delete;
  ~SampleBuffer() { std::free(data_); }

  bool Reserve(size_t capacity) {
    if (capacity <= capacity_) {
      return true;
    }
    void* grown = std::realloc(data_, capacity * sizeof(float));
    if (grown == nullptr) {
      return false;
    }
    data_ = static_cast<float*>(grown);
    capacity_ = capacity;
    return true;
  }

  // Room for `count` more samples, or null when memory runs out.
  float* Extend(size_t count) {
    if (size_ + count > capacity_ && !Reserve(std::max(size_ + count, capacity_ * 2))) {
      return nullptr;
    }
    float* end = data_ + size_;
    size_ += count;
    return end;
  }

  size_t size() const { return size_; }

  float* Take() {
    float* data = data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
    return data;
  }

 private:
  float* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

class SndFile {
 public:
  explicit SndFile(SNDFILE* file) : file_(file) {}
  SndFile(const SndFile&) = delete;
  SndFile& operator=(const SndFile&) = delete;
  ~SndFile() {
    if (file_ != nullptr) {
      sf_close(file_);
    }
  }
  SNDFILE* get() const { return file_; }

 private:
  SNDFILE* file_ = nullptr;
};

uint32_t ReadLittleEndian32(const unsigned char* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

uint32_t ReadBigEndian32(const unsigned char* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
         uint32_t{bytes[3]};
}

// libsndfile quietly plays a cut-off WAV or AIFF as a shorter sound, so compare the size the
// outer chunk declares with the file's. Writers that stream leave the size 0 or all ones;
// those are trusted, as is a missing final pad byte.
bool ContainerIsComplete(const char* path, int64_t file_size) {
  unsigned char header[8] = {};
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    return true;
  }
  const size_t read = std::fread(header, 1, sizeof(header), file);
  std::fclose(file);
  if (read < sizeof(header)) {
    return true;
  }
  uint32_t declared = 0;
  if (std::memcmp(header, "RIFF", 4) == 0) {
    declared = ReadLittleEndian32(header + 4);
  } else if (std::memcmp(header, "RIFX", 4) == 0 || std::memcmp(header, "FORM", 4) == 0) {
    declared = ReadBigEndian32(header + 4);
  } else {
    return true;
  }
  if (declared == 0 || declared == UINT32_MAX) {
    return true;
  }
  return int64_t{declared} + 8 <= file_size + 1;
}

Result OpenFailure(int error) {
  switch (error) {
    case SF_ERR_UNRECOGNISED_FORMAT:
    case SF_ERR_UNSUPPORTED_ENCODING:
      return Result::Format;
    default:
      return Result::FileBad;
  }
}

// Keeps the first two channels as left and right and spreads the others over both, scaled so
// that the fold never gets louder than its loudest input.
void FoldToStereo(const float* input, int channels, float* left, float* right) {
  float l = input[0];
  float r = input[1];
  for (int c = 2; c < channels; ++c) {
    l += 0.5f * input[c];
    r += 0.5f * input[c];
  }
  const float scale = 1.0f / (1.0f + 0.5f * static_cast<float>(channels - 2));
  *left = l * scale;
  *right = r * scale;
}

float Finite(float sample) { return std::isfinite(sample) ? sample : 0.0f; }

}  // namespace

Result SoundDecoder::Decode(const char* path, DecodedSound* sound) {
  if (path == nullptr || sound == nullptr) {
    return Result::InvalidParam;
  }
  *sound = DecodedSound{};
  // Only a regular file: a named pipe would block the game, a device be read without end.
  struct stat status {};
  if (FileKindAt(path) != FileKind::Regular || stat(path, &status) != 0) {
    return Result::FileNotFound;
  }
  if (!ContainerIsComplete(path, static_cast<int64_t>(status.st_size))) {
    return Result::FileBad;
  }

  SF_INFO info{};
  SndFile file(sf_open(path, SFM_READ, &info));
  if (file.get() == nullptr) {
    return OpenFailure(sf_error(nullptr));
  }
  if (info.channels < 1 || info.samplerate < 1) {
    return Result::Format;
  }
  const int in_channels = info.channels;
  const int out_channels = std::min(in_channels, 2);

  SampleBuffer samples;
  // The header's length is only a hint: a damaged one must not make us ask for gigabytes.
  constexpr sf_count_t kReserveLimit = sf_count_t{1} << 24;
  if (info.frames > 0 &&
      !samples.Reserve(static_cast<size_t>(std::min(info.frames, kReserveLimit)) * out_channels)) {
    return Result::Memory;
  }

  const sf_count_t chunk_frames = std::max(1, 16384 / in_channels);
  std::vector<float> chunk(static_cast<size_t>(chunk_frames) * in_channels);
  int64_t frames = 0;
  for (;;) {
    const sf_count_t got = sf_readf_float(file.get(), chunk.data(), chunk_frames);
    if (got <= 0) {
      break;
    }
    float* out = samples.Extend(static_cast<size_t>(got) * out_channels);
    if (out == nullptr) {
      return Result::Memory;
    }
    const size_t count = static_cast<size_t>(got) * in_channels;
    for (size_t i = 0; i < count; ++i) {
      chunk[i] = Finite(chunk[i]);
    }
    if (in_channels <= 2) {
      std::copy(chunk.begin(), chunk.begin() + count, out);
    } else {
      for (sf_count_t f = 0; f < got; ++f) {
        FoldToStereo(chunk.data() + f * in_channels, in_channels, &out[f * 2], &out[f * 2 + 1]);
      }
    }
    frames += got;
  }
  // A decoder that lost its way, or fewer frames than the stream announced, means the file
  // ends early.
  // (libsndfile gives SF_COUNT_MAX when it cannot tell the length.)
  const bool length_known = info.frames > 0 && info.frames != SF_COUNT_MAX;
  if (sf_error(file.get()) != SF_ERR_NO_ERROR || (length_known && frames < info.frames)) {
    return Result::FileBad;
  }

  sound->frames = frames;
  sound->channels = out_channels;
  sound->sample_rate = info.samplerate;
  sound->samples = samples.Take();
  return Result::Ok;
}

}  // namespace moxtrell::audio
