// The script object "SoundSystem": playing sounds on named channel groups.
#include "media/sound/SoundSystem.h"

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptArguments.h"

namespace moxtrell {

void SoundSystem::RegisterFunctions(v8::Local<v8::Object>& object) {
  // Static, so the table is built once; each row pairs the name scripts call on the SoundSystem
  // object with its callback.
  static const JSFunctionRegister rows[] = {
      {"play", JSPlay},
      {"pause", JSPause},
      {"stop", JSStop},
      {"resume", JSResume},
      {"isPaused", JSIsPaused},
      {"addChannelGroup", JSAddChannelGroup},
      {"setChannelGroupVolume", JSSetChannelGroupVolume},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

// Shared body of the one-name functions. It reads argument 0 as text and applies the member
// function to the singleton. A failed check calls nothing and leaves the script's result
// undefined.
void SoundSystem::CallWithName(const v8::FunctionCallbackInfo<v8::Value>& args,
                               void (SoundSystem::*operation)(const std::string&)) {
  JSWrapper wrapper(args);
  std::string name;
  if (TextArgument(wrapper, name)) {
    (Instance()->*operation)(name);
  }
}

void SoundSystem::JSPlay(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Only the two texts are checked. Argument 2 is read as a bool that falls back to false, so
  // play(a, b) acts as play(a, b, false).
  if (!wrapper.Check("SS")) {
    return;
  }
  Instance()->Play(wrapper.GetValue<std::string>(0, "undefined"),
                   wrapper.GetValue<std::string>(1, "undefined"),
                   wrapper.GetValue<bool>(2, false));
}

void SoundSystem::JSPause(const v8::FunctionCallbackInfo<v8::Value>& args) {
  CallWithName(args, &SoundSystem::Pause);
}

void SoundSystem::JSStop(const v8::FunctionCallbackInfo<v8::Value>& args) {
  CallWithName(args, &SoundSystem::Stop);
}

void SoundSystem::JSResume(const v8::FunctionCallbackInfo<v8::Value>& args) {
  CallWithName(args, &SoundSystem::Resume);
}

void SoundSystem::JSIsPaused(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  std::string name;
  // A boolean is returned only when the name was read; after a failed check the call yields
  // undefined, not false.
  if (TextArgument(wrapper, name)) {
    wrapper.ReturnBoolean(Instance()->IsPaused(name));
  }
}

void SoundSystem::JSAddChannelGroup(const v8::FunctionCallbackInfo<v8::Value>& args) {
  CallWithName(args, &SoundSystem::AddChannelGroup);
}

void SoundSystem::JSSetChannelGroupVolume(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // The volume is read as a float, so a script number such as 0.1 is narrowed to single precision.
  if (!wrapper.Check("SN")) {
    return;
  }
  Instance()->SetChannelGroupVolume(wrapper.GetValue<std::string>(0, "undefined"),
                                    wrapper.GetValue<float>(1, 0.0f));
}

}  // namespace moxtrell
