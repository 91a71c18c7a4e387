// The base of every content item, the content-type numbers, the content commands and the row
// that describes one kind of content.
#pragma once

#include <string>

#include "core/AllocatedMemory.h"

namespace moxtrell {

enum class ContentTypes : int {
  Script = 0,
  Texture = 1,
  Shader = 2,
  Effect = 3,
  Material = 4,
  Model = 5,
  Sound = 6,
  Custom = 7,
  Vantle = 8,
  Anim = 9,
  Unknown = 10,
};

enum class ContentCommand : int {
  Load = 0,
  Reload = 1,
  Unload = 2,
};

class Content {
 public:
  explicit Content(const ContentTypes& type) : type_(type) {}
  virtual void Load(const std::string& path);
  virtual ~Content() = default;

  void Validate() { valid_ = true; }
  void Invalidate() { valid_ = false; }
  const bool& is_valid() const { return valid_; }
  const ContentTypes& type() const { return type_; }

  // The one rule of every kind for a file it cannot use: on a first load that is fatal (the
  // kind's own message); on a hot reload the item keeps the version it had, calls FailReload
  // and the manager logs the failed reload instead of a success. Only the manager knows which
  // load this is, so it runs Load through these two.
  void FirstLoad(const std::string& path);
  // False when the item kept the version loaded before.
  bool HotReload(const std::string& path);
  // True when the item was made from text the engine holds rather than from its file (which
  // the game lacks): there is no file to watch.
  const bool& held_in_memory() const { return held_in_memory_; }

 protected:
  void set_held_in_memory(bool held) { held_in_memory_ = held; }
  // True while Load runs as a hot reload into this item.
  const bool& reloading() const { return reloading_; }
  // Called from a Load that keeps the version loaded before; from a first load it means nothing.
  void FailReload() { reload_failed_ = true; }

 private:
  ContentTypes type_;
  bool valid_ = false;
  bool reloading_ = false;
  bool reload_failed_ = false;
  bool held_in_memory_ = false;
};

// One kind of content item: the name scripts and vantles give it, its type and what makes an
// item of its class. The item classes sit on the floors above, so the table of kinds is the
// composition root's; the content manager is handed it at start-up.
struct ContentKind {
  const char* name;
  ContentTypes type;
  Content* (*create)();
};

// A row's factory: a new item of the class, through the allocator.
template <typename T>
Content* CreateContentOf() {
  return AllocatedMemory::Construct<T>();
}

}  // namespace moxtrell
