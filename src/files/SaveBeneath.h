// Writing and making files beneath the game directory only: every folder on the way is
// resolved by the kernel so that no link leads out, and a file is replaced by one written whole
// beside it. Every writer of the engine (saves, folders, painted textures, built-in shaders)
// goes through here; reads keep following links wherever they lead.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace moxtrell {

// The reasons below are worded for a game programmer and fit after "could not save ...: ":
// "its folder does not exist", "the link 'maps' leads outside the game directory", "it is
// read-only", "there is no permission to write in its folder (Permission denied)"...

// One file being saved at root + "/" + relative: written under a name of its own beside the
// file it replaces (an aside name, see AsideNames) and moved over it in one step once whole.
// A save that is dropped before Commit (the destructor) removes what it wrote.
class SaveBeneath {
 public:
  SaveBeneath() = default;
  ~SaveBeneath();
  SaveBeneath(const SaveBeneath&) = delete;
  SaveBeneath& operator=(const SaveBeneath&) = delete;

  // Resolves the path beneath root (links on the way and a link in the last part may lead
  // anywhere inside root, never out), refuses a folder, a pipe or a device there and a file
  // whose mode lets nobody write it (even when the engine runs as root), removes whatever an
  // earlier save left under the aside name and makes the aside file anew, exclusively. False
  // with *why when any step is refused.
  bool Begin(const std::string& root, const std::string& relative, std::string* why);
  // The aside file, open for reading and writing, once Begin succeeded; -1 otherwise.
  int descriptor() const { return file_; }
  bool Write(const std::string& bytes, std::string* why);
  // Flushes the aside file to the disk and closes it.
  bool Finish(std::string* why);
  // Moves the finished file over the one it replaces.
  bool Commit(std::string* why);

 private:
  void Drop();

  int folder_ = -1;
  int file_ = -1;
  std::string name_;
  std::string aside_;
};

// Begin, Write, Finish and Commit in one.
bool SaveFileBeneath(const std::string& root, const std::string& relative, const std::string& bytes,
                     std::string* why);

// Makes the folder root + "/" + relative (its last level only), resolved as a save is.
bool MakeFolderBeneath(const std::string& root, const std::string& relative, std::string* why);

// The names a save of the file called name is written under, in the order they are tried: a
// folder under the first (left there by hand or by a tool) moves the save on to the next. Each
// ends in ".saving"; a file of such a name is a save that was stopped before it was whole.
std::vector<std::string> AsideNames(const std::string& name);
// True for a name that AsideNames can give: what a killed save leaves behind.
bool IsAsideName(const std::string& name);

// Whether the kernel's own resolution beneath a folder (openat2) is tried before the walk of
// one folder at a time; tests turn it off to run the walk that older kernels get.
void UseKernelResolution(bool use);

}  // namespace moxtrell
