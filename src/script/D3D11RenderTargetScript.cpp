// The script functions of "RenderTarget", in registration order.
#include "d3d11/D3D11RenderTarget.h"

#include <string>

#include "content/ContentManager.h"
#include "core/Log.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11LineBatch.h"
#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/D3D11RenderQueue.h"
#include "d3d11/D3D11RenderRegistry.h"
#include "d3d11/D3D11Uniforms.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11Viewport.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "script/WrapHelpers.h"

namespace moxtrell {

// The script constructor, beside the functions since it reaches the device: the target is made
// like the back buffer and registered under its name.
D3D11RenderTarget::D3D11RenderTarget(const v8::FunctionCallbackInfo<v8::Value>& args)
    : line_batch_(AllocatedMemory::Construct<D3D11LineBatch>()) {
  // line_batch_ is already built by the initializer before this body runs.
  JSWrapper wrapper(args);
  if (!wrapper.Check("S")) {
    // A nameless call goes to Assert. If that returns, the name below falls back to "undefined".
    Assert("There was an attempt to create a render target without a name", "RenderTarget::RenderTarget",
           __LINE__);
  }
  name_ = wrapper.GetValue<std::string>(0, "undefined");
  scripted_ = true;
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  // Created as a texture target from the device's swap chain and device, with -1 for both sizes
  // and the back buffer, which may be null.
  Create(static_cast<int>(RenderTargetType::Texture), device->swap_chain(), device->device(), -1, -1,
         device->back_buffer_or_null());
  // Every new target starts with the device's post-processing effect.
  post_processing_.reset(device->post_processing_effect());
  // Registered under name_, the name that an element's spawn looks up in the registry.
  D3D11RenderRegistry::Instance().AddRenderTarget(name_, this);
  // The viewport is built last. setViewport skips targets whose viewport is empty.
  viewport_ = SharedPtr<D3D11Viewport>(AllocatedMemory::Construct<D3D11Viewport>());
}

// Registers the thirteen render target functions on the prototype.
void D3D11RenderTarget::RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype) {
  static const JSFunctionRegister rows[] = {
      {"clear", JSClear},
      {"setPostProcessing", JSSetPostProcessing},
      {"setTechnique", JSSetTechnique},
      {"setUniform", JSSetUniform},
      {"setViewport", JSSetViewport},
      {"addMultiTarget", JSAddMultiTarget},
      {"setClearDepth", JSSetClearDepth},
      {"clearDepth", JSClearDepth},
      {"setLightingEnabled", JSSetLightingEnabled},
      {"lightingEnabled", JSLightingEnabled},
      {"setClearAlbedo", JSSetClearAlbedo},
      {"clearAlbedo", JSClearAlbedo},
      {"drawLine", JSDrawLine},
  };
  JSStateWrapper::Instance()->RegisterFunctions(rows, prototype);
}

void D3D11RenderTarget::JSClear(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11RenderTarget* self = Receiver<D3D11RenderTarget>(wrapper, "");
  // A target without a render queue is skipped rather than cleared.
  if (self != nullptr && !self->render_queue_.empty()) {
    self->render_queue_->Clear();
  }
}

void D3D11RenderTarget::JSSetPostProcessing(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderTarget* self = Receiver<D3D11RenderTarget>(wrapper, "S")) {
    const std::string path = wrapper.GetValue<std::string>(0, "undefined");
    // Fetched with Get, with no kind text, and it replaces the current post-processing effect.
    self->post_processing_.reset(ContentManager::Instance()->Get<D3D11Effect>(path));
  }
}

void D3D11RenderTarget::JSSetTechnique(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // Stores the checked string as the technique. "undefined" is only the read fallback.
  SetMember<D3D11RenderTarget>(args, "S", &D3D11RenderTarget::technique_, "undefined");
}

void D3D11RenderTarget::JSSetUniform(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11RenderTarget* self = Receiver<D3D11RenderTarget>(wrapper, "NSN");
  // A target without uniforms ignores the call.
  if (self == nullptr || self->uniforms_.empty()) {
    return;
  }
  // As in the element version, only the first value is checked and values 3 to 5 fall back to 0.
  const float values[4] = {wrapper.GetValue<float>(2, 0.0f), wrapper.GetValue<float>(3, 0.0f),
                           wrapper.GetValue<float>(4, 0.0f), wrapper.GetValue<float>(5, 0.0f)};
  self->uniforms_->SetUniform(wrapper.GetValue<int>(0, 1), wrapper.GetValue<std::string>(1, "undefined"), values);
}

void D3D11RenderTarget::JSSetViewport(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  D3D11RenderTarget* self = Receiver<D3D11RenderTarget>(wrapper, "NNNN");
  if (self == nullptr || self->viewport_.empty()) {
    return;
  }
  // The script's y is flipped about half the resolution height. For example, at height 720,
  // setViewport(0, 100, 320, 240) creates the viewport at y 360 - 100 = 260.
  const float half_height = D3D11RenderSettings::Instance()->resolution().y * 0.5f;
  self->viewport_->Create(wrapper.GetValue<float>(0, 0.0f), half_height - wrapper.GetValue<float>(1, 0.0f),
                          wrapper.GetValue<float>(2, 640.0f), wrapper.GetValue<float>(3, 480.0f));
  // The viewport is kept even without area; the only reaction is the warning.
  if (!self->viewport_->valid()) {
    // The device would scale by its size: without area the target is drawn over the window.
    Log(LogSeverity::Warning, "The viewport of the render target with name '" + self->name_ +
                                  "' has no area, the whole window is used instead");
  }
}

void D3D11RenderTarget::JSAddMultiTarget(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  if (D3D11RenderTarget* self = Receiver<D3D11RenderTarget>(wrapper, "O")) {
    // Object gives null when argument 0 is not a render target, and AddMultiTarget receives that
    // value as is.
    self->AddMultiTarget(wrapper.Object<D3D11RenderTarget>(0));
  }
}

void D3D11RenderTarget::JSSetClearDepth(const v8::FunctionCallbackInfo<v8::Value>& args) {
  // The three boolean setters store the checked flag through SetMember, with false as the read
  // fallback.
  SetMember<D3D11RenderTarget>(args, "B", &D3D11RenderTarget::clear_depth_, false);
}

void D3D11RenderTarget::JSClearDepth(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11RenderTarget>(args, &D3D11RenderTarget::clear_depth_);
}

void D3D11RenderTarget::JSSetLightingEnabled(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetMember<D3D11RenderTarget>(args, "B", &D3D11RenderTarget::lighting_enabled_, false);
}

void D3D11RenderTarget::JSLightingEnabled(const v8::FunctionCallbackInfo<v8::Value>& args) {
  ReturnMember<D3D11RenderTarget>(args, &D3D11RenderTarget::lighting_enabled_);
}

void D3D11RenderTarget::JSSetClearAlbedo(const v8::FunctionCallbackInfo<v8::Value>& args) {
  SetMember<D3D11RenderTarget>(args, "B", &D3D11RenderTarget::clear_albedo_, false);
}

void D3D11RenderTarget::JSClearAlbedo(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // The context is fetched before the receiver check. Without a context the call does nothing.
  gfx::DeviceContext* context = D3D11RenderDevice::Instance()->context();
  D3D11RenderTarget* self = Receiver<D3D11RenderTarget>(wrapper, "");
  if (self != nullptr && context != nullptr) {
    self->Clear(context);
  }
}

void D3D11RenderTarget::JSDrawLine(const v8::FunctionCallbackInfo<v8::Value>& args) {
  JSWrapper wrapper(args);
  // All twelve numbers are required.
  D3D11RenderTarget* self = Receiver<D3D11RenderTarget>(wrapper, "NNNNNNNNNNNN");
  if (self == nullptr) {
    return;
  }
  float v[12];
  for (int i = 0; i < 12; ++i) {
    v[i] = wrapper.GetValue<float>(i, 0.0f);
  }
  // The twelve values are passed to AddLine in argument order and collected in the target's own
  // line batch.
  self->line_batch_->AddLine(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
}

}  // namespace moxtrell
