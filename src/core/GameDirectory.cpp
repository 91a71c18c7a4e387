// The game's directory, kept for every floor that reads or writes the game's files.
#include "core/GameDirectory.h"

#include "core/Log.h"
#include "files/RegularFile.h"

namespace moxtrell {

namespace {

std::string& Directory() {
  static std::string directory;
  return directory;
}

// The path as a log line can hold it: a NUL written out would end the line for many readers.
std::string Shown(const std::string& path) {
  std::string shown;
  for (const char c : path) {
    if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

void GameDirectory::Set(const std::string& directory) { Directory() = directory; }

const std::string& GameDirectory::Get() { return Directory(); }

std::string GameDirectory::Path(const std::string& relative) { return Directory() + "/" + relative; }

bool GameDirectory::StaysInside(const std::string& relative) {
  if (ClimbsOut(relative)) {
    Log(LogSeverity::Error, "The path '" + relative + "' leads outside the game directory, refusing it");
    return false;
  }
  return true;
}

bool GameDirectory::Readable(const std::string& relative) {
  if (!StaysInside(relative)) {
    return false;
  }
  if (FileKindAt(Path(relative)) == FileKind::Other) {
    Log(LogSeverity::Error, "The path '" + relative + "' names " + kNotAFile + ", refusing it");
    return false;
  }
  return true;
}

bool GameDirectory::Accepts(const std::string& path, const std::string& caller) {
  if (path.find('\0') != std::string::npos) {
    Log(LogSeverity::Error, caller + "The path '" + Shown(path) + "' holds a NUL character, refusing it");
    return false;
  }
  if (!path.empty() && path[0] == '/') {
    // Path() puts the game directory in front of every path: "/tmp" names <game>//tmp.
    const std::size_t start = path.find_first_not_of('/');
    const std::string inside = start == std::string::npos ? "" : path.substr(start);
    Log(LogSeverity::Warning, caller + "The absolute path '" + path + "' is taken inside the game directory, as '" +
                                  Directory() + "/" + inside + "'");
  }
  return true;
}

}  // namespace moxtrell
