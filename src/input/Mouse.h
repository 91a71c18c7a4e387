// Mouse state for the scripts, fed by the mouse events the window queues.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "js/JSObject.h"

namespace moxtrell {

class MouseArea;

struct MouseData {
  int32_t type = 0;  // 0 down, 1 up, 2 wheel down, 3 wheel up, 4 double click, 5 move
  int32_t button = 0;
  int32_t x = 0;  // window client pixels
  int32_t y = 0;
};

enum class MouseButton : int {
  Left = 0,
  Right = 1,
  Middle = 2,
};

enum class MousePosition : int {
  Screen = 0,
  Relative = 1,
  Absolute = 2,
};

struct ButtonState {
  bool down = false;
  bool pressed = false;
  bool released = false;
  bool double_clicked = false;
};

struct MousePoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Where the picture lies in the window (the letterbox viewport, window pixels) and the render
// resolution it is drawn at: what Screen and Relative positions are measured against.
struct PictureFrame {
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float resolution_x = 0.0f;
  float resolution_y = 0.0f;
};

class Mouse : public JSObject {
 public:
  static constexpr int kButtonCount = 3;

  static Mouse* Instance();

  Mouse() = default;

  void ReceiveEvent(const MouseData& event);
  void Update();

  MousePoint Position(const MousePosition& mode) const;
  // The position in a mode for a cursor at (x, y) in window pixels. An axis along which the
  // picture has no extent (a minimised window) gives 0 in Screen and Relative modes.
  static MousePoint MapPosition(const MousePosition& mode, const int32_t& x, const int32_t& y,
                                const PictureFrame& frame);
  // The frame the picture is shown in right now.
  static PictureFrame CurrentFrame();

  void AddMouseArea(MouseArea* area);
  void RemoveMouseArea(MouseArea* area);

  // A button outside 0-2 has no state: its flags read as false.
  const bool& is_down(const MouseButton& button) const;
  const bool& is_pressed(const MouseButton& button) const;
  const bool& is_released(const MouseButton& button) const;
  const bool& is_double_clicked(const MouseButton& button) const;
  const bool& wheel_down() const { return wheel_down_; }
  const bool& wheel_up() const { return wheel_up_; }
  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  int32_t dx() const { return dx_; }
  int32_t dy() const { return dy_; }

  static bool ValidButton(const int& button) { return button >= 0 && button < kButtonCount; }

  static void RegisterFunctions(v8::Local<v8::Object>& object);

 private:
  const ButtonState* State(const MouseButton& button) const;
  // Lets every activated area test itself, topmost first.
  void WalkAreas();

  static void JSIsDown(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSIsPressed(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSIsReleased(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSIsDoubleClicked(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSWheelDown(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSWheelUp(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSPosition(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSMovement(const v8::FunctionCallbackInfo<v8::Value>& args);

  std::deque<MouseData> queue_;
  ButtonState buttons_[kButtonCount];
  bool wheel_down_ = false;
  bool wheel_up_ = false;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t dx_ = 0;
  int32_t dy_ = 0;
  int32_t prev_x_ = 0;
  int32_t prev_y_ = 0;
  std::vector<MouseArea*> areas_;
  bool walking_ = false;
};

}  // namespace moxtrell
