// The text's script functions, after the element functions, in registration order.
#include <string>

#include "core/Log.h"
#include "d3d11/D3D11ScriptValues.h"
#include "d3d11/elements/D3D11Text.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"

namespace moxtrell {

void D3D11Text::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  D3D11RenderElement::RegisterFunctions(prototype);
  RegisterEnumeration("TextAlignment", {{"Left", 0}, {"Right", 1}, {"Center", 2}});
  // Static, so the table is built once and lives past this call; a row added here is counted at
  // registration without any other change.
  static const JSFunctionRegister rows[] = {
      {"setText", JSSetText},
      {"text", JSText},
      {"font", JSFont},
      {"setFont", JSSetFont},
      {"setFontSize", JSSetFontSize},
      {"fontSize", JSFontSize},
      {"setSpacing", JSSetSpacing},
      {"spacing", JSSpacing},
      {"metrics", JSMetrics},
      {"setAlignment", JSSetAlignment},
      {"setShadowOffset", JSSetShadowOffset},
      {"setShadowColour", JSSetShadowColour},
      {"clearShadow", JSClearShadow},
  };
  // The count comes from the table itself: 13 rows today, so rows and count cannot disagree.
  JSStateWrapper::Instance()->RegisterFunctions(rows, static_cast<int>(sizeof(rows) / sizeof(rows[0])), prototype);
}

namespace {

// The receiver when it is a text and the arguments pass the check, null otherwise (after the
// message of whichever failed).
D3D11Text* TextReceiver(JSWrapper& wrapper, const char* letters) {
  D3D11Text* self = wrapper.Self<D3D11Text>();
  // The receiver is checked first, and the check stops there: a receiver that is not a text never
  // has its arguments checked, and only one message is given.
  if (self == nullptr || !wrapper.Check(letters)) {
    return nullptr;
  }
  return self;
}

}  // namespace

void D3D11Text::JSSetText(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = TextReceiver(wrapper, "S")) {
    self->set_text(wrapper.GetValue<std::string>(0, ""));
  }
}

void D3D11Text::JSText(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // A getter only needs a text receiver, with no argument check, so any arguments passed are
  // ignored.
  if (D3D11Text* self = wrapper.Self<D3D11Text>()) {
    wrapper.ReturnValue(self->text_);
  }
}

void D3D11Text::JSFont(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = wrapper.Self<D3D11Text>()) {
    wrapper.ReturnValue(self->font_path_);
  }
}

void D3D11Text::JSSetFont(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = TextReceiver(wrapper, "S")) {
    self->SetFont(wrapper.GetValue<std::string>(0, ""));
  }
}

void D3D11Text::JSSetFontSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // The size is the only setter here whose bad value is reported by the text itself, after the
  // argument check has passed.
  D3D11Text* self = TextReceiver(wrapper, "N");
  if (self == nullptr) {
    return;
  }
  // A missing number gives the current size, which SetFontSize accepts, so the stored text is laid
  // out again unchanged.
  const float size = wrapper.GetValue<float>(0, self->size_);
  if (!self->SetFontSize(size)) {
    // The largest size is shown truncated to an integer; for a size of 0 or less, SetFontSize has
    // changed nothing, and the message repeats the size the text keeps.
    Log(LogSeverity::Error, wrapper.CallName() + "Invalid font size '" + std::to_string(size) +
                                "', a size is above 0 and at most " + std::to_string(static_cast<int>(kLargestSize)) +
                                "; the text keeps its size '" + std::to_string(self->size_) + "'");
  }
}

void D3D11Text::JSFontSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = wrapper.Self<D3D11Text>()) {
    wrapper.ReturnNumber(self->size_);
  }
}

void D3D11Text::JSSetSpacing(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = TextReceiver(wrapper, "NN")) {
    self->SetSpacing(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f));
  }
}

void D3D11Text::JSSpacing(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = wrapper.Self<D3D11Text>()) {
    wrapper.ReturnValue(NewNumberObject({{"x", self->spacing_x_}, {"y", self->spacing_y_}}));
  }
}

void D3D11Text::JSMetrics(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = wrapper.Self<D3D11Text>()) {
    wrapper.ReturnValue(NewNumberObject({{"w", self->width_}, {"h", self->height_}}));
  }
}

void D3D11Text::JSSetAlignment(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // The receiver is checked alone, with no argument check, so that a bad or missing alignment
  // falls to the default below rather than failing the call.
  D3D11Text* self = wrapper.Self<D3D11Text>();
  if (self == nullptr) {
    return;
  }
  // Read as an integer, Left when missing or not a number.
  const int alignment = wrapper.GetValue<int>(0, static_cast<int>(TextAlignment::Left));
  // A value such as 3 leaves the alignment as it was and only logs, as SetAlignment changes
  // nothing when it returns false.
  if (!self->SetAlignment(alignment)) {
    Log(LogSeverity::Error, wrapper.CallName() + "Invalid alignment '" + std::to_string(alignment) +
                                "', expected TextAlignment.Left (0), Right (1) or Center (2); the text keeps its "
                                "alignment '" +
                                std::to_string(self->alignment_) + "'");
  }
}

void D3D11Text::JSSetShadowOffset(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = TextReceiver(wrapper, "NN")) {
    self->SetShadowOffset(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f));
  }
}

void D3D11Text::JSSetShadowColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Three numbers are required; alpha is optional and defaults to 1, so a shadow set from three
  // numbers is opaque.
  if (D3D11Text* self = TextReceiver(wrapper, "NNN")) {
    self->SetShadowColour(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f),
                          wrapper.GetValue<float>(2, 0.0f), wrapper.GetValue<float>(3, 1.0f));
  }
}

void D3D11Text::JSClearShadow(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Takes no arguments, so only the receiver is checked.
  if (D3D11Text* self = wrapper.Self<D3D11Text>()) {
    self->ClearShadow();
  }
}

}  // namespace moxtrell
