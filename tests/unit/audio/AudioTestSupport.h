// Helpers for the mixer tests: sound files written with libsndfile, a run of the real output
// through SDL's disk driver, and measurements of what it wrote.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "audio/System.h"

namespace moxtrell::audio::test {

// A file in the test output folder, named for the running test plus `suffix`.
std::string TestFile(const std::string& suffix);

// Interleaved samples; returns false (with a test failure) when libsndfile refuses.
bool WriteSoundFile(const std::string& path, int format, int sample_rate, int channels,
                    const std::vector<float>& samples);

// A mono pattern that is never zero (0.1 to 0.5), so the frames of a sound can be found in the
// output one for one.
std::vector<float> Marker(size_t frames);
// Interleaved sines, one frequency per channel, starting at 45 degrees so the ends are not
// silent.
std::vector<float> Sines(size_t frames, int sample_rate, const std::vector<double>& frequencies,
                         float amplitude);

void SleepMs(int milliseconds);

// Waits until `done` holds, a minute at the most, however slowly a busy machine runs the
// output's thread; returns whether it held.
bool WaitUntil(const std::function<bool()>& done);

// The output as the disk driver wrote it.
struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
  size_t frames() const { return left.size(); }
};

// A stretch of output frames [begin, end) that are not silent.
struct Span {
  size_t begin = 0;
  size_t end = 0;
  size_t length() const { return end - begin; }
};
// Runs of frames where either side is above `threshold`; runs apart by no more than `bridge`
// quiet frames count as one (a decoded waveform may touch zero).
std::vector<Span> AudibleSpans(const Stereo& output, float threshold = 1e-6f, size_t bridge = 0);

// Sign changes per second of one channel over [begin, end).
double MeasuredFrequency(const std::vector<float>& channel, size_t begin, size_t end,
                         int sample_rate);

// One system initialised with 512 channels on SDL's `driver`; with the disk driver it writes to
// a file of its own, and Finish releases the system and reads back what it wrote.
class OutputRun {
 public:
  explicit OutputRun(const std::string& suffix = "", const char* driver = "disk");
  ~OutputRun();

  System* system() const { return system_; }
  int rate() const { return rate_; }
  bool ok() const { return system_ != nullptr; }

  // A sound file made for the test and loaded as a sound.
  Sound* Load(const std::string& suffix, int format, int sample_rate, int channels,
              const std::vector<float>& samples, Mode mode = kModeDefault);
  ChannelGroup* Group(const char* name);

  // Lets the output run `milliseconds` of its own time: with the disk driver, until that much
  // more is written, however far a busy machine lets the writing fall behind the clock (a
  // minute at the most); with any other driver, for that long on the clock.
  void Wait(int milliseconds) const;

  Stereo Finish();
  // Finish through System::ReleaseAtExit; a second output, opened and released on the same
  // driver, waits for the first to finish closing before the file is read.
  Stereo FinishAtExit();

 private:
  Stereo ReadOutput() const;

  System* system_ = nullptr;
  std::string output_path_;
  const char* driver_;
  int rate_ = 0;
};

}  // namespace moxtrell::audio::test
