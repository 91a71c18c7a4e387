// The sound system: one mixer for the process, sounds played on named channel groups, and the
// script object "SoundSystem".
#pragma once

#include <map>
#include <string>

#include <v8.h>

#include "audio/System.h"
#include "content/Content.h"
#include "js/JSObject.h"

namespace moxtrell {

class SoundSystem : public JSObject {
 public:
  // Made on the first call (start-up, or a script that reaches "SoundSystem" earlier) and
  // released at exit.
  static SoundSystem* Instance();
  // True from a successful construction until the destructor: sounds deleted after the mixer
  // is gone must not touch it.
  static bool& initialised();

  SoundSystem();
  ~SoundSystem() override;

  void Update();

  // A mixer sound decoded from a file under the game directory into sound. A file that cannot
  // be decoded (on a reload, a save caught half way or a broken edit) fails the load, fatal
  // when first; sound is then left alone.
  LoadResult Load(const std::string& path, audio::Sound*& sound);

  void AddChannelGroup(const std::string& name);
  void Play(const std::string& path, const std::string& channel_group, const bool& loop);
  void Pause(const std::string& name);
  void Resume(const std::string& name);
  void Stop(const std::string& name);
  bool IsPaused(const std::string& name);
  void SetChannelGroupVolume(const std::string& name, const float& volume);

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  // Decodes path (relative to the game directory) into a new mixer sound, or gives null and
  // the mixer's result.
  audio::Sound* Create(const std::string& path, audio::Result& result);
  // The group of that name, or null after the error "Channel group attempted to " + action +
  // " on does not exist! Channel: '" + name + "'".
  audio::ChannelGroup* FindGroup(const std::string& name, const char* action);

  // The functions whose only argument is a channel-group name ("S").
  static void CallWithName(const v8::FunctionCallbackInfo<v8::Value>& args,
                           void (SoundSystem::*operation)(const std::string&));
  static void JSPlay(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSPause(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSStop(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSResume(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSIsPaused(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSAddChannelGroup(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetChannelGroupVolume(const v8::FunctionCallbackInfo<v8::Value>& args);

  static bool initialised_;

  audio::System* system_ = nullptr;
  // Only ever added to; the mixer frees the groups with the system.
  std::map<std::string, audio::ChannelGroup*> channel_groups_;
};

}  // namespace moxtrell
