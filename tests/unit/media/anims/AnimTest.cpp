// Anims read from their files and reloaded in place: numbers clamped into frames, and files
// that cannot be read keeping the frames there were.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/ContentManager.h"
#include "media/anims/Anim.h"
#include "unit/media/MediaContent.h"
#include "unit/media/anims/AnimText.h"

namespace moxtrell::test {
namespace {

Anim* LoadAnim(const std::string& path, const std::string& text, std::string* log = nullptr) {
  std::string ignored;
  return LoadMediaFile<Anim>(ContentTypes::Anim, path, text, log != nullptr ? log : &ignored);
}

const std::vector<AnimFrame> kThreeFrames = {{0, 0, 10, 10, 0.0f}, {10, 0, 10, 10, 1.0f}, {20, 0, 10, 10, 0.0f}};

TEST(Anim, NumbersBeyondAnInt32AreClamped) {
  struct Case {
    double value;
    std::int32_t expected;
  };
  const Case cases[] = {
      {2.9, 2},           {-2.9, -2},         {3e9, INT32_MAX},  {-3e9, INT32_MIN},
      {1e20, INT32_MAX},  {-1e20, INT32_MIN}, {2147483647.5, INT32_MAX}, {-2147483648.0, INT32_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), INT32_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Anim::ClampToInt32(c.value), c.expected) << c.value;
  }
  // From a file: read as floats, then clamped.
  Anim* anim = LoadAnim("huge.json",
                        "[{\"x\": 3e9, \"y\": -3e9, \"width\": 1e20, \"height\": 1e400, \"wait\": 1e300}]");
  ASSERT_EQ(anim->frame_count(), 1);
  const AnimFrame* frame = anim->frame(0);
  EXPECT_EQ(frame->x, INT32_MAX);
  EXPECT_EQ(frame->y, INT32_MIN);
  EXPECT_EQ(frame->width, INT32_MAX);
  EXPECT_EQ(frame->height, INT32_MAX);
  EXPECT_TRUE(std::isinf(frame->wait));
}

TEST(Anim, FilesThatCannotBeReadKeepTheFramesAndFailTheReload) {
  std::string log;
  Anim* anim = LoadAnim("reload.json", AnimText(kThreeFrames), &log);
  EXPECT_TRUE(Contains(LogLines(log), "$ Frames: 3")) << log;
  EXPECT_TRUE(anim->loaded());

  // A good file replaces the frames in the same item.
  EXPECT_EQ(LoadAnim("reload.json", AnimText({{1, 2, 3, 4, 5.0f}}), &log), anim);
  EXPECT_TRUE(Contains(LogLines(log), "$ Hot reloaded file 'reload.json'")) << log;
  ASSERT_EQ(anim->frame_count(), 1);
  EXPECT_EQ(anim->frame(0)->height, 4);
  EXPECT_EQ(anim->frame(1), nullptr);
  EXPECT_EQ(anim->frame(-1), nullptr);

  const std::string failed = "! Failed to hot reload file 'reload.json', keeping the version loaded before";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"{\"x\": 1}", "! Anim file 'reload.json' is not of an array type"},
      {"[{\"x\": 1,", "! Invalid JSON for anim 'reload.json'"},
  };
  for (const Case& c : cases) {
    LoadAnim("reload.json", c.text, &log);
    const std::vector<std::string> lines = LogLines(log);
    EXPECT_TRUE(Contains(lines, c.message)) << log;
    // The parser's complaint comes first and then the line that names the file, as for every
    // JSON file the engine reads.
    if (c.message.find("Invalid JSON") != std::string::npos) {
      EXPECT_LT(log.find("SyntaxError"), log.find(c.message)) << log;
    }
    EXPECT_TRUE(Contains(lines, failed)) << log;
    EXPECT_FALSE(Contains(lines, "$ Hot reloaded file 'reload.json'")) << log;
    ASSERT_EQ(anim->frame_count(), 1);
    EXPECT_EQ(anim->frame(0)->height, 4);
  }

  // An unreadable first load keeps no frames and is not a failed reload.
  log = Logged([] { ContentManager::Instance()->Load(ContentTypes::Anim, "missing.json"); });
  EXPECT_TRUE(Contains(LogLines(log), "! Could not open anim file 'missing.json'")) << log;
  EXPECT_EQ(log.find("Failed to hot reload"), std::string::npos) << log;
  Anim* missing = ContentManager::Instance()->Get<Anim>("missing.json");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->loaded());
  EXPECT_EQ(missing->frame_count(), 0);
}

}  // namespace
}  // namespace moxtrell::test
