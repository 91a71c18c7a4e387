// A sprite animation: choosing the frame for the playback position, showing it on the element,
// rewinding and seeking.
#include "d3d11/SpriteAnimation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ContentManager.h"
#include "core/Log.h"
#include "d3d11/D3D11RenderElement.h"
#include "d3d11/resources/D3D11Texture.h"
#include "js/JSWrapper.h"

namespace moxtrell {

SpriteAnimation::SpriteAnimation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("SS")) {
    return;
  }
  ContentManager* content = ContentManager::Instance();
  // A path of the other kind gives null without a word; one not loaded gets Get's error.
  anim_.reset(content->Get<Anim>(wrapper.GetValue<std::string>(0, "")));
  texture_.reset(content->Get<D3D11Texture>(wrapper.GetValue<std::string>(1, "")));
}

SpriteAnimation::SpriteAnimation(Anim* anim, D3D11Texture* texture) : anim_(anim), texture_(texture) {}

SpriteAnimation::~SpriteAnimation() {
  if (target_ != nullptr) {
    target_->SetAnimation(nullptr);
  }
}

float SpriteAnimation::Duration(const Anim& anim, const int& index) const {
  const AnimFrame* frame = anim.frame(index);
  return (1.0f + (frame == nullptr ? 0.0f : frame->wait)) / speed_;
}

float SpriteAnimation::FrameStart(const Anim& anim, const int& index) const {
  const int count = anim.frame_count();
  float start = 0.0f;
  for (int b = 0; b < index && b < count; ++b) {
    start += Duration(anim, b);
  }
  // Positions past the last frame count one duration a frame; worked out at once, as an index
  // from a script may be two billion frames away.
  if (index > count) {
    start += static_cast<float>(static_cast<double>(index) - count) * (1.0f / speed_);
  }
  return start;
}

float SpriteAnimation::CurrentFrameEnd() {
  Anim* anim = anim_.get();
  if (anim == nullptr || anim->frame_count() == 0 || current_frame_ < 0) {
    return 0.0f;
  }
  return FrameStart(*anim, current_frame_ + 1);
}

void SpriteAnimation::Update(const float& dt) {
  if (speed_ < 0.0f) {
    speed_ = 0.0f;
  }
  if (!playing_) {
    return;
  }
  D3D11Texture* texture = texture_.get();
  if (texture == nullptr) {
    return;
  }
  Anim* anim = anim_.get();
  if (anim == nullptr) {
    return;
  }
  const int count = anim->frame_count();
  if (!Moves()) {
    // Every frame lasts for ever, so the first one is shown, as the position is in it; a frame
    // set since is held instead, and the position with it.
    const bool held = held_frame_ >= 0;
    current_frame_ = count == 0 ? -1 : (held ? std::min(held_frame_, count - 1) : 0);
    if (target_ != nullptr) {
      target_->SetAnimationCoords(anim->frame(current_frame_), texture);
    }
    if (!held) {
      elapsed_ += dt;
    }
    return;
  }
  if (held_frame_ >= 0) {
    elapsed_ = FrameStart(*anim, held_frame_);
    held_frame_ = -1;
  }
  // The frame is the last one whose start the position has reached, counting from the first;
  // the end of the chosen frame grows with it, so one pass finds both it and the length.
  current_frame_ = -1;
  float end = 0.0f;
  float total = 0.0f;
  for (int i = 0; i < count; ++i) {
    if (elapsed_ >= end) {
      ++current_frame_;
      end += Duration(*anim, current_frame_);
    }
    total += Duration(*anim, i);
  }
  if (target_ != nullptr) {
    target_->SetAnimationCoords(anim->frame(current_frame_), texture);
  }
  elapsed_ += dt;
  // Only a positive, finite length wraps: no frames, waits that cancel the durations out, a
  // speed that is infinite leave the position running on. A position that is no number starts
  // again from the beginning.
  if (total > 0.0f && std::isfinite(total)) {
    if (!std::isfinite(elapsed_)) {
      elapsed_ = 0.0f;
    } else if (elapsed_ >= total) {
      elapsed_ = std::fmod(elapsed_, total);
    }
  }
}

void SpriteAnimation::Play() { playing_ = true; }

void SpriteAnimation::Pause() { playing_ = false; }

void SpriteAnimation::Stop() {
  playing_ = false;
  elapsed_ = 0.0f;
  // Rewound to frame 0, also for an animation that gets no speed before it plays again.
  held_frame_ = 0;
  if (target_ == nullptr) {
    return;
  }
  Anim* anim = anim_.get();
  D3D11Texture* texture = texture_.get();
  if (anim != nullptr && texture != nullptr) {
    target_->SetAnimationCoords(anim->frame(0), texture);
  }
}

void SpriteAnimation::SetFrame(const int& index) {
  Anim* anim = anim_.get();
  if (anim == nullptr) {
    return;
  }
  const int count = anim->frame_count();
  if (index < 0 || index >= count) {
    Log(LogSeverity::Warning, "Frame index '" + std::to_string(index) + "' is out of bounds, frames size is " +
                                  std::to_string(count));
  }
  if (Moves()) {
    elapsed_ = FrameStart(*anim, index);
    held_frame_ = -1;
    return;
  }
  elapsed_ = 0.0f;
  held_frame_ = std::max(0, std::min(index, count - 1));
}

}  // namespace moxtrell
