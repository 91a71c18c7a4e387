// What channel groups do to the sound that reaches the output, measured in the disk driver's
// file. Same-rate float files pass through the mixer unchanged, so frames compare exactly.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioTestSupport.h"

namespace moxtrell::audio::test {
namespace {

// Every sound in these tests is written as float WAV at run.rate(), the case in which frames can
// be compared with exact equality.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// The output frames from `begin` hold `left` and `right` (mono sounds: right = left).
void ExpectFrames(const Stereo& output, size_t begin, const std::vector<float>& left,
                  const std::vector<float>& right, float tolerance = 0.0f) {
  // An ASSERT inside a void helper returns from the helper only: the failure is recorded and the
  // calling test goes on.
  ASSERT_LE(begin + left.size(), output.frames());
  int mismatches = 0;
  // Reporting stops after five mismatching frames so one bad span cannot flood the log; frames
  // after the fifth mismatch are not checked.
  for (size_t i = 0; i < left.size() && mismatches < 5; ++i) {
    // A frame matches only when both channels are within tolerance; with the default of zero that
    // means the floats must be equal.
    if (std::fabs(output.left[begin + i] - left[i]) > tolerance ||
        std::fabs(output.right[begin + i] - right[i]) > tolerance) {
      // The reported frame is the offset into the expected samples; add begin to find it in the
      // output.
      ADD_FAILURE() << "frame " << i << ": got (" << output.left[begin + i] << ", "
                    << output.right[begin + i] << "), wanted (" << left[i] << ", " << right[i]
                    << ")";
      ++mismatches;
    }
  }
}

// Scales a copy and leaves the input alone. The expected result for two identical plays mixed
// together is Scaled(marker, 2.0f), and for a group at half volume it is Scaled(marker, 0.5f).
std::vector<float> Scaled(const std::vector<float>& samples, float gain) {
  std::vector<float> scaled(samples);
  for (float& s : scaled) {
    s *= gain;
  }
  return scaled;
}

TEST(Playback, SoundIsHeardForItsLengthThenSilence) {
  OutputRun run;
  ASSERT_TRUE(run.ok());
  // The integer division gives run.rate()/10 frames, for example 4800 at 48000 Hz, which is a
  // tenth of a second.
  const std::vector<float> marker = Marker(run.rate() / 10);
  Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, marker);
  ChannelGroup* group = run.Group("effects");
  ASSERT_NE(sound, nullptr);
  Channel channel;
  ASSERT_EQ(run.system()->PlaySound(sound, group, false, &channel), Result::Ok);
  bool playing = false;
  EXPECT_EQ(channel.IsPlaying(&playing), Result::Ok);
  // This is checked straight after PlaySound returns, before any wait.
  EXPECT_TRUE(playing);
  // The wait has to outlast the tenth-of-a-second marker so that the play has ended before the
  // checks below.
  run.Wait(300);
  EXPECT_EQ(channel.IsPlaying(&playing), Result::Ok);
  EXPECT_FALSE(playing);
  int channels = -1;
  EXPECT_EQ(run.system()->GetChannelsPlaying(&channels), Result::Ok);
  // The only play has ended, so no channel is left playing anywhere in the system.
  EXPECT_EQ(channels, 0);

  const Stereo output = run.Finish();
  const std::vector<Span> spans = AudibleSpans(output);
  // One audible stretch only: a gap inside the sound, or a repeat, would split it or add another
  // span.
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].length(), marker.size());
  EXPECT_LT(spans[0].end, output.frames()) << "the silence after the sound";
  // The mono marker must reach both output channels unchanged.
  ExpectFrames(output, spans[0].begin, marker, marker);
}

TEST(Playback, LoopingSoundKeepsPlayingPastItsLength) {
  OutputRun run;
  ASSERT_TRUE(run.ok());
  // A twentieth of a second, so the wait below covers several repeats of the loop.
  const std::vector<float> marker = Marker(run.rate() / 20);
  Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, marker, kModeLoopNormal);
  ChannelGroup* music = run.Group("music");
  ChannelGroup* muted = run.Group("muted");
  ASSERT_NE(sound, nullptr);
  // At volume zero the second play adds nothing to the output, so the only span comes from the
  // looping play.
  ASSERT_EQ(muted->SetVolume(0.0f), Result::Ok);
  Channel looping;
  ASSERT_EQ(run.system()->PlaySound(sound, music, false, &looping), Result::Ok);
  // The loop belongs to the play: changing the sound's mode afterwards changes only later plays.
  ASSERT_EQ(sound->SetMode(kModeLoopOff), Result::Ok);
  Channel once;
  // This play starts after the mode was switched off, so it plays once.
  ASSERT_EQ(run.system()->PlaySound(sound, muted, false, &once), Result::Ok);
  run.Wait(300);
  bool playing = false;
  EXPECT_EQ(looping.IsPlaying(&playing), Result::Ok);
  EXPECT_TRUE(playing);
  EXPECT_EQ(once.IsPlaying(&playing), Result::Ok);
  // The one-shot play has ended while the looping play goes on, so looping is fixed at the moment
  // a play starts.
  EXPECT_FALSE(playing);

  const Stereo output = run.Finish();
  const std::vector<Span> spans = AudibleSpans(output);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].end, output.frames()) << "still playing when the output closed";
  // At least four whole passes of the marker, which proves the loop wrapped more than once.
  EXPECT_GE(spans[0].length(), 4 * marker.size());
  std::vector<float> repeated;
  // Builds the expected signal by repeating the marker until it is long enough, then cuts it to
  // the span. For example, a 2400-frame marker and a 15000-frame span give seven copies (16800
  // frames) trimmed to 15000, because the output closed part way through a pass.
  while (repeated.size() < spans[0].length()) {
    repeated.insert(repeated.end(), marker.begin(), marker.end());
  }
  repeated.resize(spans[0].length());
  // The loop must restart on the very next frame, with no gap or overlap.
  ExpectFrames(output, spans[0].begin, repeated, repeated);
}

TEST(Playback, PausedGroupIsSilentAndResumesWhereItWas) {
  OutputRun run;
  ASSERT_TRUE(run.ok());
  // A second long, so that the pause lands inside the sound however long a busy machine stalls
  // this thread between the play and the pause.
  const std::vector<float> marker = Marker(run.rate());
  Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, marker);
  ChannelGroup* group = run.Group("voices");
  ASSERT_NE(sound, nullptr);
  Channel channel;
  ASSERT_EQ(run.system()->PlaySound(sound, group, false, &channel), Result::Ok);
  // Lets part of the sound play before the pause, so the first span is not empty.
  run.Wait(60);
  ASSERT_EQ(group->SetPaused(true), Result::Ok);
  bool paused = false;
  EXPECT_EQ(group->GetPaused(&paused), Result::Ok);
  EXPECT_TRUE(paused);
  uint32_t held = 0;
  // The position is read after the pause takes effect, so it is the point where playback must
  // resume.
  EXPECT_EQ(channel.GetPosition(&held, TimeUnit::PcmFrames), Result::Ok);
  run.Wait(150);
  uint32_t later = 0;
  EXPECT_EQ(channel.GetPosition(&later, TimeUnit::PcmFrames), Result::Ok);
  EXPECT_EQ(later, held) << "a paused channel does not advance";
  ASSERT_EQ(group->SetPaused(false), Result::Ok);
  // Polls until the resumed play ends on its own.
  EXPECT_TRUE(WaitUntil([&] {
    bool playing = true;
    return channel.IsPlaying(&playing) == Result::Ok && !playing;
  })) << "the resumed sound plays to its end";
  // Leaves silent frames after the end before the output is closed.
  run.Wait(60);

  const Stereo output = run.Finish();
  const std::vector<Span> spans = AudibleSpans(output);
  ASSERT_EQ(spans.size(), 2u) << "heard, silent while paused, heard again";
  // The pause lasted through the 150 wait, so the gap is at least rate/20 frames, for example 2400
  // at 48000 Hz.
  EXPECT_GE(spans[1].begin - spans[0].end, static_cast<size_t>(run.rate() / 20));
  EXPECT_EQ(spans[0].length() + spans[1].length(), marker.size()) << "nothing lost or repeated";
  // The marker is split at the length of the first span; the second span must continue from
  // exactly that sample.
  const std::vector<float> before(marker.begin(), marker.begin() + spans[0].length());
  const std::vector<float> after(marker.begin() + spans[0].length(), marker.end());
  ExpectFrames(output, spans[0].begin, before, before);
  ExpectFrames(output, spans[1].begin, after, after);
}

TEST(Playback, SoundStartedIntoPausedGroupWaitsForResume) {
  OutputRun run;
  ASSERT_TRUE(run.ok());
  const std::vector<float> marker = Marker(run.rate() / 10);
  Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, marker);
  ChannelGroup* group = run.Group("voices");
  ASSERT_NE(sound, nullptr);
  // The group is paused before the play exists, so the play is born into a paused group.
  ASSERT_EQ(group->SetPaused(true), Result::Ok);
  Channel channel;
  ASSERT_EQ(run.system()->PlaySound(sound, group, false, &channel), Result::Ok);
  run.Wait(150);
  bool playing = false;
  // The position starts at 1 so that a call that wrote nothing would fail the check for zero.
  uint32_t position = 1;
  EXPECT_EQ(channel.IsPlaying(&playing), Result::Ok);
  // A play held by its group's pause still counts as playing.
  EXPECT_TRUE(playing);
  EXPECT_EQ(channel.GetPosition(&position, TimeUnit::PcmFrames), Result::Ok);
  EXPECT_EQ(position, 0u);
  ASSERT_EQ(group->SetPaused(false), Result::Ok);
  run.Wait(250);

  const Stereo output = run.Finish();
  const std::vector<Span> spans = AudibleSpans(output);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_GE(spans[0].begin, static_cast<size_t>(run.rate() / 20)) << "silent until resumed";
  EXPECT_EQ(spans[0].length(), marker.size());
  ExpectFrames(output, spans[0].begin, marker, marker);
}

TEST(Playback, StoppedGroupIsSilentAndCanPlayAgain) {
  OutputRun run;
  ASSERT_TRUE(run.ok());
  const std::vector<float> marker = Marker(run.rate() / 20);
  Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, marker, kModeLoopNormal);
  ChannelGroup* group = run.Group("ambience");
  ASSERT_NE(sound, nullptr);
  ChannelGroup* master = nullptr;
  ASSERT_EQ(run.system()->GetMasterChannelGroup(&master), Result::Ok);
  // Holding the master group makes both plays start on the same frame, which the doubled
  // comparison below relies on.
  ASSERT_EQ(master->SetPaused(true), Result::Ok);
  Channel first;
  ASSERT_EQ(run.system()->PlaySound(sound, group, false, &first), Result::Ok);
  // A play with no handle is still counted by its group.
  ASSERT_EQ(run.system()->PlaySound(sound, group, false, nullptr), Result::Ok);
  ASSERT_EQ(master->SetPaused(false), Result::Ok);
  run.Wait(100);
  int channels = -1;
  EXPECT_EQ(group->GetNumChannels(&channels), Result::Ok);
  EXPECT_EQ(channels, 2);
  // Stop ends every channel of the group at once.
  ASSERT_EQ(group->Stop(), Result::Ok);
  EXPECT_EQ(group->GetNumChannels(&channels), Result::Ok);
  EXPECT_EQ(channels, 0);
  bool playing = true;
  EXPECT_EQ(first.IsPlaying(&playing), Result::Ok);
  EXPECT_FALSE(playing);
  // After a stop the handle refuses control with InvalidHandle, although IsPlaying still answers
  // Ok with false.
  EXPECT_EQ(first.SetPaused(true), Result::InvalidHandle);
  run.Wait(100);
  // Looping is switched off so the new play ends after one marker and forms a second span of
  // exactly the marker's length.
  ASSERT_EQ(sound->SetMode(kModeLoopOff), Result::Ok);
  ASSERT_EQ(run.system()->PlaySound(sound, group, false, nullptr), Result::Ok);
  run.Wait(200);

  const Stereo output = run.Finish();
  const std::vector<Span> spans = AudibleSpans(output);
  ASSERT_EQ(spans.size(), 2u) << "the loops, silence after the stop, the new play";
  // The 100 wait after the stop leaves at least rate/20 silent frames between the loops and the
  // new play.
  EXPECT_GE(spans[1].begin - spans[0].end, static_cast<size_t>(run.rate() / 20));
  // Both loops started on the same frame, so each frame holds the marker twice.
  const std::vector<float> doubled = Scaled(marker, 2.0f);
  // Only the left channel is compared. The index wraps modulo the marker length so that each
  // repeat of the loop lines up. ASSERT stops at the first mismatch and reports its index.
  for (size_t i = 0; i < spans[0].length(); ++i) {
    ASSERT_EQ(output.left[spans[0].begin + i], doubled[i % doubled.size()]) << i;
  }
  EXPECT_EQ(spans[1].length(), marker.size());
  ExpectFrames(output, spans[1].begin, marker, marker);
}

TEST(Playback, GroupVolumeScalesTheAmplitude) {
  OutputRun run;
  ASSERT_TRUE(run.ok());
  const std::vector<float> marker = Marker(run.rate() / 20);
  Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, marker);
  ChannelGroup* full = run.Group("full");
  ChannelGroup* half = run.Group("half");
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(half->SetVolume(0.5f), Result::Ok);
  // A NaN volume is refused, and the check below shows it leaves the volume at 0.5.
  EXPECT_EQ(half->SetVolume(std::nanf("")), Result::InvalidParam);
  float volume = 0.0f;
  EXPECT_EQ(half->GetVolume(&volume), Result::Ok);
  EXPECT_EQ(volume, 0.5f) << "a refused volume leaves the old one";
  // The two plays are separated by a wait, so each forms its own span.
  ASSERT_EQ(run.system()->PlaySound(sound, full, false, nullptr), Result::Ok);
  run.Wait(150);
  ASSERT_EQ(run.system()->PlaySound(sound, half, false, nullptr), Result::Ok);
  run.Wait(150);

  const Stereo output = run.Finish();
  const std::vector<Span> spans = AudibleSpans(output);
  ASSERT_EQ(spans.size(), 2u);
  // A group whose volume was never set passes the marker through unchanged.
  ExpectFrames(output, spans[0].begin, marker, marker);
  const std::vector<float> halved = Scaled(marker, 0.5f);
  EXPECT_EQ(spans[1].length(), marker.size());
  // Multiplying by 0.5 is exact in float, so the halved samples compare with no tolerance.
  ExpectFrames(output, spans[1].begin, halved, halved);
}

TEST(Playback, TwoGroupsMix) {
  OutputRun run;
  ASSERT_TRUE(run.ok());
  const std::vector<float> marker = Marker(run.rate() / 10);
  // A stereo sound half as long: +0.1 on the left, -0.1 on the right.
  const size_t short_frames = marker.size() / 2;
  // The samples are interleaved left, right, so frame i is at 2i and 2i+1.
  std::vector<float> sides(2 * short_frames);
  for (size_t i = 0; i < short_frames; ++i) {
    sides[2 * i] = 0.1f;
    sides[2 * i + 1] = -0.1f;
  }
  // Different suffixes keep the mono and stereo sounds apart.
  Sound* mono = run.Load("_mono.wav", kFloatWav, run.rate(), 1, marker);
  Sound* stereo = run.Load("_stereo.wav", kFloatWav, run.rate(), 2, sides);
  ChannelGroup* music = run.Group("music");
  ChannelGroup* effects = run.Group("effects");
  ASSERT_NE(mono, nullptr);
  ASSERT_NE(stereo, nullptr);
  // At half volume the stereo sound adds +0.05 on the left and -0.05 on the right.
  ASSERT_EQ(effects->SetVolume(0.5f), Result::Ok);
  // Holding the master group lets both plays start on the same frame.
  ChannelGroup* master = nullptr;
  ASSERT_EQ(run.system()->GetMasterChannelGroup(&master), Result::Ok);
  ASSERT_EQ(master->SetPaused(true), Result::Ok);
  ASSERT_EQ(run.system()->PlaySound(mono, music, false, nullptr), Result::Ok);
  ASSERT_EQ(run.system()->PlaySound(stereo, effects, false, nullptr), Result::Ok);
  ASSERT_EQ(master->SetPaused(false), Result::Ok);
  run.Wait(250);

  const Stereo output = run.Finish();
  const std::vector<Span> spans = AudibleSpans(output);
  ASSERT_EQ(spans.size(), 1u);
  // The stereo sound is half as long and starts on the same frame, so it lies inside the mono
  // span, which sets the length.
  EXPECT_EQ(spans[0].length(), marker.size());
  std::vector<float> left(marker);
  std::vector<float> right(marker);
  // Only the first short_frames frames carry both sounds. A small tolerance is used because adding
  // 0.05 to a marker sample can round differently from the mixer's own sum.
  for (size_t i = 0; i < short_frames; ++i) {
    left[i] += 0.05f;
    right[i] -= 0.05f;
  }
  ExpectFrames(output, spans[0].begin, left, right, 1e-6f);
}

TEST(Playback, ReleasingAPlayingSoundStopsItsChannels) {
  OutputRun run;
  ASSERT_TRUE(run.ok());
  const std::vector<float> marker = Marker(run.rate() / 20);
  Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, marker, kModeLoopNormal);
  ChannelGroup* group = run.Group("music");
  ASSERT_NE(sound, nullptr);
  Channel channel;
  ASSERT_EQ(run.system()->PlaySound(sound, group, false, &channel), Result::Ok);
  run.Wait(100);
  // The sound is released while its looping play is still running.
  ASSERT_EQ(sound->Release(), Result::Ok);
  bool playing = true;
  EXPECT_EQ(channel.IsPlaying(&playing), Result::Ok);
  EXPECT_FALSE(playing);
  int channels = -1;
  EXPECT_EQ(run.system()->GetChannelsPlaying(&channels), Result::Ok);
  EXPECT_EQ(channels, 0);
  run.Wait(100);
  // A sound and a group left at release are freed with the system.
  run.Load("_kept.wav", kFloatWav, run.rate(), 1, marker);

  const Stereo output = run.Finish();
  const std::vector<Span> spans = AudibleSpans(output);
  ASSERT_EQ(spans.size(), 1u);
  // For example, at 48000 Hz the span must end at least 2400 frames before the output does; the
  // 100 wait after the release provides those frames.
  EXPECT_LT(spans[0].end + run.rate() / 20, output.frames()) << "silent after the release";
}

}  // namespace
}  // namespace moxtrell::audio::test
