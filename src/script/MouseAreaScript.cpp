// The script object "MouseArea": the area's rectangle on its widget, its callbacks and whether
// it reacts.
#include "input/MouseArea.h"

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptValues.h"

namespace moxtrell {

using namespace math;

void MouseArea::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  static const JSFunctionRegister rows[] = {
      {"setScale", JSSetScale},
      {"scale", JSScale},
      {"setOffset", JSSetOffset},
      {"offset", JSOffset},
      {"setOnEnter", JSSetOnEnter},
      {"setOnLeave", JSSetOnLeave},
      {"setOnDown", JSSetOnDown},
      {"setOnPressed", JSSetOnPressed},
      {"setOnReleased", JSSetOnReleased},
      {"setActivated", JSSetActivated},
      {"activated", JSActivated},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

namespace {

// Binds a callback of the area behind the receiver. The holder keeps its function weakly, like
// every callback holder, so that it never keeps a script alive on its own; the area's script
// object refers to the function under a private key, which makes the function live exactly as
// long as that object, and so as the area. A function handed over as a literal is therefore
// not collected while the area can still call it.
template <typename Holder>
void BindCallback(const v8::FunctionCallbackInfo<v8::Value>& args, Holder MouseArea::*holder, const char* key) {
  JSWrapper wrapper(args);
  MouseArea* self = Receiver<MouseArea>(wrapper, "F");
  if (self == nullptr) {
    return;
  }
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Isolate* isolate = state->isolate();
  const v8::Local<v8::Value> function = wrapper.Argument(0);
  if (!self->object_.IsEmpty()) {
    const v8::Local<v8::Object> owner = v8::Local<v8::Object>::New(isolate, self->object_);
    owner->SetPrivate(state->context(), v8::Private::ForApi(isolate, state->NewString(key)), function).Check();
  }
  (self->*holder).SetFunction(function);
}

// The scale and the offset: set from x and y ("NN"), read as {x, y}.
void SetPair(const v8::FunctionCallbackInfo<v8::Value>& args, XMFLOAT2 MouseArea::*pair) {
  JSWrapper wrapper(args);
  if (MouseArea* self = Receiver<MouseArea>(wrapper, "NN")) {
    self->*pair = XMFLOAT2(wrapper.GetValue<float>(0, 1.0f), wrapper.GetValue<float>(1, 1.0f));
  }
}

void ReturnPair(const v8::FunctionCallbackInfo<v8::Value>& args, XMFLOAT2 MouseArea::*pair) {
  JSWrapper wrapper(args);
  if (MouseArea* self = wrapper.Self<MouseArea>()) {
    const XMFLOAT2& value = self->*pair;
    wrapper.ReturnValue(NewNumberObject({{"x", value.x}, {"y", value.y}}));
  }
}

}  // namespace

void MouseArea::JSSetScale(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetPair(args, &MouseArea::scale_);
}

void MouseArea::JSScale(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnPair(args, &MouseArea::scale_);
}

void MouseArea::JSSetOffset(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetPair(args, &MouseArea::offset_);
}

void MouseArea::JSOffset(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnPair(args, &MouseArea::offset_);
}

void MouseArea::JSSetOnEnter(const v8::FunctionCallbackInfo<v8::Value>& args) {
  BindCallback(args, &MouseArea::on_enter_, "MouseArea::onEnter");
}

void MouseArea::JSSetOnLeave(const v8::FunctionCallbackInfo<v8::Value>& args) {
  BindCallback(args, &MouseArea::on_leave_, "MouseArea::onLeave");
}

void MouseArea::JSSetOnDown(const v8::FunctionCallbackInfo<v8::Value>& args) {
  BindCallback(args, &MouseArea::on_down_, "MouseArea::onDown");
}

void MouseArea::JSSetOnPressed(const v8::FunctionCallbackInfo<v8::Value>& args) {
  BindCallback(args, &MouseArea::on_pressed_, "MouseArea::onPressed");
}

void MouseArea::JSSetOnReleased(const v8::FunctionCallbackInfo<v8::Value>& args) {
  BindCallback(args, &MouseArea::on_released_, "MouseArea::onReleased");
}

void MouseArea::JSSetActivated(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (MouseArea* self = Receiver<MouseArea>(wrapper, "B")) {
    self->activated_ = wrapper.GetValue<bool>(0, true);
  }
}

void MouseArea::JSActivated(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (MouseArea* self = wrapper.Self<MouseArea>()) {
    wrapper.ReturnBoolean(self->activated_);
  }
}

}  // namespace moxtrell
