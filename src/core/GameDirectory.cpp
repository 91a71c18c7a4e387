// The game's directory, kept for every floor that reads or writes the game's files.
#include "core/GameDirectory.h"

namespace moxtrell {

namespace {

std::string& Directory() {
  static std::string directory;
  return directory;
}

}  // namespace

void GameDirectory::Set(const std::string& directory) { Directory() = directory; }

const std::string& GameDirectory::Get() { return Directory(); }

std::string GameDirectory::Path(const std::string& relative) { return Directory() + "/" + relative; }

}  // namespace moxtrell
