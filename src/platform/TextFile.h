// Text files with Windows line ends on disk: CR LF is read as LF and LF is saved as CR LF.
#pragma once

#include <string>

namespace moxtrell {

class Win32TextFile {
 public:
  bool Open(const std::string& path);
  std::string Read();
  bool Save(const std::string& path, const std::string& text);

 private:
  std::string path_ = "undefined";
  bool opened_ = false;
};

class TextFile final : public Win32TextFile {};

}  // namespace moxtrell
