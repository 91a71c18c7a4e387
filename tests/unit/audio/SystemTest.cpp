// The system's life, its refusals, the channel limit and channel handles.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "AudioTestSupport.h"

namespace moxtrell::audio::test {
namespace {

// As in the playback tests: float WAV, so samples are written and read back without conversion.
constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

// Parameterised by driver name, so each test body runs once for each driver string.
class Drivers : public ::testing::TestWithParam<const char*> {};

// Machines without a sound card run on these two.
TEST_P(Drivers, SystemStartsPlaysAndRestarts) {
  // The first argument is left empty; the second chooses the driver under test.
  OutputRun run("", GetParam());
  ASSERT_TRUE(run.ok());
  System* system = run.system();
  uint32_t version = 0;
  EXPECT_EQ(system->GetVersion(&version), Result::Ok);
  EXPECT_EQ(version, kVersion);
  EXPECT_EQ(version, 65536u) << "1.0.0 packed";
  int rate = 0;
  int channels = 0;
  EXPECT_EQ(system->GetSoftwareFormat(&rate, &channels), Result::Ok);
  EXPECT_GT(rate, 0);
  // The software format is stereo on both drivers.
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(system->Update(), Result::Ok);

  // One second of looping marker at the reported rate keeps the play alive for the whole polling
  // below.
  Sound* sound = run.Load(".wav", kFloatWav, rate, 1, Marker(rate), kModeLoopNormal);
  ChannelGroup* group = run.Group("music");
  ASSERT_NE(sound, nullptr);
  Channel channel;
  ASSERT_EQ(system->PlaySound(sound, group, false, &channel), Result::Ok);
  uint32_t position = 0;
  // The position rises above zero only once the driver has pulled frames through the mixer, which
  // the dummy driver does too.
  EXPECT_TRUE(WaitUntil([&] {
    return channel.GetPosition(&position, TimeUnit::Milliseconds) == Result::Ok && position > 0;
  })) << "the output pulls samples";
  EXPECT_EQ(system->Update(), Result::Ok);

  // Closing stops the plays; sounds and groups wait for the next Init.
  EXPECT_EQ(system->Close(), Result::Ok);
  // Closing twice is refused: the second Close reports Uninitialized instead of Ok.
  EXPECT_EQ(system->Close(), Result::Uninitialized);
  EXPECT_EQ(system->Update(), Result::Uninitialized);
  // PlaySound is refused while the system is closed, even though the sound and the group still
  // exist.
  EXPECT_EQ(system->PlaySound(sound, group, false, nullptr), Result::Uninitialized);
  ASSERT_EQ(system->Init(512, kInitNormal), Result::Ok);
  // The same sound and group work again after the second Init.
  EXPECT_EQ(system->PlaySound(sound, group, false, &channel), Result::Ok);
  bool playing = false;
  EXPECT_EQ(channel.IsPlaying(&playing), Result::Ok);
  EXPECT_TRUE(playing);
}

// The generator names each instance after its driver, so the two runs appear as /disk and /dummy.
INSTANTIATE_TEST_SUITE_P(System, Drivers, ::testing::Values("disk", "dummy"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

TEST(System, RefusesMisuseWithCodes) {
  System* system = nullptr;
  // A null out-pointer is refused before any system is made.
  EXPECT_EQ(SystemCreate(nullptr), Result::InvalidParam);
  ASSERT_EQ(SystemCreate(&system), Result::Ok);
  Sound* sound = nullptr;
  ChannelGroup* group = nullptr;
  const std::string path = TestFile(".wav");
  // 441 frames at 44100 Hz is the 10 ms that the length check below expects.
  ASSERT_TRUE(WriteSoundFile(path, kFloatWav, 44100, 1, Marker(441)));

  // Before Init.
  EXPECT_EQ(system->CreateSound(path.c_str(), kModeDefault, &sound), Result::Uninitialized);
  EXPECT_EQ(system->CreateChannelGroup("a", &group), Result::Uninitialized);
  EXPECT_EQ(system->GetMasterChannelGroup(&group), Result::Uninitialized);
  EXPECT_EQ(system->Update(), Result::Uninitialized);
  EXPECT_EQ(system->Close(), Result::Uninitialized);
  int count = 0;
  EXPECT_EQ(system->GetChannelsPlaying(&count), Result::Uninitialized);
  uint32_t version = 0;
  EXPECT_EQ(system->GetVersion(&version), Result::Ok) << "the version needs no output";

  // Selects SDL's dummy driver for the Init calls below; the last argument overwrites any value
  // already set.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Zero channels and more than kMaxChannels are both refused.
  EXPECT_EQ(system->Init(0, kInitNormal), Result::InvalidParam);
  EXPECT_EQ(system->Init(kMaxChannels + 1, kInitNormal), Result::InvalidParam);
  EXPECT_EQ(system->Init(512, 1), Result::InvalidParam);
  ASSERT_EQ(system->Init(512, kInitNormal), Result::Ok);
  // A second Init on a running system reports Initialized and changes nothing.
  EXPECT_EQ(system->Init(512, kInitNormal), Result::Initialized);

  EXPECT_EQ(system->CreateSound(nullptr, kModeDefault, &sound), Result::InvalidParam);
  // Asking for both loop modes at once is contradictory, so it is refused.
  EXPECT_EQ(system->CreateSound(path.c_str(), kModeLoopOff | kModeLoopNormal, &sound),
            Result::InvalidParam);
  EXPECT_EQ(system->CreateSound(path.c_str(), 8, &sound), Result::InvalidParam);
  EXPECT_EQ(system->CreateSound(path.c_str(), kModeDefault, nullptr), Result::InvalidParam);
  ASSERT_EQ(system->CreateSound(path.c_str(), kModeDefault, &sound), Result::Ok);
  EXPECT_EQ(sound->SetMode(kModeLoopOff | kModeLoopNormal), Result::InvalidParam);
  // The mode starts at 99 so that a GetMode that wrote nothing would fail the check.
  Mode mode = 99;
  EXPECT_EQ(sound->GetMode(&mode), Result::Ok);
  EXPECT_EQ(mode, kModeDefault);
  uint32_t length = 0;
  EXPECT_EQ(sound->GetLength(&length, TimeUnit::Milliseconds), Result::Ok);
  EXPECT_EQ(length, 10u);

  // A null name is accepted and gives an empty name.
  ASSERT_EQ(system->CreateChannelGroup(nullptr, &group), Result::Ok);
  EXPECT_EQ(group->name(), "");
  ChannelGroup* master = nullptr;
  ASSERT_EQ(system->GetMasterChannelGroup(&master), Result::Ok);
  ChannelGroup* parent = nullptr;
  EXPECT_EQ(group->GetParent(&parent), Result::Ok);
  // New groups are attached under the master group.
  EXPECT_EQ(parent, master);
  // Every non-finite volume is refused.
  for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
    EXPECT_EQ(group->SetVolume(bad), Result::InvalidParam) << bad;
  }
  EXPECT_EQ(system->PlaySound(nullptr, group, false, nullptr), Result::InvalidParam);

  // Objects of one system are refused by another. The disk and dummy drivers have one device
  // only, so the first system closes its output before the second opens one.
  EXPECT_EQ(system->Close(), Result::Ok);
  System* other = nullptr;
  ASSERT_EQ(SystemCreate(&other), Result::Ok);
  // On failure, the output's error text is printed for diagnosis.
  ASSERT_EQ(other->Init(8, kInitNormal), Result::Ok) << other->output_error();
  ChannelGroup* foreign = nullptr;
  ASSERT_EQ(other->CreateChannelGroup("foreign", &foreign), Result::Ok);
  // The sound belongs to the first system; the null group is accepted elsewhere, so the refusal
  // comes from the sound.
  EXPECT_EQ(other->PlaySound(sound, nullptr, false, nullptr), Result::InvalidParam);
  // The expected code is InvalidParam, not Uninitialized, even though this system was closed
  // above.
  EXPECT_EQ(system->PlaySound(sound, foreign, false, nullptr), Result::InvalidParam);
  EXPECT_EQ(other->Release(), Result::Ok);

  EXPECT_EQ(sound->Release(), Result::Ok);
  EXPECT_EQ(system->Release(), Result::Ok);
}

// The engine's last release leaves SDL's closing of the device to a thread of its own: what was
// mixed before it stays in the output, and outputs opened afterwards still work. Under the
// address sanitizer this also shows that no callback runs on the freed system.
TEST(System, ReleasedAtExitTheOutputKeepsWhatWasMixedAndLaterOutputsStillOpen) {
  // Three rounds, so every round after the first opens an output after an earlier one was released
  // at exit.
  for (int round = 0; round < 3; ++round) {
    // The round number keeps each round's name apart.
    OutputRun run("-" + std::to_string(round));
    ASSERT_TRUE(run.ok());
    const std::vector<float> marker = Marker(run.rate() / 20);
    Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, marker);
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(run.system()->PlaySound(sound, nullptr, false, nullptr), Result::Ok);
    run.Wait(200);

    // The output is taken after the engine's last release instead of a normal close.
    const Stereo output = run.FinishAtExit();
    const std::vector<Span> spans = AudibleSpans(output);
    ASSERT_EQ(spans.size(), 1u) << "round " << round;
    EXPECT_EQ(spans[0].length(), marker.size()) << "round " << round;
  }
}

TEST(System, ResultCodesHaveTheirOwnTexts) {
  std::set<std::string> texts;
  // Walks every code from zero up to Memory; equal counts below mean no two codes share a text.
  for (int code = 0; code <= static_cast<int>(Result::Memory); ++code) {
    texts.insert(ResultText(static_cast<Result>(code)));
  }
  EXPECT_EQ(texts.size(), static_cast<size_t>(Result::Memory) + 1);
  // A code outside the enum gets the fallback text.
  EXPECT_STREQ(ResultText(static_cast<Result>(1000)), "Unknown error");
}

TEST(System, PlaysBeyondTheChannelLimitTakeTheOldestChannel) {
  OutputRun run("", "dummy");
  ASSERT_TRUE(run.ok());
  Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, Marker(run.rate()), kModeLoopNormal);
  ASSERT_NE(sound, nullptr);
  // 513 plays, one more than the 512 the count below expects.
  std::vector<Channel> channels(513);
  for (Channel& channel : channels) {
    ASSERT_EQ(run.system()->PlaySound(sound, nullptr, false, &channel), Result::Ok);
  }
  int playing_count = 0;
  EXPECT_EQ(run.system()->GetChannelsPlaying(&playing_count), Result::Ok);
  EXPECT_EQ(playing_count, 512);
  bool playing = true;
  EXPECT_EQ(channels[0].IsPlaying(&playing), Result::Ok);
  EXPECT_FALSE(playing) << "the oldest play gave way";
  // The second play and the last one are both still running; only the first gave way.
  for (size_t i : {size_t{1}, size_t{512}}) {
    EXPECT_EQ(channels[i].IsPlaying(&playing), Result::Ok);
    EXPECT_TRUE(playing) << i;
  }
}

TEST(System, ChannelHandleControlsItsOwnPlay) {
  OutputRun run("", "dummy");
  ASSERT_TRUE(run.ok());
  Sound* sound = run.Load(".wav", kFloatWav, run.rate(), 1, Marker(run.rate()));
  ChannelGroup* group = run.Group("effects");
  ASSERT_NE(sound, nullptr);

  // A default-constructed handle refers to no play.
  Channel none;
  bool flag = true;
  EXPECT_EQ(none.IsPlaying(&flag), Result::InvalidHandle);
  // IsPlaying writes false even when it refuses the handle.
  EXPECT_FALSE(flag);
  EXPECT_EQ(none.Stop(), Result::InvalidHandle);

  Channel channel;
  ASSERT_EQ(run.system()->PlaySound(sound, group, true, &channel), Result::Ok);
  EXPECT_EQ(channel.GetPaused(&flag), Result::Ok);
  EXPECT_TRUE(flag) << "started paused";
  run.Wait(80);
  // The position starts at 1 so that a call that wrote nothing would fail the check for zero.
  uint32_t position = 1;
  EXPECT_EQ(channel.GetPosition(&position, TimeUnit::PcmFrames), Result::Ok);
  EXPECT_EQ(position, 0u);
  // The group's pause is the group's: a paused channel stays paused when its group resumes.
  EXPECT_EQ(group->SetPaused(false), Result::Ok);
  run.Wait(50);
  EXPECT_EQ(channel.GetPosition(&position, TimeUnit::PcmFrames), Result::Ok);
  EXPECT_EQ(position, 0u);
  // The channel's own pause has to be lifted before it moves.
  EXPECT_EQ(channel.SetPaused(false), Result::Ok);
  EXPECT_EQ(channel.SetVolume(std::nanf("")), Result::InvalidParam);
  EXPECT_EQ(channel.SetVolume(0.25f), Result::Ok);
  float volume = 0.0f;
  EXPECT_EQ(channel.GetVolume(&volume), Result::Ok);
  EXPECT_EQ(volume, 0.25f);
  EXPECT_TRUE(WaitUntil([&] {
    return channel.GetPosition(&position, TimeUnit::PcmFrames) == Result::Ok && position > 0;
  })) << "the resumed play moves on";

  // The copy refers to the same play, so stopping through one handle stops it for both.
  Channel copy = channel;
  EXPECT_EQ(channel.Stop(), Result::Ok);
  for (Channel* handle : {&channel, &copy}) {
    EXPECT_EQ(handle->IsPlaying(&flag), Result::Ok);
    EXPECT_FALSE(flag);
    EXPECT_EQ(handle->Stop(), Result::InvalidHandle);
    EXPECT_EQ(handle->GetPosition(&position, TimeUnit::PcmFrames), Result::InvalidHandle);
  }
  // A new play in the freed slot is not the old handle's.
  Channel next;
  ASSERT_EQ(run.system()->PlaySound(sound, group, false, &next), Result::Ok);
  // The old handle is refused even though a new play has started since.
  EXPECT_EQ(channel.SetVolume(1.0f), Result::InvalidHandle);
  EXPECT_EQ(next.IsPlaying(&flag), Result::Ok);
  EXPECT_TRUE(flag);
}

}  // namespace
}  // namespace moxtrell::audio::test
