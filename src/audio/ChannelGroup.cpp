// Channel groups: volume, pause and stop for every channel in them.
#include "audio/ChannelGroup.h"

#include <cmath>
#include <utility>

#include "audio/System.h"

namespace moxtrell::audio {

ChannelGroup::ChannelGroup(System* system, std::string name, ChannelGroup* parent)
    : system_(system), name_(std::move(name)), parent_(parent) {}

Result ChannelGroup::SetVolume(float volume) {
  if (!std::isfinite(volume)) {
    return Result::InvalidParam;
  }
  // The audio callback reads volume_ through AudibleVolume, so the write is made under the device
  // lock and a mix in progress never sees a half-applied change; the getter reads without it.
  System::AudioLock lock(system_);
  volume_ = volume;
  return Result::Ok;
}

Result ChannelGroup::GetVolume(float* volume) const {
  if (volume == nullptr) {
    return Result::InvalidParam;
  }
  *volume = volume_;
  return Result::Ok;
}

Result ChannelGroup::SetPaused(bool paused) {
  System::AudioLock lock(system_);
  paused_ = paused;
  return Result::Ok;
}

Result ChannelGroup::GetPaused(bool* paused) const {
  if (paused == nullptr) {
    return Result::InvalidParam;
  }
  *paused = paused_;
  return Result::Ok;
}

// The mixer stops every voice whose group IsWithin this one, so groups nested below are stopped
// too, while this group's own volume and pause are kept.
Result ChannelGroup::Stop() { return system_->StopGroup(this); }

Result ChannelGroup::GetNumChannels(int* channels) const {
  if (channels == nullptr) {
    return Result::InvalidParam;
  }
  *channels = system_->CountChannels(this);
  return Result::Ok;
}

Result ChannelGroup::GetParent(ChannelGroup** parent) const {
  if (parent == nullptr) {
    return Result::InvalidParam;
  }
  *parent = parent_;
  return Result::Ok;
}

// Walks up the parent chain, counting the group itself; a group made by CreateChannelGroup has the
// master as parent, so IsWithin(master) is true for it.
bool ChannelGroup::IsWithin(const ChannelGroup* group) const {
  for (const ChannelGroup* g = this; g != nullptr; g = g->parent_) {
    if (g == group) {
      return true;
    }
  }
  return false;
}

// One paused group anywhere up the chain silences the channel, whatever the groups below it say.
bool ChannelGroup::AudiblePaused() const {
  for (const ChannelGroup* g = this; g != nullptr; g = g->parent_) {
    if (g->paused_) {
      return true;
    }
  }
  return false;
}

// Multiplies the volumes up the chain: 0.5 under a master at 0.8 gives 0.4, which the mixer then
// multiplies by the voice's own volume.
float ChannelGroup::AudibleVolume() const {
  float volume = 1.0f;
  for (const ChannelGroup* g = this; g != nullptr; g = g->parent_) {
    volume *= g->volume_;
  }
  return volume;
}

}  // namespace moxtrell::audio
