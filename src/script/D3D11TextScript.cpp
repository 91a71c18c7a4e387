// The script functions of "Text" and "TextAlignment", in registration order after the element
// functions.
#include "d3d11/elements/D3D11Text.h"

#include <string>

#include "core/GameDirectory.h"
#include "core/Log.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptArguments.h"
#include "script/ScriptValues.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

void D3D11Text::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  // The element functions come first, then the TextAlignment enumeration, whose 0, 1 and 2 are the
  // values that setAlignment's error message names.
  D3D11RenderElement::RegisterFunctions(prototype);
  RegisterEnumeration("TextAlignment", {{"Left", 0}, {"Right", 1}, {"Center", 2}});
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
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

void D3D11Text::JSSetText(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = Receiver<D3D11Text>(wrapper, "S")) {
    // A missing or non-text argument sets the empty text.
    self->KeepOnFailure([&] { self->set_text(wrapper.GetValue<std::string>(0, "")); });
  }
}

void D3D11Text::JSText(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11Text>(args, &D3D11Text::text_);
}

void D3D11Text::JSFont(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // This returns the stored font path, not a font object.
  ReturnMember<D3D11Text>(args, &D3D11Text::font_path_);
}

void D3D11Text::JSSetFont(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = Receiver<D3D11Text>(wrapper, "S")) {
    // A refused path keeps the font the text has.
    const std::string path = wrapper.GetValue<std::string>(0, "");
    // Because of the && short circuit, GameDirectory::Readable only looks at a path that
    // AcceptedPath has already passed.
    if (AcceptedPath(wrapper, path) && GameDirectory::Readable(path)) {
      self->KeepOnFailure([&] { self->SetFont(path); });
    }
  }
}

void D3D11Text::JSSetFontSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11Text* self = Receiver<D3D11Text>(wrapper, "N");
  if (self == nullptr) {
    return;
  }
  // The fallback is the current size_, so a missing argument asks for the size the text already
  // has.
  const float size = wrapper.GetValue<float>(0, self->size_);
  bool accepted = true;
  // accepted starts true, so the error below is logged only when SetFontSize actually runs and
  // returns false.
  self->KeepOnFailure([&] { accepted = self->SetFontSize(size); });
  if (!accepted) {
    // kLargestSize is shown cut to an int, and size_ is read after the call, so the message shows
    // the size the text holds afterwards.
    Log(LogSeverity::Error, wrapper.CallName() + "Invalid font size '" + std::to_string(size) +
                                "', a size is above 0 and at most " + std::to_string(static_cast<int>(kLargestSize)) +
                                "; the text keeps its size '" + std::to_string(self->size_) + "'");
  }
}

void D3D11Text::JSFontSize(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11Text>(args, &D3D11Text::size_);
}

void D3D11Text::JSSetSpacing(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = Receiver<D3D11Text>(wrapper, "NN")) {
    // Both spacings fall back to 0.
    self->KeepOnFailure([&] { self->SetSpacing(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f)); });
  }
}

void D3D11Text::JSSpacing(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Self is used here, not Receiver, because the function reads no arguments and so has no
  // signature to check.
  if (D3D11Text* self = wrapper.Self<D3D11Text>()) {
    wrapper.ReturnValue(NewNumberObject({{"x", self->spacing_x_}, {"y", self->spacing_y_}}));
  }
}

void D3D11Text::JSMetrics(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = wrapper.Self<D3D11Text>()) {
    // The width and height are returned under the keys "w" and "h".
    wrapper.ReturnValue(NewNumberObject({{"w", self->width_}, {"h", self->height_}}));
  }
}

void D3D11Text::JSSetAlignment(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // No signature is checked, so any argument value reaches GetValue and is read as an int.
  D3D11Text* self = wrapper.Self<D3D11Text>();
  if (self == nullptr) {
    return;
  }
  // Read as an integer, Left when missing or not a number.
  const int alignment = wrapper.GetValue<int>(0, static_cast<int>(TextAlignment::Left));
  bool accepted = true;
  // As in setFontSize, only a SetAlignment call that runs and returns false leads to the error,
  // and that error shows alignment_ as it stands afterwards.
  self->KeepOnFailure([&] { accepted = self->SetAlignment(alignment); });
  if (!accepted) {
    Log(LogSeverity::Error, wrapper.CallName() + "Invalid alignment '" + std::to_string(alignment) +
                                "', expected TextAlignment.Left (0), Right (1) or Center (2); the text keeps its "
                                "alignment '" +
                                std::to_string(self->alignment_) + "'");
  }
}

void D3D11Text::JSSetShadowOffset(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = Receiver<D3D11Text>(wrapper, "NN")) {
    self->SetShadowOffset(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f));
  }
}

void D3D11Text::JSSetShadowColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Text* self = Receiver<D3D11Text>(wrapper, "NNN")) {
    // Only three numbers are checked; the fourth, alpha, is optional and falls back to 1.0.
    self->SetShadowColour(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f),
                          wrapper.GetValue<float>(2, 0.0f), wrapper.GetValue<float>(3, 1.0f));
  }
}

void D3D11Text::JSClearShadow(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // CallMember runs ClearShadow on the receiver.
  CallMember<D3D11Text>(args, &D3D11Text::ClearShadow);
}

}  // namespace moxtrell
