// The platform-neutral window interface that the game holds.
#pragma once

#include <string>

namespace moxtrell {

class IWindowBase {
 public:
  virtual void Initialise() = 0;
  virtual void Show() = 0;
  virtual void SetSize(const int& width, const int& height) = 0;
  virtual void SetName(const std::string& name) = 0;
  virtual void ProcessMessages() = 0;
  virtual void OnClose() = 0;

 protected:
  ~IWindowBase() = default;
};

}  // namespace moxtrell
