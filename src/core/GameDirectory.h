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
};

}  // namespace moxtrell
