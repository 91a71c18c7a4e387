// A named group of channels with one volume and one pause for all of them.
#pragma once

#include <string>

#include "audio/Result.h"

namespace moxtrell::audio {

class System;

// Groups nest: each has a parent (the master group, for every group that System makes), and a
// channel is heard at the product of its own and every enclosing group's volume, and only
// while none of them is paused.
class ChannelGroup {
 public:
  ChannelGroup(const ChannelGroup&) = delete;
  ChannelGroup& operator=(const ChannelGroup&) = delete;

  // Linear gain, 1 for unity; any finite value (negative inverts). NaN and infinities are
  // refused.
  Result SetVolume(float volume);
  Result GetVolume(float* volume) const;

  // A paused group holds its channels where they are: they neither sound nor advance, and a
  // sound started into the group waits at its first frame until the group resumes.
  Result SetPaused(bool paused);
  Result GetPaused(bool* paused) const;

  // Stops every channel in this group and in the groups nested in it; the group stays usable.
  Result Stop();

  // Channels currently in this group and the groups nested in it, paused ones included.
  Result GetNumChannels(int* channels) const;
  Result GetParent(ChannelGroup** parent) const;
  const std::string& name() const { return name_; }

 private:
  friend class System;
  friend class Mixer;

  ChannelGroup(System* system, std::string name, ChannelGroup* parent);
  ~ChannelGroup() = default;

  // True when this group is `group` or nested in it.
  bool IsWithin(const ChannelGroup* group) const;
  // Whether, and how loud, this group's channels are heard, its parents included.
  bool AudiblePaused() const;
  float AudibleVolume() const;

  System* system_ = nullptr;
  std::string name_;
  ChannelGroup* parent_ = nullptr;
  float volume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace moxtrell::audio
