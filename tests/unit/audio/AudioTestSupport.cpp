// Helpers for the mixer tests.
#include "AudioTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace moxtrell::audio::test {

// Parameterised names hold slashes, as in
// Decode/Formats.PlayAtTheirPitchAfterResampling/wav_22050_mono; each becomes an underscore so the
// file lands in the test folder itself, not in a subfolder.
std::string TestFile(const std::string& suffix) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') {
      c = '_';
    }
  }
  return std::string(MOXTRELL_AUDIO_TEST_DIR) + "/" + name + suffix;
}

bool WriteSoundFile(const std::string& path, int format, int sample_rate, int channels,
                    const std::vector<float>& samples) {
  SF_INFO info{};
  info.samplerate = sample_rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    // sf_strerror with a null handle reports why the last open failed.
    ADD_FAILURE() << "libsndfile cannot write " << path << ": " << sf_strerror(nullptr);
    return false;
  }
  // A trailing partial frame is dropped: 8 samples over 4 channels make 2 frames, 9 would too.
  const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
  const sf_count_t written = sf_writef_float(file, samples.data(), frames);
  sf_close(file);
  EXPECT_EQ(written, frames) << path;
  return written == frames;
}

std::vector<float> Marker(size_t frames) {
  std::vector<float> samples(frames);
  for (size_t i = 0; i < frames; ++i) {
    // The index steps through 0 to 999 in a scattered order, giving 0.1 to just under 0.5; at i =
    // 1, 7919 % 1000 = 919 gives 0.1 + 0.4 * 0.919 = 0.4676.
    samples[i] = 0.1f + 0.4f * static_cast<float>((i * 7919) % 1000) / 1000.0f;
  }
  return samples;
}

std::vector<float> Sines(size_t frames, int sample_rate, const std::vector<double>& frequencies,
                         float amplitude) {
  const size_t channels = frequencies.size();
  std::vector<float> samples(frames * channels);
  for (size_t i = 0; i < frames; ++i) {
    for (size_t c = 0; c < channels; ++c) {
      const double phase = 2.0 * M_PI * frequencies[c] * static_cast<double>(i) / sample_rate;
      // The quarter-turn offset makes frame 0 amplitude * sin(45 degrees), about 0.707 *
      // amplitude, rather than zero.
      samples[i * channels + c] = amplitude * static_cast<float>(std::sin(phase + M_PI / 4));
    }
  }
  return samples;
}

void SleepMs(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Polls every 2 ms; the deadline is checked only after done fails, so a condition already true
// returns at once.
bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    SleepMs(2);
  }
  return true;
}

std::vector<Span> AudibleSpans(const Stereo& output, float threshold, size_t bridge) {
  std::vector<Span> spans;
  for (size_t i = 0; i < output.frames(); ++i) {
    const bool audible =
        std::fabs(output.left[i]) > threshold || std::fabs(output.right[i]) > threshold;
    if (!audible) {
      continue;
    }
    // end is one past the last audible frame, so with bridge 0 only a touching frame joins; with
    // bridge 16, audible frames 0 to 9 then 21 stay one span, since 21 is not past 10 + 16.
    if (spans.empty() || i > spans.back().end + bridge) {
      spans.push_back(Span{i, i});
    }
    spans.back().end = i + 1;
  }
  return spans;
}

double MeasuredFrequency(const std::vector<float>& channel, size_t begin, size_t end,
                         int sample_rate) {
  int changes = 0;
  // Each full cycle of a sine crosses zero twice: 1000 Hz over 0.1 s gives about 200 changes, and
  // 200 / 2 / 0.1 = 1000.
  for (size_t i = begin + 1; i < end; ++i) {
    if ((channel[i - 1] < 0.0f) != (channel[i] < 0.0f)) {
      ++changes;
    }
  }
  const double seconds = static_cast<double>(end - begin) / sample_rate;
  return changes / 2.0 / seconds;
}

OutputRun::OutputRun(const std::string& suffix, const char* driver)
    : output_path_(TestFile(suffix + ".raw")), driver_(driver) {
  // SDL reads both when its audio starts, which each Init does afresh.
  setenv("SDL_AUDIODRIVER", driver, 1);
  setenv("SDL_DISKAUDIOFILE", output_path_.c_str(), 1);
  System* system = nullptr;
  // On any failure system_ stays null, so ok() is false and the destructor releases nothing.
  if (SystemCreate(&system) != Result::Ok) {
    ADD_FAILURE() << "SystemCreate failed";
    return;
  }
  const Result result = system->Init(512, kInitNormal);
  if (result != Result::Ok) {
    ADD_FAILURE() << "Init failed: " << ResultText(result) << " (" << system->output_error()
                  << ")";
    system->Release();
    return;
  }
  // rate_ is the output's own rate, used by Wait and by the tests to convert sound frames to
  // output frames.
  system->GetSoftwareFormat(&rate_, nullptr);
  system_ = system;
}

OutputRun::~OutputRun() {
  if (system_ != nullptr) {
    system_->Release();
  }
}

Sound* OutputRun::Load(const std::string& suffix, int format, int sample_rate, int channels,
                     const std::vector<float>& samples, Mode mode) {
  const std::string path = TestFile(suffix);
  if (!WriteSoundFile(path, format, sample_rate, channels, samples)) {
    return nullptr;
  }
  Sound* sound = nullptr;
  const Result result = system_->CreateSound(path.c_str(), mode, &sound);
  EXPECT_EQ(result, Result::Ok) << path << ": " << ResultText(result);
  return sound;
}

ChannelGroup* OutputRun::Group(const char* name) {
  ChannelGroup* group = nullptr;
  EXPECT_EQ(system_->CreateChannelGroup(name, &group), Result::Ok);
  return group;
}

void OutputRun::Wait(int milliseconds) const {
  if (std::string(driver_) != "disk") {
    SleepMs(milliseconds);
    return;
  }
  auto written = [this]() {
    struct stat info {};
    return stat(output_path_.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0LL;
  };
  // Two float samples per frame, the interleaved stereo that ReadOutput reads back; at a rate of
  // 48000, 400 ms waits for 19200 frames, 153600 more bytes.
  const long long frame_bytes = 2 * static_cast<long long>(sizeof(float));
  const long long target = written() + static_cast<long long>(milliseconds) * rate_ / 1000 * frame_bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (written() < target && std::chrono::steady_clock::now() < deadline) {
    SleepMs(2);
  }
}

Stereo OutputRun::Finish() {
  // Releasing first ends the output before the file is read; system_ is cleared so the destructor
  // does not release it again.
  if (system_ != nullptr) {
    system_->Release();
    system_ = nullptr;
  }
  return ReadOutput();
}

Stereo OutputRun::FinishAtExit() {
  if (system_ != nullptr) {
    system_->ReleaseAtExit();
    system_ = nullptr;
    // The second run points SDL_DISKAUDIOFILE at its own -next file and is released as it leaves
    // this scope.
    OutputRun next("-next", driver_);
    EXPECT_TRUE(next.ok()) << "the next output opens once the first has closed";
  }
  return ReadOutput();
}

Stereo OutputRun::ReadOutput() const {
  Stereo output;
  std::ifstream in(output_path_, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A trailing partial frame is dropped, and a missing file reads as no bytes, giving zero frames.
  const size_t frames = bytes.size() / (2 * sizeof(float));
  const float* samples = reinterpret_cast<const float*>(bytes.data());
  output.left.resize(frames);
  output.right.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    output.left[i] = samples[2 * i];
    output.right[i] = samples[2 * i + 1];
  }
  return output;
}

}  // namespace moxtrell::audio::test

// libsndfile 1.2.0 leaks its Vorbis state when it gives up on a cut-off Ogg file; the
// sanitizer build should not fail the damaged-file test for it.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }
