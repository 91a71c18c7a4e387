// The text-file interface: whole files read and saved as text.
#pragma once

#include <string>

namespace moxtrell {

class ITextFileBase {
 public:
  virtual bool Open(const std::string& path) = 0;
  virtual std::string Read() = 0;
  virtual bool Save(const std::string& path, const std::string& text) = 0;
  virtual ~ITextFileBase() = default;
};

}  // namespace moxtrell
