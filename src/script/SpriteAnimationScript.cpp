// The script functions of "SpriteAnimation", in registration order.
#include "d3d11/SpriteAnimation.h"

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

void SpriteAnimation::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  // Registered on the prototype template, so every SpriteAnimation object shares these functions.
  // Each call finds its own receiver through Self or Receiver.
  static const JSFunctionRegister rows[] = {
      {"play", JSPlay},
      {"pause", JSPause},
      {"stop", JSStop},
      {"isPlaying", JSIsPlaying},
      {"setFrame", JSSetFrame},
      {"currentFrame", JSCurrentFrame},
      {"setSpeed", JSSetSpeed},
      {"speed", JSSpeed},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

void SpriteAnimation::JSPlay(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // CallMember does nothing when the receiver is not a SpriteAnimation, so play() on another
  // object is silently ignored.
  CallMember<SpriteAnimation>(args, &SpriteAnimation::Play);
}

void SpriteAnimation::JSPause(const v8::FunctionCallbackInfo<v8::Value>& args) {
  CallMember<SpriteAnimation>(args, &SpriteAnimation::Pause);
}

void SpriteAnimation::JSStop(const v8::FunctionCallbackInfo<v8::Value>& args) {
  CallMember<SpriteAnimation>(args, &SpriteAnimation::Stop);
}

void SpriteAnimation::JSIsPlaying(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // ReturnMember picks the ReturnResult overload by the member's type, so playing_ goes back as a
  // boolean.
  ReturnMember<SpriteAnimation>(args, &SpriteAnimation::playing_);
}

void SpriteAnimation::JSSetFrame(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Receiver tests the receiver and the "N" format together. The number is read as a double and
  // passed through Anim::ClampToInt32 before SetFrame receives it.
  if (SpriteAnimation* self = Receiver<SpriteAnimation>(wrapper, "N")) {
    self->SetFrame(Anim::ClampToInt32(wrapper.GetValue<double>(0, 0.0)));
  }
}

void SpriteAnimation::JSCurrentFrame(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<SpriteAnimation>(args, &SpriteAnimation::current_frame_);
}

void SpriteAnimation::JSSetSpeed(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (SpriteAnimation* self = Receiver<SpriteAnimation>(wrapper, "N")) {
    // The current speed is the fallback, so a value that cannot be read leaves speed_ as it was.
    // For example, 1.5 stays 1.5.
    self->speed_ = wrapper.GetValue<float>(0, self->speed_);
  }
}

void SpriteAnimation::JSSpeed(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<SpriteAnimation>(args, &SpriteAnimation::speed_);
}

}  // namespace moxtrell
