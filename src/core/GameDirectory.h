// The game's directory, set once at start-up; every file of the game is named through it.
#pragma once

#include <string>

namespace moxtrell {

class GameDirectory {
 public:
  // The Game object sets it from the 'src_directory' console variable when it is made.
  static void Set(const std::string& directory);
  static const std::string& Get();
  // A path relative to the game's directory, as the file calls take it.
  static std::string Path(const std::string& relative);
  // False, with the error "The path '<path>' leads outside the game directory, refusing it",
  // when the path's ".." parts climb above the game directory; judged by the text alone.
  static bool StaysInside(const std::string& relative);
  // Whether a file a script or a content file names may be read: false, with the error above,
  // when the path climbs out, and with "The path '<path>' names a pipe, a device or a socket,
  // not a file, refusing it" when it names one (a pipe would block the game, /dev/zero would be
  // read until memory runs out). A missing file or a folder is the reader's own to report.
  static bool Readable(const std::string& relative);
  // Whether a path that a script function gives can reach the file calls at all; caller names
  // the function as the log does ("(IO.write) "). False, with the error "<caller>The path
  // '<path>' holds a NUL character, refusing it" (each NUL written \0), when it holds one: the
  // file calls end the path there and would name another file. A path that starts with "/" is
  // taken inside the game directory like any other: true, with the warning "<caller>The
  // absolute path '<path>' is taken inside the game directory, as '<game directory>/<path
  // without its leading slashes>'". Climbing is StaysInside's to judge.
  static bool Accepts(const std::string& path, const std::string& caller);
};

}  // namespace moxtrell
