// The script functions of "Light" and "LightType", in registration order.
#include "d3d11/D3D11Light.h"

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptValues.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

using math::XMFLOAT4;

// Registers the LightType enumeration first, so scripts get the numbers 0, 1 and 2 by the names
// Point, Directional and Spot. Then the thirteen light functions are put on the prototype.
void D3D11Light::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  RegisterEnumeration("LightType", {{"Point", 0}, {"Directional", 1}, {"Spot", 2}});
  // The table is static, so it is built once and reused by every later registration.
  static const JSFunctionRegister rows[] = {
      {"setTranslation", JSSetTranslation},
      {"translateBy", JSTranslateBy},
      {"translation", JSTranslation},
      {"setDirection", JSSetDirection},
      {"direction", JSDirection},
      {"setColour", JSSetColour},
      {"colour", JSColour},
      {"setSpotAngle", JSSetSpotAngle},
      {"spotAngle", JSSpotAngle},
      {"setRadius", JSSetRadius},
      {"radius", JSRadius},
      {"setActivated", JSSetActivated},
      {"activated", JSActivated},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

namespace {

// Returns null whenever Receiver refuses the call, and every caller below stops on null without
// touching a light. The format string is passed through unchanged as the argument check.
LightAttributes* Attributes(JSWrapper& wrapper, const char* format) {
  D3D11Light* self = Receiver<D3D11Light>(wrapper, format);
  return self == nullptr ? nullptr : &self->attributes();
}

// setTranslation, translateBy and setDirection: x, y and z of one vector (w kept), stored as
// given or added.
void ChangeVector(const v8::FunctionCallbackInfo<v8::Value>& args, XMFLOAT4 LightAttributes::*field,
                  const bool& add) {
  JSWrapper wrapper(args);
  // All three components are checked, so the 0.0f fallbacks below are only reached if a checked
  // value still cannot be read.
  LightAttributes* attributes = Attributes(wrapper, "NNN");
  if (attributes == nullptr) {
    return;
  }
  // A reference, so the writes land in the light's own attributes; w is never written. For
  // example, translateBy(1, 2, 3) on (4, 5, 6, w) gives (5, 7, 9, w), and setTranslation(1, 2, 3)
  // gives (1, 2, 3, w).
  XMFLOAT4& vector = attributes->*field;
  const float x = wrapper.GetValue<float>(0, 0.0f);
  const float y = wrapper.GetValue<float>(1, 0.0f);
  const float z = wrapper.GetValue<float>(2, 0.0f);
  // add picks, per component, between the running sum and plain replacement.
  vector.x = add ? vector.x + x : x;
  vector.y = add ? vector.y + y : y;
  vector.z = add ? vector.z + z : z;
}

// Needs no arguments and returns only x, y and z, so the stored w never reaches a script.
void ReturnVector(const v8::FunctionCallbackInfo<v8::Value>& args, XMFLOAT4 LightAttributes::*field) {
  JSWrapper wrapper(args);
  if (LightAttributes* attributes = Attributes(wrapper, "")) {
    const XMFLOAT4& v = attributes->*field;
    wrapper.ReturnValue(NewXYZ(v.x, v.y, v.z));
  }
}

// Shared by setSpotAngle and setRadius: any number is stored as given, with no range check here.
void SetScalar(const v8::FunctionCallbackInfo<v8::Value>& args, float LightAttributes::*field) {
  JSWrapper wrapper(args);
  if (LightAttributes* attributes = Attributes(wrapper, "N")) {
    attributes->*field = wrapper.GetValue<float>(0, 0.0f);
  }
}

// Shared by spotAngle and radius, returning the stored float as a script number.
void ReturnScalar(const v8::FunctionCallbackInfo<v8::Value>& args, float LightAttributes::*field) {
  JSWrapper wrapper(args);
  if (LightAttributes* attributes = Attributes(wrapper, "")) {
    wrapper.ReturnNumber(attributes->*field);
  }
}

}  // namespace

// Replaces x, y and z of the translation.
void D3D11Light::JSSetTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ChangeVector(args, &LightAttributes::translation, false);
}

// Adds to x, y and z of the translation instead of replacing them.
void D3D11Light::JSTranslateBy(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ChangeVector(args, &LightAttributes::translation, true);
}

void D3D11Light::JSTranslation(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnVector(args, &LightAttributes::translation);
}

// Same path as setTranslation, but writes the direction vector, stored as given.
void D3D11Light::JSSetDirection(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ChangeVector(args, &LightAttributes::direction, false);
}

void D3D11Light::JSDirection(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnVector(args, &LightAttributes::direction);
}

void D3D11Light::JSSetColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Unlike ChangeVector, the whole colour is replaced, w included.
  JSWrapper wrapper(args);
  if (LightAttributes* attributes = Attributes(wrapper, "NNN")) {
    // The alpha is optional and unchecked.
    attributes->colour = XMFLOAT4(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f),
                                  wrapper.GetValue<float>(2, 0.0f), wrapper.GetValue<float>(3, 1.0f));
  }
}

// Unlike the vector getters, the colour comes back with its alpha, as an object with r, g, b and
// a. For example, after setColour(1, 0, 0) it reads {r: 1, g: 0, b: 0, a: 1}.
void D3D11Light::JSColour(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (LightAttributes* attributes = Attributes(wrapper, "")) {
    const XMFLOAT4& c = attributes->colour;
    wrapper.ReturnValue(NewNumberObject({{"r", c.x}, {"g", c.y}, {"b", c.z}, {"a", c.w}}));
  }
}

void D3D11Light::JSSetSpotAngle(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetScalar(args, &LightAttributes::spot_angle);
}

void D3D11Light::JSSpotAngle(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnScalar(args, &LightAttributes::spot_angle);
}

void D3D11Light::JSSetRadius(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetScalar(args, &LightAttributes::radius);
}

void D3D11Light::JSRadius(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnScalar(args, &LightAttributes::radius);
}

void D3D11Light::JSSetActivated(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (LightAttributes* attributes = Attributes(wrapper, "B")) {
    // The true fallback is only used if the checked boolean cannot be read.
    attributes->activated = wrapper.GetValue<bool>(0, true);
  }
}

// Needs no arguments and returns the stored flag.
void D3D11Light::JSActivated(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (LightAttributes* attributes = Attributes(wrapper, "")) {
    wrapper.ReturnBoolean(attributes->activated);
  }
}

}  // namespace moxtrell
