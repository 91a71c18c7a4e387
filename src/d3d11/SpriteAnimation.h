// A sprite animation: plays an anim's frames over one texture and shows the current frame's
// rectangle on the element it drives; the constructor "SpriteAnimation" and its functions.
#pragma once

#include <cstdint>

#include <v8.h>

#include "content/ContentRef.h"
#include "js/JSObject.h"
#include "media/anims/Anim.h"
#include "d3d11/Animation.h"

namespace moxtrell {

class D3D11RenderElement;
class D3D11Texture;

class SpriteAnimation : public Animation, public JSObject {
 public:
  // new SpriteAnimation(anim path, texture path); without both the animation does nothing.
  explicit SpriteAnimation(const v8::FunctionCallbackInfo<v8::Value>& args);
  // An animation the engine makes itself, over content already loaded (either may be null).
  SpriteAnimation(Anim* anim, D3D11Texture* texture);
  ~SpriteAnimation() override;

  // Shows the frame the position falls in, then moves the position on by dt seconds.
  void Update(const float& dt) override;
  void Play() override;
  // Stops playing where the position is.
  void Pause() override;
  // Stops playing, rewinds and shows the first frame at once.
  void Stop() override;
  bool& is_playing() override { return playing_; }
  void SetTarget(D3D11RenderElement* element) override { target_ = element; }

  // Moves the position to the start of the frame; it shows from the next update while playing.
  // Without a speed the position in seconds cannot say which frame it is: the frame is held
  // instead, shown by every update while playing until the animation has a speed again, and
  // played on from its start then.
  void SetFrame(const int& index);
  // Where the current frame ends, in seconds from the start; 0 before any frame is chosen.
  float CurrentFrameEnd();

  const std::int32_t& current_frame() const { return current_frame_; }
  float& speed() { return speed_; }
  const float& elapsed() const { return elapsed_; }
  D3D11RenderElement* target() const { return target_; }

  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  // How long frame index lasts at the current speed; a frame past the last lasts one duration.
  float Duration(const Anim& anim, const int& index) const;
  // The start of frame index: the durations of the frames before it.
  float FrameStart(const Anim& anim, const int& index) const;
  // False at speed 0 (frames that never end) and at a speed that is no number.
  bool Moves() const { return speed_ > 0.0f; }

  static void JSPlay(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSPause(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSStop(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSIsPlaying(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetFrame(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSCurrentFrame(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetSpeed(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSpeed(const v8::FunctionCallbackInfo<v8::Value>& args);

  // Content is held without owning it: once unloaded it reads as null for good, so an
  // animation never reads frames or a texture that are gone.
  ContentRef<Anim> anim_;
  bool playing_ = false;
  std::int32_t current_frame_ = 0;
  // Frames per second.
  float speed_ = 15.0f;
  // The playback position, in seconds.
  float elapsed_ = 0.0f;
  // The frame set (or rewound to) while the speed is 0 or no number, -1 when none is: shown
  // while there is no speed, and where the position starts once there is one again.
  std::int32_t held_frame_ = -1;
  D3D11RenderElement* target_ = nullptr;
  ContentRef<D3D11Texture> texture_;
};

}  // namespace moxtrell
