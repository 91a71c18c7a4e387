// The script functions of "Lighting", in registration order.
#include "d3d11/D3D11Lighting.h"

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

using math::XMFLOAT4;

// Registers the four functions on a plain object rather than a prototype. No handler needs a
// receiver: each reads or writes the single Instance().
void D3D11Lighting::RegisterFunctions(v8::Local<v8::Object>& object) {
  static const JSFunctionRegister rows[] = {
      {"setAmbientColour", JSSetAmbientColour},
      {"ambientColour", JSAmbientColour},
      {"setShadowColour", JSSetShadowColour},
      {"shadowColour", JSShadowColour},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, object);
}

namespace {

// The alpha of both colours stays 1.
void SetColour(const v8::FunctionCallbackInfo<v8::Value>& args, XMFLOAT4& colour) {
  // A failed check returns before the assignment, so the stored colour stays as it was.
  JSWrapper wrapper(args);
  if (!wrapper.Check("NNN")) {
    return;
  }
  // The 1.0f fallbacks only apply if a checked value cannot be read. The alpha is written as 1 on
  // every call.
  colour = XMFLOAT4(wrapper.GetValue<float>(0, 1.0f), wrapper.GetValue<float>(1, 1.0f),
                    wrapper.GetValue<float>(2, 1.0f), 1.0f);
}

// Needs no arguments and returns only r, g and b, since the stored alpha is always 1.
void ReturnColour(const v8::FunctionCallbackInfo<v8::Value>& args, const XMFLOAT4& colour) {
  JSWrapper(args).ReturnValue(NewRGB(colour.x, colour.y, colour.z));
}

}  // namespace

// Both setters share SetColour; only the field of the singleton differs.
void D3D11Lighting::JSSetAmbientColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetColour(args, Instance()->ambient_colour_);
}

void D3D11Lighting::JSAmbientColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnColour(args, Instance()->ambient_colour_);
}

void D3D11Lighting::JSSetShadowColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetColour(args, Instance()->shadow_colour_);
}

void D3D11Lighting::JSShadowColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnColour(args, Instance()->shadow_colour_);
}

}  // namespace moxtrell
