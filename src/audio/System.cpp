// The sound system: SDL audio output, and the sounds and groups that feed the mixer.
#include "audio/System.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "audio/SoundDecoder.h"

namespace moxtrell::audio {

namespace {

// Asked for when the driver cannot tell its own rate (the disk and dummy drivers among them).
constexpr int kFallbackRate = 48000;
// About 21 ms at 48 kHz: short enough for game sounds, long enough for a software mixer.
constexpr Uint16 kBufferFrames = 1024;

// Devices still closing on threads of their own. SDL's audio state is not to be changed from
// two threads at once, so an output that opens waits for them. Never freed: a closing may
// still be running while the process ends.
struct Closings {
  std::mutex mutex;
  std::condition_variable done;
  int running = 0;
};

Closings& PendingClosings() {
  static Closings* closings = new Closings();
  return *closings;
}

void WaitForClosings() {
  Closings& closings = PendingClosings();
  std::unique_lock<std::mutex> lock(closings.mutex);
  closings.done.wait(lock, [&closings] { return closings.running == 0; });
}

void CloseDevice(SDL_AudioDeviceID device) {
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CloseDeviceAside(SDL_AudioDeviceID device) {
  Closings& closings = PendingClosings();
  {
    std::lock_guard<std::mutex> lock(closings.mutex);
    ++closings.running;
  }
  try {
    std::thread([device, &closings] {
      CloseDevice(device);
      std::lock_guard<std::mutex> lock(closings.mutex);
      --closings.running;
      closings.done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    {
      std::lock_guard<std::mutex> lock(closings.mutex);
      --closings.running;
    }
    CloseDevice(device);
  }
}

int DefaultOutputRate() {
  SDL_AudioSpec spec{};
  if (SDL_GetDefaultAudioInfo(nullptr, &spec, 0) == 0 && spec.freq > 0) {
    return spec.freq;
  }
  return kFallbackRate;
}

}  // namespace

Result SystemCreate(System** system) {
  if (system == nullptr) {
    return Result::InvalidParam;
  }
  *system = new (std::nothrow) System();
  if (*system == nullptr || (*system)->master_ == nullptr) {
    delete *system;
    *system = nullptr;
    return Result::Memory;
  }
  return Result::Ok;
}

System::System() : master_(new (std::nothrow) ChannelGroup(this, "master", nullptr)) {}

System::~System() {
  for (Sound* sound : sounds_) {
    delete sound;
  }
  for (ChannelGroup* group : groups_) {
    delete group;
  }
  delete master_;
}

System::AudioLock::AudioLock(const System* system) : device_(system->device_) {
  if (device_ != 0) {
    SDL_LockAudioDevice(device_);
  }
}

System::AudioLock::~AudioLock() {
  if (device_ != 0) {
    SDL_UnlockAudioDevice(device_);
  }
}

Result System::Init(int max_channels, InitFlags flags) {
  if (initialised_) {
    return Result::Initialized;
  }
  if (max_channels < 1 || max_channels > kMaxChannels || flags != kInitNormal) {
    return Result::InvalidParam;
  }
  WaitForClosings();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    output_error_ = SDL_GetError();
    return Result::Output;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = DefaultOutputRate();
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = &System::AudioCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // The format and channels stay ours (SDL converts if the hardware differs); the rate is the
  // device's, and the mixer resamples to it.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &wanted, &obtained,
      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device == 0) {
    output_error_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Result::Output;
  }
  // The callback does not run before the device is unpaused, so no lock is needed yet.
  mixer_.Reset(max_channels, obtained.freq);
  device_ = device;
  initialised_ = true;
  output_error_.clear();
  SDL_PauseAudioDevice(device_, 0);
  return Result::Ok;
}

void System::CloseOutput(bool wait) {
  if (wait) {
    // Closing joins the audio thread, so the mixer is ours alone afterwards.
    CloseDevice(device_);
  } else {
    // Pausing takes the device's lock, and a paused device never calls back again: the mixer
    // is ours alone as soon as this returns.
    SDL_PauseAudioDevice(device_, 1);
    CloseDeviceAside(device_);
  }
  device_ = 0;
  mixer_.Clear();
  initialised_ = false;
}

Result System::Close() {
  if (!initialised_) {
    return Result::Uninitialized;
  }
  CloseOutput();
  return Result::Ok;
}

Result System::Release() {
  if (initialised_) {
    CloseOutput();
  }
  delete this;
  return Result::Ok;
}

Result System::ReleaseAtExit() {
  if (initialised_) {
    CloseOutput(false);
  }
  delete this;
  return Result::Ok;
}

Result System::Update() {
  if (!initialised_) {
    return Result::Uninitialized;
  }
  if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
    output_error_ = "The audio device has stopped";
    return Result::Output;
  }
  return Result::Ok;
}

Result System::GetVersion(uint32_t* version) const {
  if (version == nullptr) {
    return Result::InvalidParam;
  }
  *version = kVersion;
  return Result::Ok;
}

Result System::GetSoftwareFormat(int* sample_rate, int* channels) const {
  if (!initialised_) {
    return Result::Uninitialized;
  }
  if (sample_rate == nullptr && channels == nullptr) {
    return Result::InvalidParam;
  }
  if (sample_rate != nullptr) {
    *sample_rate = mixer_.output_rate();
  }
  if (channels != nullptr) {
    *channels = 2;
  }
  return Result::Ok;
}

Result System::GetChannelsPlaying(int* channels) const {
  if (channels == nullptr) {
    return Result::InvalidParam;
  }
  if (!initialised_) {
    return Result::Uninitialized;
  }
  *channels = CountChannels(nullptr);
  return Result::Ok;
}

Result System::CreateSound(const char* path, Mode mode, Sound** sound) {
  if (sound == nullptr) {
    return Result::InvalidParam;
  }
  *sound = nullptr;
  if (path == nullptr || !IsValidMode(mode)) {
    return Result::InvalidParam;
  }
  if (!initialised_) {
    return Result::Uninitialized;
  }
  DecodedSound decoded;
  const Result result = SoundDecoder::Decode(path, &decoded);
  if (result != Result::Ok) {
    return result;
  }
  Sound* made = new (std::nothrow) Sound(this, decoded.samples, decoded.frames, decoded.channels,
                                         decoded.sample_rate, mode);
  if (made == nullptr) {
    std::free(decoded.samples);
    return Result::Memory;
  }
  sounds_.push_back(made);
  *sound = made;
  return Result::Ok;
}

Result System::CreateChannelGroup(const char* name, ChannelGroup** group) {
  if (group == nullptr) {
    return Result::InvalidParam;
  }
  *group = nullptr;
  if (!initialised_) {
    return Result::Uninitialized;
  }
  ChannelGroup* made = new (std::nothrow) ChannelGroup(this, name != nullptr ? name : "", master_);
  if (made == nullptr) {
    return Result::Memory;
  }
  groups_.push_back(made);
  *group = made;
  return Result::Ok;
}

Result System::GetMasterChannelGroup(ChannelGroup** group) {
  if (group == nullptr) {
    return Result::InvalidParam;
  }
  if (!initialised_) {
    return Result::Uninitialized;
  }
  *group = master_;
  return Result::Ok;
}

Result System::PlaySound(Sound* sound, ChannelGroup* group, bool paused, Channel* channel) {
  if (channel != nullptr) {
    *channel = Channel();
  }
  if (sound == nullptr || sound->system_ != this || (group != nullptr && group->system_ != this)) {
    return Result::InvalidParam;
  }
  if (!initialised_) {
    return Result::Uninitialized;
  }
  if (group == nullptr) {
    group = master_;
  }
  const bool loop = (sound->mode_ & kModeLoopNormal) != 0;
  AudioLock lock(this);
  uint32_t serial = 0;
  const int slot = mixer_.Start(sound, group, loop, paused, &serial);
  if (channel != nullptr) {
    *channel = Channel(this, slot, serial);
  }
  return Result::Ok;
}

Result System::ReleaseSound(Sound* sound) {
  auto found = std::find(sounds_.begin(), sounds_.end(), sound);
  if (found == sounds_.end()) {
    return Result::InvalidParam;
  }
  {
    // No channel may read the samples once they are freed.
    AudioLock lock(this);
    mixer_.StopSound(sound);
  }
  sounds_.erase(found);
  delete sound;
  return Result::Ok;
}

Result System::StopGroup(const ChannelGroup* group) {
  AudioLock lock(this);
  mixer_.StopGroup(group);
  return Result::Ok;
}

int System::CountChannels(const ChannelGroup* group) const {
  AudioLock lock(this);
  return mixer_.CountActive(group);
}

void System::AudioCallback(void* userdata, uint8_t* stream, int length) {
  System* system = static_cast<System*>(userdata);
  system->mixer_.Mix(reinterpret_cast<float*>(stream),
                     length / static_cast<int>(2 * sizeof(float)));
}

}  // namespace moxtrell::audio
