// Mouse state: the queued mouse events applied once a frame, and the three position modes.
#include "input/Mouse.h"

#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11Viewport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/SharedPtr.h"
#include "input/MouseArea.h"
#include "platform/IWindowBase.h"

namespace moxtrell {

namespace {

// One axis of a Screen position: the picture's start maps to -1 and its end to 1.
float ScreenAxis(const int32_t& position, const float& start, const float& extent) {
  if (!(extent > 0.0f)) {
    return 0.0f;
  }
  const float value = (static_cast<float>(position) - start) / extent * 2.0f - 1.0f;
  return std::clamp(value, -1.0f, 1.0f);
}

// The answer for a flag that a button without a state entry would have.
const bool kNoFlag = false;

}  // namespace

Mouse* Mouse::Instance() {
  static SharedPtr<Mouse> instance(AllocatedMemory::Construct<Mouse>());
  return instance.get();
}

void Mouse::ReceiveEvent(const MouseData& event) { queue_.push_back(event); }

void Mouse::Update() {
  for (ButtonState& state : buttons_) {
    state.pressed = false;
    state.released = false;
    state.double_clicked = false;
  }
  wheel_down_ = false;
  wheel_up_ = false;

  while (!queue_.empty()) {
    const MouseData event = queue_.front();
    queue_.pop_front();
    const bool has_button = event.type == 0 || event.type == 1 || event.type == 4;
    // A button event for a button without a state entry is dropped whole, position included.
    if (has_button && !ValidButton(event.button)) {
      continue;
    }
    switch (event.type) {
      case 0:
        buttons_[event.button].down = true;
        buttons_[event.button].pressed = true;
        x_ = event.x;
        y_ = event.y;
        break;
      case 1:
        buttons_[event.button].down = false;
        buttons_[event.button].released = true;
        break;
      case 2: wheel_down_ = true; break;
      case 3: wheel_up_ = true; break;
      case 4:
        buttons_[event.button].down = true;
        buttons_[event.button].double_clicked = true;
        x_ = event.x;
        y_ = event.y;
        break;
      case 5:
        x_ = event.x;
        y_ = event.y;
        break;
      default: break;
    }
  }

  dx_ = x_ - prev_x_;
  dy_ = y_ - prev_y_;
  prev_x_ = x_;
  prev_y_ = y_;

  WalkAreas();
}

void Mouse::WalkAreas() {
  // Highest z first; equal z by age, so the same area takes the cursor every frame. A NaN z
  // counts as the lowest, which keeps the order strict.
  const auto depth = [](const MouseArea* area) {
    const float z = area->z();
    return std::isnan(z) ? -std::numeric_limits<float>::infinity() : z;
  };
  std::sort(areas_.begin(), areas_.end(), [&depth](const MouseArea* a, const MouseArea* b) {
    const float za = depth(a);
    const float zb = depth(b);
    return za > zb || (za == zb && a->serial() < b->serial());
  });
  // The callbacks may create areas (appended, so they are tested in this walk) and delete
  // them (a collection from a script): removals only blank their entry until the walk is
  // over, so no area is skipped or tested twice.
  walking_ = true;
  bool first = true;
  for (size_t i = 0; i < areas_.size(); ++i) {
    MouseArea* area = areas_[i];
    if (area == nullptr || !area->activated()) {
      continue;
    }
    if (area->Check(*this, first)) {
      first = false;
    }
  }
  walking_ = false;
  areas_.erase(std::remove(areas_.begin(), areas_.end(), nullptr), areas_.end());
}

MousePoint Mouse::MapPosition(const MousePosition& mode, const int32_t& x, const int32_t& y,
                              const PictureFrame& frame) {
  MousePoint point;
  switch (mode) {
    case MousePosition::Absolute:
      point.x = static_cast<float>(x);
      point.y = static_cast<float>(y);
      break;
    case MousePosition::Screen:
      point.x = ScreenAxis(x, frame.left, frame.width);
      point.y = ScreenAxis(y, frame.top, frame.height);
      break;
    case MousePosition::Relative:
      point.x = ScreenAxis(x, frame.left, frame.width) * frame.resolution_x * 0.5f;
      point.y = ScreenAxis(y, frame.top, frame.height) * frame.resolution_y * 0.5f;
      break;
  }
  return point;
}

PictureFrame Mouse::CurrentFrame() {
  PictureFrame frame;
  // The picture is the device's letterbox at the render resolution; before the device has
  // made its letterbox, the whole window at the start-up resolution.
  D3D11Viewport* letterbox =
      D3D11RenderDevice::exists() ? D3D11RenderDevice::Instance()->viewport() : nullptr;
  if (letterbox != nullptr && letterbox->valid()) {
    frame.left = letterbox->x();
    frame.top = letterbox->y();
    frame.width = letterbox->width();
    frame.height = letterbox->height();
    const math::XMFLOAT2& resolution = D3D11RenderSettings::Instance()->resolution();
    frame.resolution_x = resolution.x;
    frame.resolution_y = resolution.y;
    return frame;
  }
  const IWindowBase* window = HeldWindow();
  if (window != nullptr) {
    frame.width = static_cast<float>(window->width());
    frame.height = static_cast<float>(window->height());
  }
  frame.resolution_x = 640.0f;
  frame.resolution_y = 480.0f;
  return frame;
}

MousePoint Mouse::Position(const MousePosition& mode) const {
  return MapPosition(mode, x_, y_, CurrentFrame());
}

void Mouse::AddMouseArea(MouseArea* area) { areas_.push_back(area); }

void Mouse::RemoveMouseArea(MouseArea* area) {
  auto found = std::find(areas_.begin(), areas_.end(), area);
  if (found == areas_.end()) {
    return;
  }
  if (walking_) {
    *found = nullptr;
  } else {
    areas_.erase(found);
  }
}

const ButtonState* Mouse::State(const MouseButton& button) const {
  const int index = static_cast<int>(button);
  return ValidButton(index) ? &buttons_[index] : nullptr;
}

const bool& Mouse::is_down(const MouseButton& button) const {
  const ButtonState* state = State(button);
  return state != nullptr ? state->down : kNoFlag;
}

const bool& Mouse::is_pressed(const MouseButton& button) const {
  const ButtonState* state = State(button);
  return state != nullptr ? state->pressed : kNoFlag;
}

const bool& Mouse::is_released(const MouseButton& button) const {
  const ButtonState* state = State(button);
  return state != nullptr ? state->released : kNoFlag;
}

const bool& Mouse::is_double_clicked(const MouseButton& button) const {
  const ButtonState* state = State(button);
  return state != nullptr ? state->double_clicked : kNoFlag;
}

}  // namespace moxtrell
