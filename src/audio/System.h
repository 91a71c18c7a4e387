// The sound system: one audio output, the sounds and channel groups made through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/AudioTypes.h"
#include "audio/Channel.h"
#include "audio/ChannelGroup.h"
#include "audio/Mixer.h"
#include "audio/Result.h"
#include "audio/Sound.h"

namespace moxtrell::audio {

class System;

// Makes a system that is not yet initialised; free it with System::Release.
Result SystemCreate(System** system);

// Everything here is called from one thread (the game loop); the mixing runs on SDL's audio
// thread, and every change to what it reads is made under the audio device's lock.
//
// Apart from GetVersion, Init and Release, the operations need an initialised system and
// return Result::Uninitialized otherwise. Sounds and groups outlive Close and can be used again
// after a new Init; Release frees every one of them.
class System {
 public:
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // Opens the default output (float stereo at the device's rate) through SDL, which honours
  // SDL_AUDIODRIVER ("disk" writes to SDL_DISKAUDIOFILE, "dummy" discards), with
  // `max_channels` channels to play on (1 to kMaxChannels).
  Result Init(int max_channels, InitFlags flags);
  // Stops every channel and closes the output.
  Result Close();
  // Closes the output if it is open, frees every sound and group, and frees the system.
  Result Release();
  // Release for a program that is ending: the output falls silent at once, but SDL's own wait
  // for the device to play out its last buffers (two buffer periods and the one in progress,
  // about 50 ms) is left to a thread of its own, which the process does not wait for. An
  // output that opens later waits for it first. A disk output still ends with every buffer
  // mixed before the call.
  Result ReleaseAtExit();
  // Called once a frame; reports Result::Output when the output device has gone away.
  Result Update();

  Result GetVersion(uint32_t* version) const;
  Result GetSoftwareFormat(int* sample_rate, int* channels) const;
  Result GetChannelsPlaying(int* channels) const;
  // SDL's own words for the last Result::Output.
  const std::string& output_error() const { return output_error_; }

  // Decodes the whole file now; `mode` is kModeDefault or a loop mode.
  Result CreateSound(const char* path, Mode mode, Sound** sound);
  // A new group under the master group; names need not be unique (null counts as "").
  Result CreateChannelGroup(const char* name, ChannelGroup** group);
  Result GetMasterChannelGroup(ChannelGroup** group);
  // Starts the sound from its beginning on a new channel in `group` (null: the master group),
  // looping if the sound's mode says so at this moment. `channel` may be null.
  Result PlaySound(Sound* sound, ChannelGroup* group, bool paused, Channel* channel);

  // Holds off the audio callback while mixer state changes; does nothing while no output is
  // open.
  class AudioLock {
   public:
    explicit AudioLock(const System* system);
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
    ~AudioLock();

   private:
    uint32_t device_ = 0;
  };

 private:
  friend Result SystemCreate(System** system);
  friend class Channel;
  friend class ChannelGroup;
  friend class Sound;

  System();
  ~System();

  static void AudioCallback(void* userdata, uint8_t* stream, int length);
  // Closes the output; without `wait`, SDL finishes closing the device on a thread of its own.
  void CloseOutput(bool wait = true);
  Result ReleaseSound(Sound* sound);
  Result StopGroup(const ChannelGroup* group);
  int CountChannels(const ChannelGroup* group) const;

  uint32_t device_ = 0;
  bool initialised_ = false;
  Mixer mixer_;
  ChannelGroup* master_ = nullptr;
  std::vector<ChannelGroup*> groups_;
  std::vector<Sound*> sounds_;
  std::string output_error_;
};

}  // namespace moxtrell::audio
