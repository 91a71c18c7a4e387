// The base of every content item, the content-type numbers, the content commands and the row
// that describes one kind of content.
#pragma once

#include <string>

#include "core/AllocatedMemory.h"
#include "core/Log.h"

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

// What one Load made of its file. A kind says only this; the content manager alone decides
// what follows: a first load that failed makes the kind's fatal stop, and a reload that did not
// load keeps the version the item had and says so.
enum class LoadOutcome : int {
  // The file was used.
  Loaded,
  // The file could not be used and the reasons are logged: a first load leaves the item with
  // its defaults, which the game may use.
  Defaults,
  // The file could not be used and nothing was made of it; the reasons are logged. Not fatal:
  // the item holds nothing until a reload of a mended file.
  Refused,
  // The file could not be used: a first load stops with the fault.
  Failed,
};

struct LoadResult {
  LoadOutcome outcome = LoadOutcome::Loaded;
  // Failed: the fatal stop of a first load.
  Fault fault;
  // Failed: logged as errors, the one just before the stop of a first load, the other before a
  // reload's "Failed to hot reload"; either may be empty.
  std::string said_first;
  std::string said_on_reload;

  static LoadResult Loaded() { return LoadResult{}; }
  static LoadResult Defaults() { return LoadResult{LoadOutcome::Defaults, {}, {}, {}}; }
  static LoadResult Refused() { return LoadResult{LoadOutcome::Refused, {}, {}, {}}; }
  static LoadResult Failed(const Fault& fault, const std::string& said_on_reload,
                           const std::string& said_first = std::string()) {
    return LoadResult{LoadOutcome::Failed, fault, said_first, said_on_reload};
  }
};

class Content {
 public:
  explicit Content(const ContentTypes& type) : type_(type) {}
  // Loads the file into this item, a first load or a hot reload alike: what a reload cannot
  // use must leave the item as it was, so a kind builds the new version aside and keeps it only
  // once it loaded.
  virtual LoadResult Load(const std::string& path);
  virtual ~Content() = default;

  void Validate() { valid_ = true; }
  void Invalidate() { valid_ = false; }
  const bool& is_valid() const { return valid_; }
  const ContentTypes& type() const { return type_; }

  // True when the item was made from text the engine holds rather than from its file (which
  // the game lacks): there is no file to watch.
  const bool& held_in_memory() const { return held_in_memory_; }

 protected:
  void set_held_in_memory(bool held) { held_in_memory_ = held; }

 private:
  ContentTypes type_;
  bool valid_ = false;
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
