// Keyboard state for the scripts, fed by the key events the window queues.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "js/JSObject.h"

namespace moxtrell {

struct KeyData {
  int32_t type = 0;  // 0 down, 1 up; anything else is ignored
  int32_t key = 0;   // virtual-key code
};

struct KeyState {
  bool down = false;
  bool pressed = false;
  bool released = false;
};

class Keyboard : public JSObject {
 public:
  // Virtual-key codes run from 0 to 254; 255 only names "no key yet".
  static constexpr int kKeyCount = 255;
  static constexpr int kNoKey = 255;

  static Keyboard* Instance();

  Keyboard() = default;
  ~Keyboard() override;

  void ReceiveEvent(const KeyData& event);
  void Update();

  // A code outside 0-254 has no state: the answer is false.
  bool is_pressed(const int& code) const;
  bool is_down(const int& code) const;
  bool is_released(const int& code) const;
  const int32_t& last_pressed() const { return last_pressed_; }
  const int32_t& last_released() const { return last_released_; }

  static std::string KeyName(const int& code);
  static bool ValidCode(const int& code) { return code >= 0 && code < kKeyCount; }

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  static void JSIsPressed(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSIsDown(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSIsReleased(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSLastPressed(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSLastReleased(const v8::FunctionCallbackInfo<v8::Value>& args);

  std::deque<KeyData> queue_;
  KeyState states_[kKeyCount];
  int32_t last_pressed_ = kNoKey;
  int32_t last_released_ = kNoKey;
};

}  // namespace moxtrell
