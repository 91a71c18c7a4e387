// "MouseArea": a clickable rectangle in a widget's own space that calls script functions when
// the cursor enters or leaves it and when a button is held, pressed or released over it.
#pragma once

#include <cstdint>

#include <v8.h>

#include "js/JSFunctionCallback.h"
#include "js/JSObject.h"
#include "math/Math.h"

namespace moxtrell {

class D3D11Widget;
class Mouse;
struct MousePoint;

class MouseArea : public JSObject {
 public:
  // The first argument is the widget; without one the area is registered nowhere and never
  // reacts.
  explicit MouseArea(const v8::FunctionCallbackInfo<v8::Value>& args);
  ~MouseArea() override;

  // The hit test with its callbacks, for the mouse's walk; true when the cursor is over the
  // area. first is false once a higher area has taken the cursor this frame.
  bool Check(Mouse& mouse, bool& first);

  // Whether a cursor at the Screen position lies on the rectangle offset .. offset + scale of
  // a widget with this world matrix, for a picture of this render resolution. A matrix
  // without an inverse (a widget of zero size) never has the cursor.
  static bool Contains(const math::XMMATRIX& world, const math::XMFLOAT2& resolution,
                       const MousePoint& screen, const math::XMFLOAT2& offset,
                       const math::XMFLOAT2& scale);

  bool& activated() { return activated_; }
  D3D11Widget* widget() const { return parent_; }
  // Called by a widget that goes first.
  void set_widget(D3D11Widget* widget) { parent_ = widget; }
  // The z of the widget's translation, 0 without a widget: the mouse walks the highest first.
  float z() const;
  // Construction order: areas of equal z are walked oldest first, every frame the same.
  std::uint64_t serial() const { return serial_; }

  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  // The leave step: a hovered area is told once, and buttons held across the edge forget
  // that they were pressed inside.
  void Leave(Mouse& mouse);

  static void JSSetScale(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSScale(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetOffset(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSOffset(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetOnEnter(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetOnLeave(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetOnDown(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetOnPressed(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetOnReleased(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetActivated(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSActivated(const v8::FunctionCallbackInfo<v8::Value>& args);

  math::XMFLOAT2 scale_{1.0f, 1.0f};
  math::XMFLOAT2 offset_{0.0f, 0.0f};
  D3D11Widget* parent_ = nullptr;
  bool hovered_ = false;
  bool pressed_inside_[3] = {false, false, false};
  bool activated_ = true;
  JSFunctionCallback<> on_enter_;
  JSFunctionCallback<> on_leave_;
  JSFunctionCallback<int> on_down_;
  JSFunctionCallback<int> on_pressed_;
  JSFunctionCallback<int> on_released_;
  std::uint64_t serial_ = 0;
};

}  // namespace moxtrell
