// Sounds as content items: a file the mixer cannot decode stops a first load, and a hot reload
// of one keeps the sound that plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/ContentManager.h"
#include "media/sound/Sound.h"
#include "unit/media/MediaContent.h"
#include "unit/media/MediaTestSupport.h"

namespace moxtrell::test {
namespace {

// A mono 16-bit PCM WAV file of samples silent samples at 8000 Hz.
std::string SilentWav(const std::uint32_t& samples) {
  std::string bytes;
  auto word = [&bytes](const std::uint32_t& value, const int& size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  const std::uint32_t data = samples * 2;
  bytes += "RIFF";
  word(36 + data, 4);
  bytes += "WAVEfmt ";
  word(16, 4);
  word(1, 2);      // PCM
  word(1, 2);      // one channel
  word(8000, 4);   // frames per second
  word(16000, 4);  // bytes per second
  word(2, 2);      // bytes per frame
  word(16, 2);     // bits per sample
  bytes += "data";
  word(data, 4);
  return bytes + std::string(data, '\0');
}

TEST(Sound, AReloadOfAFileThatCannotBeDecodedKeepsTheSound) {
  std::string log;
  Sound* sound = LoadMediaFile<Sound>(ContentTypes::Sound, "tone.wav", SilentWav(800), &log);
  ASSERT_NE(sound, nullptr) << log;
  EXPECT_TRUE(Contains(LogLines(log), "$ Loaded file 'tone.wav'")) << log;
  audio::Sound* first = sound->sound();
  ASSERT_NE(first, nullptr);

  // Broken, cut off in its header, or emptied by a save caught half way: the same sound plays.
  for (const std::string& text : {std::string("not a sound"), SilentWav(800).substr(0, 20), std::string()}) {
    EXPECT_EQ(LoadMediaFile<Sound>(ContentTypes::Sound, "tone.wav", text, &log), sound);
    const std::vector<std::string> lines = LogLines(log);
    ASSERT_EQ(lines.size(), 2u) << log;
    EXPECT_EQ(lines[0].rfind("! Failed reloading sound 'tone.wav' (", 0), 0u) << log;
    EXPECT_EQ(lines[1], "! Failed to hot reload file 'tone.wav', keeping the version loaded before") << log;
    EXPECT_EQ(sound->sound(), first);
  }

  // A file that decodes takes its place in the same item.
  EXPECT_EQ(LoadMediaFile<Sound>(ContentTypes::Sound, "tone.wav", SilentWav(1600), &log), sound);
  EXPECT_EQ(LogLines(log), std::vector<std::string>{"$ Hot reloaded file 'tone.wav'"}) << log;
  EXPECT_NE(sound->sound(), first);
  EXPECT_NE(sound->sound(), nullptr);
}

TEST(SoundDeathTest, AFirstLoadOfAFileThatCannotBeDecodedIsFatal) {
  EXPECT_EXIT(
      {
        WriteMediaFile("broken.wav", "not a sound");
        SendStdoutToStderr();
        ContentManager::Instance()->Load(ContentTypes::Sound, "broken.wav");
      },
      ::testing::ExitedWithCode(EXIT_FAILURE),
      "! \\(SoundSystem\\) [^\n]+\n!!! \n\n" +
          FatalPattern("Failed creating sound 'broken.wav'", "SoundSystem::Load::broken.wav"));
}

}  // namespace
}  // namespace moxtrell::test
