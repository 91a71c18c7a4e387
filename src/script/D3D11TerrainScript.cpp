// The script functions of "Terrain", in registration order after the element functions.
#include "d3d11/elements/D3D11Terrain.h"

#include <cmath>
#include <string>
#include <vector>

#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/ScriptArguments.h"
#include "script/ScriptValues.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

// The base render element's functions are registered first, then the terrain's own rows onto the
// same prototype.
void D3D11Terrain::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  D3D11RenderElement::RegisterFunctions(prototype);
  static const JSFunctionRegister rows[] = {
      {"create", JSCreate},
      {"width", JSWidth},
      {"height", JSHeight},
      {"worldToIndex", JSWorldToIndex},
      {"indexToWorld", JSIndexToWorld},
      {"nearestVertices", JSNearestVertices},
      {"setHeight", JSSetHeight},
      {"getHeight", JSGetHeight},
      {"getBilinearHeight", JSGetBilinearHeight},
      {"brushTexture", JSBrushTexture},
      {"setTextureTiling", JSSetTextureTiling},
      {"flush", JSFlush},
      {"saveTexture", JSSaveTexture},
      {"loadTexture", JSLoadTexture},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

void D3D11Terrain::JSCreate(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // "NN" is the argument signature given to Receiver; a null receiver ends the call with no return
  // value, so the script gets undefined.
  D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "NN");
  if (self == nullptr) {
    return;
  }
  // Judged on the numbers as given: a NaN or a size past the integers must not pass as
  // whatever integer it would convert to.
  const std::string problem = SizeProblem(wrapper.GetValue<double>(0, 1.0), wrapper.GetValue<double>(1, 1.0));
  if (!problem.empty()) {
    // A refused size goes to RefuseSize with the message, and Create is not called at all.
    self->RefuseSize(problem);
    return;
  }
  // Both sizes are read a second time, now as ints for Create, with 1 as the fallback, as in the
  // double check above.
  self->Create(wrapper.GetValue<int>(0, 1), wrapper.GetValue<int>(1, 1));
}

void D3D11Terrain::JSWidth(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // ReturnMember hands the receiver's width_ back to the script.
  ReturnMember<D3D11Terrain>(args, &D3D11Terrain::width_);
}

void D3D11Terrain::JSHeight(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11Terrain>(args, &D3D11Terrain::height_);
}

void D3D11Terrain::JSWorldToIndex(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "NN");
  if (self == nullptr) {
    return;
  }
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Object> result = JSWrapper::CreateObject();
  math::XMFLOAT3 local;
  // The second script number becomes local.z, which this function reports as "y"; when
  // WorldToLocal returns false the result stays an empty object.
  if (self->WorldToLocal(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f), local)) {
    // Tested before truncating, so that -0.5 is not column 0.
    if (local.x >= 0.0f && local.x < static_cast<float>(self->width_)) {
      // Each axis is tested on its own, so the object may hold x, y, both or neither; for example,
      // with width_ 4, local.x 3.7 gives column 3, while 4.0 fails the strict bound and leaves x
      // out.
      state->SetProperty(result, "x", v8::Number::New(state->isolate(), std::trunc(local.x)));
    }
    if (local.z >= 0.0f && local.z < static_cast<float>(self->height_)) {
      state->SetProperty(result, "y", v8::Number::New(state->isolate(), std::trunc(local.z)));
    }
  }
  // An object is returned in every case that passes the receiver check, even when it is empty.
  wrapper.ReturnValue(result);
}

void D3D11Terrain::JSIndexToWorld(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "NN")) {
    // The column and the row both fall back to 0.
    const math::XMFLOAT3 world = self->IndexToWorld(wrapper.GetValue<int>(0, 0), wrapper.GetValue<int>(1, 0));
    wrapper.ReturnValue(NewUnsignedZeroXYZ(world.x, world.y, world.z));
  }
}

void D3D11Terrain::JSNearestVertices(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "NN");
  if (self == nullptr) {
    return;
  }
  const std::vector<TerrainIndex> nearest =
      self->NearestVertices(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f));
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::Local<v8::Object> result = JSWrapper::CreateObject();
  // The result is a plain object keyed "0", "1", and so on, not an array; as in worldToIndex, each
  // index's z is reported as "y".
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    state->SetProperty(result, std::to_string(i), NewNumberObject({{"x", nearest[i].x}, {"y", nearest[i].z}}));
  }
  wrapper.ReturnValue(result);
}

void D3D11Terrain::JSSetHeight(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "NNN")) {
    // The column, the row and the new height all fall back to 0.
    self->SetHeight(wrapper.GetValue<int>(0, 0), wrapper.GetValue<int>(1, 0), wrapper.GetValue<float>(2, 0.0f));
  }
}

void D3D11Terrain::JSGetHeight(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "NN")) {
    wrapper.ReturnNumber(self->GetHeight(wrapper.GetValue<int>(0, 0), wrapper.GetValue<int>(1, 0)));
  }
}

void D3D11Terrain::JSGetBilinearHeight(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "NN")) {
    // Adding 0.0f turns a -0.0 result into +0.0, so the script never sees a negative zero.
    wrapper.ReturnNumber(
        self->GetBilinearHeight(wrapper.GetValue<float>(0, 0.0f), wrapper.GetValue<float>(1, 0.0f)) + 0.0f);
  }
}

void D3D11Terrain::JSBrushTexture(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // Only the first five arguments are checked; the sixth falls back to 1.0, and the seventh and
  // eighth to the text "null".
  if (D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "SSNNN")) {
    self->BrushTexture(wrapper.GetValue<std::string>(0, "undefined"), wrapper.GetValue<std::string>(1, "undefined"),
                       wrapper.GetValue<float>(2, 0.0f), wrapper.GetValue<float>(3, 0.0f),
                       wrapper.GetValue<float>(4, 1.0f), wrapper.GetValue<float>(5, 1.0f),
                       wrapper.GetValue<std::string>(6, "null"), wrapper.GetValue<std::string>(7, "null"));
  }
}

void D3D11Terrain::JSSetTextureTiling(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "NN")) {
    // The tiling is stored directly and Flush runs right away, so a script does not have to call
    // flush itself.
    self->texture_tiling_ = math::XMFLOAT2(wrapper.GetValue<float>(0, 1.0f), wrapper.GetValue<float>(1, 1.0f));
    self->Flush();
  }
}

void D3D11Terrain::JSFlush(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // CallMember runs Flush on the receiver.
  CallMember<D3D11Terrain>(args, &D3D11Terrain::Flush);
}

namespace {

// saveTexture and loadTexture: one path ("S"), judged before any file is named.
void WithFilesPath(const v8::FunctionCallbackInfo<v8::Value>& args,
                   void (D3D11Terrain::*operation)(const std::string&)) {
  JSWrapper wrapper(args);
  if (D3D11Terrain* self = Receiver<D3D11Terrain>(wrapper, "S")) {
    const std::string path = wrapper.GetValue<std::string>(0, "undefined");
    // A refused path stops here, before the save or load member is called.
    if (AcceptedPath(wrapper, path)) {
      (self->*operation)(path);
    }
  }
}

}  // namespace

void D3D11Terrain::JSSaveTexture(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // The member pointer picks SaveTexture for the shared path check.
  WithFilesPath(args, &D3D11Terrain::SaveTexture);
}

void D3D11Terrain::JSLoadTexture(const v8::FunctionCallbackInfo<v8::Value>& args) {
  WithFilesPath(args, &D3D11Terrain::LoadTexture);
}

}  // namespace moxtrell
