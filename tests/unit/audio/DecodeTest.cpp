// Sound files of every kind libsndfile reads: decoded, resampled to the output rate and heard
// at the right pitch; files that are damaged or cut short are refused with a code.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AudioTestSupport.h"

namespace moxtrell::audio::test {
namespace {

// lossy widens the length, span and peak tolerances and skips the waveform comparison.
struct FormatCase {
  const char* name;
  const char* extension;
  int format;
  int sample_rate;
  std::vector<double> frequencies;   // one per channel
  bool lossy;
};

// Names the case by its name field in failure messages.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class Formats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formats, PlayAtTheirPitchAfterResampling) {
  const FormatCase& c = GetParam();
  OutputRun run;
  ASSERT_TRUE(run.ok());
  const int channels = static_cast<int>(c.frequencies.size());
  // A quarter second of sound: 22050 gives 5512 frames.
  const size_t frames = static_cast<size_t>(c.sample_rate / 4);
  constexpr float kAmplitude = 0.5f;
  Sound* sound = run.Load(c.extension, c.format, c.sample_rate, channels,
                          Sines(frames, c.sample_rate, c.frequencies, kAmplitude));
  ASSERT_NE(sound, nullptr);
  int rate = 0;
  int decoded_channels = 0;
  ASSERT_EQ(sound->GetFormat(&rate, &decoded_channels), Result::Ok);
  EXPECT_EQ(rate, c.sample_rate);
  EXPECT_EQ(decoded_channels, channels);
  uint32_t length = 0;
  ASSERT_EQ(sound->GetLength(&length, TimeUnit::PcmFrames), Result::Ok);
  // Lossy codecs may pad or trim the frame count, so only a 10% margin is required; the other
  // formats must keep every frame.
  if (c.lossy) {
    EXPECT_NEAR(static_cast<double>(length), static_cast<double>(frames), frames * 0.1);
  } else {
    EXPECT_EQ(length, frames);
  }
  ASSERT_EQ(run.system()->PlaySound(sound, run.Group("test"), false, nullptr), Result::Ok);
  // Longer than the quarter-second sound, so the whole play is written before Finish.
  run.Wait(400);

  const Stereo output = run.Finish();
  // The sine's zero crossings can dip under the threshold for a few frames; a bridge of 16 keeps
  // the whole play as one span.
  const std::vector<Span> spans = AudibleSpans(output, 1e-4f, 16);
  ASSERT_EQ(spans.size(), 1u);
  const Span heard = spans[0];
  // Sound frames scaled to output frames: 5512 frames at 22050 on a 48000 output would become
  // about 11999.
  const double expected = static_cast<double>(length) * run.rate() / c.sample_rate;
  EXPECT_NEAR(static_cast<double>(heard.length()), expected, c.lossy ? expected * 0.1 : 3.0);

  // Away from the edges, where codecs and the interpolation settle.
  const size_t begin = heard.begin + heard.length() / 10;
  // A tenth of the span trimmed from each end.
  const size_t end = heard.end - heard.length() / 10;
  const std::vector<float>* sides[2] = {&output.left, &output.right};
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side == 0 ? "left" : "right");
    // A mono sound is checked on both sides at its one frequency; a stereo one uses its own
    // frequency per side.
    const double frequency = c.frequencies[std::min(side, channels - 1)];
    EXPECT_NEAR(MeasuredFrequency(*sides[side], begin, end, run.rate()), frequency,
                frequency * 0.01);
    float peak = 0.0f;
    float worst = 0.0f;
    for (size_t i = begin; i < end; ++i) {
      const float sample = (*sides[side])[i];
      peak = std::max(peak, std::fabs(sample));
      // Output frame k of the play is the sound at time k / output rate.
      const double t = static_cast<double>(i - heard.begin) / run.rate();
      const float ideal = kAmplitude * static_cast<float>(std::sin(2 * M_PI * frequency * t +
                                                                   M_PI / 4));
      worst = std::max(worst, std::fabs(sample - ideal));
    }
    // The test expects each side at full amplitude, so a mono sound sent to both sides is not
    // expected to be lowered.
    EXPECT_NEAR(peak, kAmplitude, c.lossy ? 0.1f : 0.01f);
    if (!c.lossy) {
      // Cubic interpolation stays within 0.0003 here; linear would stray 0.005.
      EXPECT_LT(worst, 0.002f) << "the resampled wave strays from the sine";
    }
  }
}

// The lambda takes each case's name as the test's suffix, which TestFile turns into part of the
// file name.
INSTANTIATE_TEST_SUITE_P(
    Decode, Formats,
    ::testing::Values(
        FormatCase{"wav_22050_mono", ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, {1000},
                   false},
        FormatCase{"aiff_96000_mono", ".aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 96000, {1000},
                   false},
        FormatCase{"flac_44100_stereo", ".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100,
                   {1000, 1500}, false},
        FormatCase{"vorbis_44100_stereo", ".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100,
                   {1000, 1500}, true},
        FormatCase{"opus_48000_mono", ".opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, {1000},
                   true},
        FormatCase{"mp3_44100_mono", ".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100,
                   {1000}, true}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A good file of the format, cut to `fraction` of its bytes, as if still being written.
std::string CutFile(const char* extension, int format, int sample_rate, double fraction) {
  const std::string whole = TestFile(std::string("_whole") + extension);
  // WriteSoundFile's result is not checked here; a refusal has already added a test failure.
  WriteSoundFile(whole, format, sample_rate, 1, Sines(sample_rate / 2, sample_rate, {440}, 0.5f));
  const std::string bytes = ReadBytes(whole);
  const std::string cut = TestFile(std::string("_cut") + extension);
  // The cut keeps the first fraction of the bytes, rounded down.
  WriteBytes(cut, bytes.substr(0, static_cast<size_t>(bytes.size() * fraction)));
  return cut;
}

TEST(Sound, DamagedFilesAreRefusedWithACode) {
  // The dummy driver writes no file; only decoding is under test here.
  OutputRun run("", "dummy");
  ASSERT_TRUE(run.ok());
  std::string garbage;
  // The same 4096 bytes on every run.
  for (int i = 0; i < 4096; ++i) {
    garbage.push_back(static_cast<char>((i * 2654435761u) >> 13));
  }
  const std::string garbage_path = TestFile("_garbage.wav");
  WriteBytes(garbage_path, garbage);
  const std::string empty_path = TestFile("_empty.wav");
  WriteBytes(empty_path, "");
  // A RIFF header that promises far more than follows it.
  const std::string riff_path = TestFile("_riff.wav");
  WriteBytes(riff_path, std::string("RIFF\xff\xff\x00\x00WAVEjunk", 16));

  struct BadFile {
    const char* what;
    std::string path;
    Result expected;
  };
  // A missing path and a directory both count as not found; empty and unrecognised bytes as a
  // format error; a recognised file that ends early as a bad file. The WAV header case keeps 44 of
  // 44144 bytes, which is 22050 16-bit mono frames of 2 bytes (44100) plus 44.
  const BadFile cases[] = {
      {"missing", TestFile("_missing.wav"), Result::FileNotFound},
      {"a directory", MOXTRELL_AUDIO_TEST_DIR, Result::FileNotFound},
      {"empty", empty_path, Result::Format},
      {"garbage", garbage_path, Result::Format},
      {"RIFF header only", riff_path, Result::FileBad},
      {"half a WAV", CutFile(".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 0.5),
       Result::FileBad},
      {"a WAV header", CutFile(".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 44.0 / 44144),
       Result::FileBad},
      {"half an AIFF", CutFile(".aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 0.5),
       Result::FileBad},
      {"half a FLAC", CutFile(".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 0.5),
       Result::FileBad},
      {"half an Ogg Vorbis", CutFile(".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 0.5),
       Result::FileBad},
      {"half an Opus", CutFile(".opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 0.5),
       Result::FileBad},
      {"half an MP3", CutFile(".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 0.5),
       Result::FileBad},
  };
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.what);
    // Preset to a non-null value so the check below shows CreateSound sets the pointer to null on
    // failure rather than leaving it as it was.
    Sound* sound = reinterpret_cast<Sound*>(1);
    EXPECT_EQ(run.system()->CreateSound(bad.path.c_str(), kModeDefault, &sound), bad.expected);
    EXPECT_EQ(sound, nullptr);
  }
  // The system carries on as before.
  Sound* good = run.Load(".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, Marker(4410));
  // A good file still loads and plays after all the refusals, on a null group and with the channel
  // handed back.
  ASSERT_NE(good, nullptr);
  Channel channel;
  EXPECT_EQ(run.system()->PlaySound(good, nullptr, false, &channel), Result::Ok);
  bool playing = false;
  EXPECT_EQ(channel.IsPlaying(&playing), Result::Ok);
  EXPECT_TRUE(playing);
}

TEST(Sound, ManyChannelsFoldToStereoAndNonFiniteSamplesAreSilent) {
  OutputRun run("", "dummy");
  ASSERT_TRUE(run.ok());
  const float nan = std::nanf("");
  const float inf = INFINITY;
  // Four channels: left, right and two spread over both at half.
  Sound* four = run.Load("_four.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 4,
                         {0.4f, -0.4f, 0.2f, 0.1f, nan, 0.2f, 0.0f, 0.0f});
  // Stereo samples: NaN, then minus and plus infinity, then a finite pair.
  Sound* stereo = run.Load("_stereo.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2,
                           {nan, 0.25f, -inf, inf, 0.5f, -0.5f});
  ASSERT_NE(four, nullptr);
  ASSERT_NE(stereo, nullptr);
  // The four-channel file is folded to two channels, keeping its frame count.
  ASSERT_EQ(four->channels(), 2);
  ASSERT_EQ(four->frames(), 2);
  // Frame 0 is 0.4, -0.4, 0.2, 0.1: channels 2 and 3 add half of themselves (0.1 and 0.05) to each
  // side, and the sum is halved, giving 0.275 left and -0.125 right.
  EXPECT_FLOAT_EQ(four->sample(0, 0), (0.4f + 0.1f + 0.05f) / 2);
  EXPECT_FLOAT_EQ(four->sample(0, 1), (-0.4f + 0.1f + 0.05f) / 2);
  // Frame 1 is NaN, 0.2, 0, 0: the NaN left becomes 0 and the right is 0.2 halved, 0.1.
  EXPECT_FLOAT_EQ(four->sample(1, 0), 0.0f) << "a NaN channel counts as silence";
  EXPECT_FLOAT_EQ(four->sample(1, 1), 0.1f);
  // Stereo is not halved: each non-finite sample becomes 0, and finite ones come through exactly,
  // as EXPECT_EQ requires.
  const float wanted[] = {0.0f, 0.25f, 0.0f, 0.0f, 0.5f, -0.5f};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(stereo->sample(i / 2, i % 2), wanted[i]) << i;
  }
}

}  // namespace
}  // namespace moxtrell::audio::test
