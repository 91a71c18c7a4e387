// Text files with Windows line ends on disk: CR LF is read as LF and LF is saved as CR LF.
#pragma once

#include <string>

namespace moxtrell {

class Win32TextFile {
 public:
  bool Open(const std::string& path);
  std::string Read();
  // The path's folder is taken as it is, links and all; only the file is made beneath it.
  bool Save(const std::string& path, const std::string& text);
  // A file of a game: the path is resolved beneath root, never through a link that leads out
  // of it (links that stay inside are followed). Logs why it failed, as Save does.
  bool SaveInside(const std::string& root, const std::string& relative, const std::string& text);
  // SaveInside without a line in the log: false with *why.
  static bool WriteInside(const std::string& root, const std::string& relative, const std::string& text,
                          std::string* why);

 private:
  std::string path_ = "undefined";
  bool opened_ = false;
};

class TextFile final : public Win32TextFile {};

}  // namespace moxtrell
