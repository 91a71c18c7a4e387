// Sprite animations playing anims on an element: frame timing, seeking, rewinding, lengths that
// cannot wrap, content that goes away, and the one-to-one link between an element and its
// animation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "D3D11TestSupport.h"
#include "content/ContentManager.h"
#include "core/AllocatedMemory.h"
#include "d3d11/D3D11RenderElement.h"
#include "d3d11/SpriteAnimation.h"
#include "d3d11/resources/D3D11Texture.h"
#include "media/anims/Anim.h"
#include "unit/media/anims/AnimText.h"

namespace moxtrell::test {
namespace {

using namespace math;

class TestElement : public D3D11RenderElement {
 public:
  ~TestElement() = default;
  D3D11VertexBuffer* vertex_buffer() override { return nullptr; }
};

Anim* LoadAnim(const std::string& path, const std::string& text, std::string* log = nullptr) {
  std::string ignored;
  return LoadContentFile<Anim>(ContentTypes::Anim, path, text, log != nullptr ? log : &ignored);
}

// A 40 by 10 texture: frames of 10 by 10 side by side show as quarters of it.
D3D11Texture* StripTexture() {
  const std::uint8_t grey[3] = {128, 128, 128};
  std::string ignored;
  return LoadContentFile<D3D11Texture>(ContentTypes::Texture, "anim/strip.tga", TgaImage(40, 10, grey), &ignored);
}

// Three frames of the strip held 0, 1 and 0 extra durations.
const std::vector<AnimFrame> kThreeFrames = {{0, 0, 10, 10, 0.0f}, {10, 0, 10, 10, 1.0f}, {20, 0, 10, 10, 0.0f}};

// The frame an element shows, read back from its coordinates on the strip.
int ShownFrame(TestElement& element) { return static_cast<int>(std::lround(element.animation_coords().x * 4.0f)); }

// Sprite animations are deleted through their script object's part, as the collector does.
void Delete(SpriteAnimation* animation) { AllocatedMemory::Destruct(static_cast<JSObject*>(animation)); }

struct Playing {
  Playing(Anim* anim, D3D11Texture* texture)
      : animation(AllocatedMemory::Construct<SpriteAnimation>(anim, texture)) {
    element.SetAnimation(animation);
  }
  ~Playing() {
    if (animation != nullptr) Delete(animation);
  }
  TestElement element;
  SpriteAnimation* animation;
};

TEST(SpriteAnimation, FramesLastOnePlusTheirWaitOverTheSpeed) {
  Anim* anim = LoadAnim("anim/timing.json", AnimText(kThreeFrames));
  Playing p(anim, StripTexture());
  p.animation->speed() = 8.0f;
  p.animation->Play();
  // Steps of 1/16 s at 8 frames a second: frame durations 1/8, 2/8 and 1/8 s are 2, 4 and 2
  // steps, then the animation starts again.
  const int expected[] = {0, 0, 1, 1, 1, 1, 2, 2, 0, 0, 1};
  for (int step = 0; step < 11; ++step) {
    p.animation->Update(0.0625f);
    EXPECT_EQ(p.animation->current_frame(), expected[step]) << "step " << step;
    EXPECT_EQ(ShownFrame(p.element), expected[step]) << "step " << step;
  }
  const XMFLOAT4& coords = p.element.animation_coords();
  EXPECT_FLOAT_EQ(coords.x, 0.25f);
  EXPECT_FLOAT_EQ(coords.y, 0.0f);
  EXPECT_FLOAT_EQ(coords.z, 0.25f);
  EXPECT_FLOAT_EQ(coords.w, 1.0f);
}

TEST(SpriteAnimation, SeekingSetsThePositionShownFromTheNextUpdate) {
  Anim* anim = LoadAnim("anim/seek.json", AnimText(kThreeFrames));
  Playing p(anim, StripTexture());
  p.animation->speed() = 10.0f;
  p.animation->Play();
  p.animation->Update(0.0f);
  // At exactly the end of frame 0 (0.1 s) frame 1 is chosen; frame 2 starts at 0.3 s.
  p.animation->SetFrame(1);
  EXPECT_FLOAT_EQ(p.animation->elapsed(), 0.1f);
  EXPECT_EQ(p.animation->current_frame(), 0);
  p.animation->Update(0.0f);
  EXPECT_EQ(p.animation->current_frame(), 1);
  EXPECT_FLOAT_EQ(p.animation->CurrentFrameEnd(), 0.3f);
  p.animation->SetFrame(2);
  EXPECT_FLOAT_EQ(p.animation->elapsed(), 0.3f);
  p.animation->Update(0.0f);
  EXPECT_EQ(ShownFrame(p.element), 2);

  // Out of range: a warning, and the position still moves (frames past the last count one
  // duration each).
  std::string log = Logged([&] { p.animation->SetFrame(7); });
  EXPECT_TRUE(Contains(LogLines(log), "? Frame index '7' is out of bounds, frames size is 3")) << log;
  EXPECT_NEAR(p.animation->elapsed(), 0.4f + 0.4f, 1e-6f);
  log = Logged([&] { p.animation->SetFrame(-1); });
  EXPECT_TRUE(Contains(LogLines(log), "? Frame index '-1' is out of bounds, frames size is 3")) << log;
  EXPECT_EQ(p.animation->elapsed(), 0.0f);
}

TEST(SpriteAnimation, DefaultsPauseStopAndNegativeSpeed) {
  Anim* anim = LoadAnim("anim/controls.json", AnimText(kThreeFrames));
  Playing p(anim, StripTexture());
  EXPECT_FLOAT_EQ(p.animation->speed(), 15.0f);
  EXPECT_FALSE(p.animation->is_playing());
  // Not playing: nothing is shown.
  p.animation->Update(1.0f);
  EXPECT_FLOAT_EQ(p.element.animation_coords().z, 1.0f);

  p.animation->Play();
  p.animation->Update(1.0f / 15.0f);
  p.animation->Update(0.0f);
  EXPECT_EQ(p.animation->current_frame(), 1);  // a frame without wait lasts 1/15 s
  p.animation->Pause();
  p.animation->Update(5.0f);
  EXPECT_EQ(ShownFrame(p.element), 1);
  p.animation->Play();
  p.animation->Update(0.0f);
  EXPECT_EQ(ShownFrame(p.element), 1);  // continues from the kept position

  // Stop shows frame 0 at once, rewinds and keeps the current frame number.
  p.animation->Stop();
  EXPECT_FALSE(p.animation->is_playing());
  EXPECT_EQ(ShownFrame(p.element), 0);
  EXPECT_EQ(p.animation->elapsed(), 0.0f);
  EXPECT_EQ(p.animation->current_frame(), 1);

  // A negative speed is 0 at the next update, and at 0 the animation stays on frame 0.
  p.animation->speed() = -3.0f;
  p.animation->Play();
  for (int i = 0; i < 5; ++i) p.animation->Update(1.0f);
  EXPECT_EQ(p.animation->speed(), 0.0f);
  EXPECT_EQ(p.animation->current_frame(), 0);
}

TEST(SpriteAnimation, LengthsThatCannotWrapNeverHang) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* label;
    std::string text;
    float speed;
  };
  const Case cases[] = {
      {"no frames", "[]", 10.0f},
      {"waits summing to zero", AnimText({{0, 0, 10, 10, -1.0f}, {10, 0, 10, 10, -1.0f}}), 10.0f},
      {"waits summing below zero", AnimText({{0, 0, 10, 10, 0.0f}, {10, 0, 10, 10, -4.0f}}), 10.0f},
      {"an endless wait", "[{\"x\": 0, \"y\": 0, \"width\": 10, \"height\": 10, \"wait\": 1e400}]", 10.0f},
      {"infinite speed", AnimText(kThreeFrames), inf},
      {"speed NaN", AnimText(kThreeFrames), nan},
      {"speed 0", AnimText(kThreeFrames), 0.0f},
  };
  D3D11Texture* texture = StripTexture();
  int index = 0;
  for (const Case& c : cases) {
    Anim* anim = LoadAnim("anim/nowrap" + std::to_string(index++) + ".json", c.text);
    Playing p(anim, texture);
    p.animation->speed() = c.speed;
    p.animation->Play();
    for (int i = 0; i < 1000; ++i) p.animation->Update(0.1f);
    Logged([&] { p.animation->SetFrame(2); });
    p.animation->Update(0.1f);
    EXPECT_GE(p.animation->current_frame(), -1) << c.label;
    EXPECT_LT(p.animation->current_frame(), std::max(anim->frame_count(), 1)) << c.label;
  }
}

TEST(SpriteAnimation, FarPositionsWrapAtOnce) {
  Anim* anim = LoadAnim("anim/far.json", AnimText(kThreeFrames));
  Playing p(anim, StripTexture());
  p.animation->speed() = 10.0f;
  p.animation->Play();
  // Two billion frames on: subtracting the 0.4 s length from a float of about 2e8 s changes
  // nothing, so only a remainder ends.
  p.animation->SetFrame(2000000000);
  p.animation->Update(0.0f);
  EXPECT_GE(p.animation->elapsed(), 0.0f);
  EXPECT_LT(p.animation->elapsed(), 0.4f);
}

// Without a speed no frame ever ends: the animation holds the frame it shows, or the one set,
// and plays on from that frame's start once it has a speed again.
TEST(SpriteAnimation, WithoutASpeedTheSetFrameIsHeld) {
  Anim* anim = LoadAnim("anim/held.json", AnimText(kThreeFrames));
  D3D11Texture* texture = StripTexture();
  struct Case {
    const char* label;
    float speed;
    bool seek_before_play;
  };
  const Case cases[] = {
      {"speed 0, set then played", 0.0f, true},
      {"speed 0, set while playing", 0.0f, false},
      {"a negative speed, set then played", -3.0f, true},
  };
  for (const Case& c : cases) {
    Playing p(anim, texture);
    p.animation->speed() = c.speed;
    if (c.seek_before_play) p.animation->SetFrame(2);
    p.animation->Play();
    p.animation->Update(0.5f);
    if (!c.seek_before_play) {
      EXPECT_EQ(ShownFrame(p.element), 0) << c.label;
      p.animation->SetFrame(2);
      EXPECT_EQ(ShownFrame(p.element), 0) << c.label << ": shown from the next update";
    }
    for (int i = 0; i < 3; ++i) p.animation->Update(10.0f);
    EXPECT_EQ(ShownFrame(p.element), 2) << c.label;
    EXPECT_EQ(p.animation->current_frame(), 2) << c.label;
    p.animation->SetFrame(1);
    p.animation->Update(1.0f);
    EXPECT_EQ(ShownFrame(p.element), 1) << c.label;

    // A speed again: frame 1 from its start (0.1 s), its 0.2 s, then frame 2.
    p.animation->speed() = 10.0f;
    p.animation->Update(0.15f);
    EXPECT_EQ(ShownFrame(p.element), 1) << c.label;
    EXPECT_FLOAT_EQ(p.animation->elapsed(), 0.25f) << c.label;
    p.animation->Update(0.0f);
    p.animation->Update(0.0f);
    EXPECT_EQ(ShownFrame(p.element), 1) << c.label;
    p.animation->Update(0.06f);
    p.animation->Update(0.0f);
    EXPECT_EQ(ShownFrame(p.element), 2) << c.label;

    // Playing frame 2 and stopped to 0: the speed taken away holds what stop showed.
    p.animation->Stop();
    p.animation->speed() = 0.0f;
    p.animation->Play();
    p.animation->Update(3.0f);
    EXPECT_EQ(ShownFrame(p.element), 0) << c.label;
  }
}

TEST(SpriteAnimation, UnloadedContentIsNeverReadAgain) {
  for (const ContentTypes unloaded : {ContentTypes::Anim, ContentTypes::Texture}) {
    Anim* anim = LoadAnim("anim/unload.json", AnimText(kThreeFrames));
    D3D11Texture* texture = StripTexture();
    Playing p(anim, texture);
    p.animation->Play();
    p.animation->SetFrame(1);
    p.animation->Update(0.0f);
    ASSERT_EQ(ShownFrame(p.element), 1);
    ContentManager* content = ContentManager::Instance();
    Logged([&] {
      content->Unload(unloaded, unloaded == ContentTypes::Anim ? "anim/unload.json" : "anim/strip.tga");
      content->ProcessUnloads();
    });
    // The item is deleted; nothing below may read it (the address sanitizer would tell).
    p.animation->Stop();
    p.animation->SetFrame(2);
    p.animation->Update(1.0f);
    EXPECT_EQ(ShownFrame(p.element), 1);
    // Loading the path again does not bring it back to this animation.
    StripTexture();
    LoadAnim("anim/unload.json", AnimText(kThreeFrames));
    p.animation->Stop();
    p.animation->Update(1.0f);
    EXPECT_EQ(ShownFrame(p.element), 1);
    Logged([&] {
      content->Unload(ContentTypes::Anim, "anim/unload.json");
      content->ProcessUnloads();
    });
  }
}

TEST(SpriteAnimation, ElementAndAnimationNeverOutliveEachOther) {
  Anim* anim = LoadAnim("anim/links.json", AnimText(kThreeFrames));
  D3D11Texture* texture = StripTexture();
  auto first = std::make_unique<TestElement>();
  auto second = std::make_unique<TestElement>();
  SpriteAnimation* a = AllocatedMemory::Construct<SpriteAnimation>(anim, texture);
  SpriteAnimation* b = AllocatedMemory::Construct<SpriteAnimation>(anim, texture);

  // Re-linked elsewhere: the element that held it lets go, and the animation follows.
  first->SetAnimation(a);
  second->SetAnimation(a);
  EXPECT_EQ(first->animation(), nullptr);
  EXPECT_EQ(a->target(), second.get());
  // A second animation on the element detaches the first from it.
  second->SetAnimation(b);
  EXPECT_EQ(a->target(), nullptr);
  EXPECT_EQ(b->target(), second.get());

  // An animation that goes clears its element; one that never drove anything clears nothing.
  first->SetAnimation(a);
  Delete(a);
  EXPECT_EQ(first->animation(), nullptr);
  EXPECT_EQ(second->animation(), b);

  // An element that goes clears its animation, which then plays and rewinds on nothing.
  second.reset();
  EXPECT_EQ(b->target(), nullptr);
  b->Play();
  b->Update(0.1f);
  b->Stop();
  first->SetAnimation(b);
  Delete(b);
  EXPECT_EQ(first->animation(), nullptr);
}

}  // namespace
}  // namespace moxtrell::test
