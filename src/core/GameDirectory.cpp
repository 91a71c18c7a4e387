// The game's directory, kept for every floor that reads or writes the game's files.
#include "core/GameDirectory.h"

#include "core/Log.h"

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

bool GameDirectory::StaysInside(const std::string& relative) {
  // "a/../b" is inside, "a/../../b" is not; links are not followed.
  int depth = 0;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) {
        Log(LogSeverity::Error, "The path '" + relative + "' leads outside the game directory, refusing it");
        return false;
      }
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace moxtrell
