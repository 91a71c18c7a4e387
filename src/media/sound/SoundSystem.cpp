// The sound system: one mixer for the process, and sounds played on named channel groups.
#include "media/sound/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include "content/ContentManager.h"
#include "core/AllocatedMemory.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "core/SharedPtr.h"
#include "media/sound/Sound.h"

namespace moxtrell {

// Stays false until the constructor has passed all three start checks, and the destructor clears
// it again; Sound's destructor reads it so that a sound deleted after the mixer has gone is not
// released.
bool SoundSystem::initialised_ = false;

namespace {

// A failed start of the mixer ends the engine; the mixer's own words (SDL's, for the output)
// go to the log first, since the fatal message alone cannot say why.
void RequireStarted(const audio::Result& result, const audio::System* system,
                    const std::string& message, const int& line) {
  // Success returns at once, with nothing logged.
  if (result == audio::Result::Ok) {
    return;
  }
  std::string reason = audio::ResultText(result);
  // Only an output failure carries extra text from the system. The system pointer is checked
  // because it can still be null when creating it was the step that failed.
  if (result == audio::Result::Output && system != nullptr && !system->output_error().empty()) {
    reason += ": " + system->output_error();
  }
  Log(LogSeverity::Error, "(SoundSystem) " + reason);
  // The line passed in is the caller's __LINE__, so the fatal report names the constructor step
  // that failed rather than this helper.
  Assert(message, "SoundSystem::SoundSystem", line);
}

}  // namespace

SoundSystem* SoundSystem::Instance() {
  // A function-local static, so the system is built on the first call only. The SharedPtr keeps it
  // until static destruction at exit, which runs the destructor.
  static SharedPtr<SoundSystem> instance(AllocatedMemory::Construct<SoundSystem>());
  return instance.get();
}

// Returns a reference to the flag, so a caller can write it as well as read it.
bool& SoundSystem::initialised() { return initialised_; }

SoundSystem::SoundSystem() {
  // Each step is checked before the next one runs, because Init and GetVersion both use system_,
  // which SystemCreate fills in.
  RequireStarted(audio::SystemCreate(&system_), system_, "Failed creating the FMOD sound system",
                 __LINE__);
  RequireStarted(system_->Init(512, audio::kInitNormal), system_,
                 "Failed initializing the FMOD sound system", __LINE__);
  uint32_t version = 0;
  RequireStarted(system_->GetVersion(&version), system_, "Failed retrieving the FMOD version",
                 __LINE__);
  Log(LogSeverity::Success, "Succesfully initialized FMOD v" + std::to_string(version));
  // Set only after every step above has passed.
  initialised_ = true;
}

SoundSystem::~SoundSystem() {
  // initialised_ is cleared after the release, so any Sound destroyed from here on skips its
  // Release call.
  Log(LogSeverity::Info, "Shutting down the FMOD sound system");
  // The sound system goes with the program.
  system_->ReleaseAtExit();
  system_ = nullptr;
  Log(LogSeverity::Info, "Shut down the FMOD sound system");
  initialised_ = false;
  // The map holds raw pointers only, so clearing it frees nothing; the groups belong to the mixer.
  channel_groups_.clear();
}

// Forwards to the mixer's own update and does nothing else.
void SoundSystem::Update() { system_->Update(); }

audio::Sound* SoundSystem::Create(const std::string& path, audio::Result& result) {
  // The script path is relative to the game directory; the mixer is given the full path.
  const std::string full_path = GameDirectory::Path(path);
  audio::Sound* sound = nullptr;
  result = system_->CreateSound(full_path.c_str(), audio::kModeDefault, &sound);
  // Gives null for any result other than Ok, and result keeps the mixer's code for the caller's
  // message.
  return result == audio::Result::Ok ? sound : nullptr;
}

LoadResult SoundSystem::Load(const std::string& path, audio::Sound*& sound) {
  audio::Result result = audio::Result::Ok;
  audio::Sound* made = Create(path, result);
  // On failure the out-parameter is left untouched, and Sound::Load relies on this to keep its
  // previous sound.
  if (made == nullptr) {
    const std::string reason = audio::ResultText(result);
    return LoadResult::Failed(
        Fault::At("Failed creating sound '" + path + "'", "SoundSystem::Load::" + path, __LINE__),
        "Failed reloading sound '" + path + "' (" + reason + "), keeping the sound loaded before",
        "(SoundSystem) " + reason);
  }
  // Written only on success.
  sound = made;
  return LoadResult::Loaded();
}

audio::ChannelGroup* SoundSystem::FindGroup(const std::string& name, const char* action) {
  // find is used rather than operator[], so looking up an unknown name does not insert a null
  // group.
  auto found = channel_groups_.find(name);
  if (found == channel_groups_.end()) {
    Log(LogSeverity::Error, std::string("Channel group attempted to ") + action +
                                " on does not exist! Channel: '" + name + "'");
    return nullptr;
  }
  return found->second;
}

void SoundSystem::AddChannelGroup(const std::string& name) {
  // A duplicate name is logged and ignored, and the group made first stays in the map.
  if (channel_groups_.count(name) != 0) {
    Log(LogSeverity::Error, "Channel with name '" + name + "' already exists");
    return;
  }
  audio::ChannelGroup* group = nullptr;
  const audio::Result result = system_->CreateChannelGroup(name.c_str(), &group);
  if (result != audio::Result::Ok) {
    // Left out of the map, so later calls on the name report a missing group instead of
    // reaching a group that does not exist.
    Log(LogSeverity::Error, "Failed creating channel group '" + name + "' (" +
                                audio::ResultText(result) + ")");
    return;
  }
  channel_groups_.emplace(name, group);
  Log(LogSeverity::Info, "Added channel group '" + name + "' to the sound system");
}

void SoundSystem::Play(const std::string& path, const std::string& channel_group,
                       const bool& loop) {
  // A path the content manager cannot give as a Sound plays nothing and logs nothing here.
  Sound* sound = ContentManager::Instance()->Get<Sound>(path);
  if (sound == nullptr) {
    return;
  }
  if (!sound->is_valid()) {
    // Unloaded this frame: its mixer sound is freed at the end of the frame.
    Log(LogSeverity::Error, "Sound '" + path + "' has been unloaded and will not be played");
    return;
  }
  audio::ChannelGroup* group = FindGroup(channel_group, "play sound");
  // sound() is null only before the first load, so an item that has never loaded plays nothing.
  if (group == nullptr || sound->sound() == nullptr) {
    return;
  }
  // The loop mode is set on the sound itself before every play, so each call decides looping anew.
  sound->sound()->SetMode(loop ? audio::kModeLoopNormal : audio::kModeLoopOff);
  // No channel handle is kept, so pausing, resuming, stopping and volume act later on the whole
  // group by name.
  system_->PlaySound(sound->sound(), group, false, nullptr);
}

void SoundSystem::Pause(const std::string& name) {
  // An unknown name is logged by FindGroup and nothing else happens.
  if (audio::ChannelGroup* group = FindGroup(name, "pause sound")) {
    group->SetPaused(true);
  }
}

void SoundSystem::Resume(const std::string& name) {
  if (audio::ChannelGroup* group = FindGroup(name, "resume sound")) {
    group->SetPaused(false);
  }
}

void SoundSystem::Stop(const std::string& name) {
  if (audio::ChannelGroup* group = FindGroup(name, "stop sound")) {
    group->Stop();
  }
}

bool SoundSystem::IsPaused(const std::string& name) {
  // Starts as false, so an unknown group reports that it is not paused.
  bool paused = false;
  if (audio::ChannelGroup* group = FindGroup(name, "check paused")) {
    group->GetPaused(&paused);
  }
  return paused;
}

void SoundSystem::SetChannelGroupVolume(const std::string& name, const float& volume) {
  audio::ChannelGroup* group = FindGroup(name, "set volume");
  if (group == nullptr) {
    return;
  }
  // NaN fails both comparisons below and would pass through unclamped, so it is caught first.
  if (std::isnan(volume)) {
    // There is no nearest value in range to clamp NaN to; the group keeps its volume.
    Log(LogSeverity::Warning, "Volume should be in a 0.0 to 1.0 range, ignoring NaN");
    return;
  }
  float clamped = volume;
  if (volume < 0.0f || volume > 1.0f) {
    Log(LogSeverity::Warning, "Volume should be in a 0.0 to 1.0 range, clamping");
    // For example, 1.5 gives min 1.0 and then max 1.0, while -0.2 gives min -0.2 and then max 0.0;
    // an infinity clamps in the same way.
    clamped = std::max(std::min(volume, 1.0f), 0.0f);
  }
  group->SetVolume(clamped);
}

}  // namespace moxtrell
