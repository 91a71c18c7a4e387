// Mouse areas: registration with their widget and the mouse, the hit test through the widget's
// world matrix and the picture's projection, and the callbacks.
#include "input/MouseArea.h"

#include <cmath>
#include <utility>

#include "core/Log.h"
#include "d3d11/elements/D3D11Widget.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "input/Mouse.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"

namespace moxtrell {

using namespace math;

namespace {

std::uint64_t g_next_serial = 0;

}  // namespace

MouseArea::MouseArea(const v8::FunctionCallbackInfo<v8::Value>& args) : serial_(++g_next_serial) {
  JSWrapper wrapper(args);
  if (!wrapper.Check("O")) {
    return;
  }
  D3D11Widget* widget = wrapper.Object<D3D11Widget>(0);
  if (widget == nullptr) {
    Log(LogSeverity::Error,
        wrapper.CallName() + "The first argument is not a widget, the area has none and never reacts");
    return;
  }
  parent_ = widget;
  D3D11Widget::set_mouse_area_release([](MouseArea* area) { area->set_widget(nullptr); });
  widget->AddMouseArea(this);
  Mouse::Instance()->AddMouseArea(this);
}

MouseArea::~MouseArea() {
  if (parent_ != nullptr) {
    parent_->RemoveMouseArea(this);
  }
  Mouse::Instance()->RemoveMouseArea(this);
}

float MouseArea::z() const { return parent_ != nullptr ? std::as_const(*parent_).translation().z : 0.0f; }

bool MouseArea::Contains(const XMMATRIX& world, const XMFLOAT2& resolution, const MousePoint& screen,
                         const XMFLOAT2& offset, const XMFLOAT2& scale) {
  const XMMATRIX projection = XMMatrixOrthographicRH(resolution.x, resolution.y, 0.0f, 1.0f);
  XMVECTOR determinant;
  const XMMATRIX inverse = XMMatrixInverse(&determinant, world * projection);
  // Without an inverse there is no local point under the cursor, whatever numbers the
  // inversion gave.
  const float d = XMVectorGetX(determinant);
  if (d == 0.0f || !std::isfinite(d)) {
    return false;
  }
  const XMVECTOR local = XMVector4Transform(XMVectorSet(screen.x, screen.y, 0.0f, 1.0f), inverse);
  const float x = XMVectorGetX(local);
  const float y = XMVectorGetY(local);
  // Bounds included; a NaN fails every comparison.
  return offset.x <= x && x <= offset.x + scale.x && offset.y <= y && y <= offset.y + scale.y;
}

bool MouseArea::Check(Mouse& mouse, bool& first) {
  if (parent_ == nullptr || !JSStateWrapper::alive()) {
    return false;
  }
  // The callbacks may run a full collection (Game.cleanUp) after dropping the last reference
  // to this area or to its widget. Holding both script objects until the test is over keeps
  // their engine objects from being deleted under it; they go at the next collection. One
  // whose script object is gone already only waits for its deletion and takes no part.
  v8::Isolate* isolate = JSStateWrapper::Instance()->isolate();
  v8::HandleScope scope(isolate);
  if (object_.IsEmpty() || parent_->object_.IsEmpty()) {
    return false;
  }
  [[maybe_unused]] const v8::Local<v8::Object> self_held = v8::Local<v8::Object>::New(isolate, object_);
  [[maybe_unused]] const v8::Local<v8::Object> widget_held = v8::Local<v8::Object>::New(isolate, parent_->object_);

  const XMFLOAT2& resolution = D3D11RenderSettings::Instance()->resolution();
  const bool inside = Contains(parent_->world_matrix(), resolution, mouse.Position(MousePosition::Screen),
                               offset_, scale_);
  if (!inside) {
    Leave(mouse);
    return false;
  }
  if (!hovered_ && first) {
    hovered_ = true;
    on_enter_.Call();
  }
  for (int b = 0; b < Mouse::kButtonCount; ++b) {
    const MouseButton button = static_cast<MouseButton>(b);
    const bool double_clicked = mouse.is_double_clicked(button);
    if (mouse.is_down(button) || double_clicked) {
      if (first) {
        on_down_.Call(b);
      }
    }
    if (mouse.is_pressed(button) || double_clicked) {
      pressed_inside_[b] = true;
      if (first) {
        on_pressed_.Call(b);
      }
    }
    if (mouse.is_released(button) && pressed_inside_[b]) {
      pressed_inside_[b] = false;
      if (first) {
        on_released_.Call(b);
      }
    }
  }
  if (!first) {
    // A higher area has the cursor: this one is covered.
    Leave(mouse);
  }
  return true;
}

void MouseArea::Leave(Mouse& mouse) {
  if (hovered_) {
    hovered_ = false;
    on_leave_.Call();
  }
  for (int b = 0; b < Mouse::kButtonCount; ++b) {
    if (mouse.is_down(static_cast<MouseButton>(b))) {
      pressed_inside_[b] = false;
    }
  }
}

}  // namespace moxtrell
