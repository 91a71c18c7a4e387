// A named surface that elements are spawned into ("RenderTarget"), drawn onto the back buffer
// through its post-processing effect; also the back buffer itself and the terrain's painting
// targets. Several targets bound together are its multi-targets.
#pragma once

#include <string>
#include <vector>

#include <v8.h>

#include "content/ContentRef.h"
#include "core/SharedPtr.h"
#include "js/JSObject.h"

namespace moxtrell::gfx {
class DepthStencilView;
class Device;
class DeviceContext;
class RenderTargetView;
class ShaderResourceView;
class SwapChain;
class Texture2D;
}  // namespace moxtrell::gfx

namespace moxtrell {

class D3D11Effect;
class D3D11LineBatch;
class D3D11RenderElement;
class D3D11RenderQueue;
class D3D11Uniforms;
class D3D11Viewport;
struct D3D11Frame;

enum class RenderTargetType : int {
  BackBuffer = 0,
  Texture = 1,
};

class D3D11RenderTarget : public JSObject {
 public:
  // One draw binds at most eight views, and post-processing reads the list's textures and the
  // depth texture from eight slots: the list, the target itself included, holds seven.
  static constexpr size_t kMaxMultiTargets = 7;

  // The script constructor: argument 0 is the name (fatal without one). It registers the target
  // (D3D11RenderRegistry) and gives it the device's post-processing effect; it is defined
  // beside the target's script functions, which reach the device.
  explicit D3D11RenderTarget(const v8::FunctionCallbackInfo<v8::Value>& args);
  // The engine's own targets (back buffer, terrain): no views, registration or viewport yet.
  explicit D3D11RenderTarget(const std::string& name);
  ~D3D11RenderTarget() override;

  // A back buffer takes the swap chain's; a texture target is made like back_buffer (fatal
  // without a valid one), at width by height unless they are -1. The first Create of a texture
  // target makes its queue and uniforms.
  void Create(const int& type, gfx::SwapChain* swap_chain, gfx::Device* device, const int& width,
              const int& height, const D3D11RenderTarget* back_buffer = nullptr);
  void Release();
  void Clear(gfx::DeviceContext* context);
  void Set(gfx::DeviceContext* context, gfx::DepthStencilView* depth_stencil_view);
  void SetAsTexture(gfx::ShaderResourceView* depth);
  void AddMultiTarget(D3D11RenderTarget* target);
  // The target's queue under the frame.
  void Draw(const D3D11Frame& frame);
  void RemoveElement(D3D11RenderElement* element);

  D3D11RenderQueue* render_queue() const { return render_queue_.get(); }
  D3D11Uniforms* uniforms() const { return uniforms_.get(); }
  D3D11Viewport* viewport() const { return viewport_.get(); }
  // Without the assertion of viewport(): the engine's targets have none.
  bool has_viewport() const { return !viewport_.empty(); }
  D3D11LineBatch* line_batch() const { return line_batch_.get(); }
  // Null once the effect is unloaded or deleted.
  D3D11Effect* post_processing();
  void set_post_processing(D3D11Effect* effect);
  const std::string& technique() const { return technique_; }
  gfx::ShaderResourceView* resource() const { return resource_; }
  gfx::Texture2D* buffer() const { return buffer_; }
  bool& clear_depth() { return clear_depth_; }
  bool& clear_albedo() { return clear_albedo_; }
  bool& lighting_enabled() { return lighting_enabled_; }
  const bool& valid() const { return valid_; }
  const std::string& name() const { return name_; }
  const int& type() const { return type_; }
  const std::vector<D3D11RenderTarget*>& multi_targets() const { return multi_targets_; }

  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  // Takes this target out of every list that refers to it: the lists of the targets that have
  // it as a multi-target, and the back references of its own multi-targets.
  void Unlink();

  static void JSClear(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetPostProcessing(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetTechnique(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetUniform(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetViewport(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSAddMultiTarget(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetClearDepth(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSClearDepth(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetLightingEnabled(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSLightingEnabled(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetClearAlbedo(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSClearAlbedo(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSDrawLine(const v8::FunctionCallbackInfo<v8::Value>& args);

  bool valid_ = false;
  std::string name_;
  int type_ = static_cast<int>(RenderTargetType::Texture);
  gfx::Texture2D* buffer_ = nullptr;
  gfx::RenderTargetView* view_ = nullptr;
  gfx::ShaderResourceView* resource_ = nullptr;
  SharedPtr<D3D11RenderQueue> render_queue_;
  SharedPtr<D3D11Uniforms> uniforms_;
  SharedPtr<D3D11Viewport> viewport_;
  SharedPtr<D3D11LineBatch> line_batch_;
  ContentRef<D3D11Effect> post_processing_;
  std::string technique_ = "Default";
  // The targets written and read together, this one first; not owned.
  std::vector<D3D11RenderTarget*> multi_targets_;
  // The targets whose multi-target lists hold this one, so that none keeps it after it goes.
  std::vector<D3D11RenderTarget*> listed_by_;
  bool clear_albedo_ = true;
  bool clear_depth_ = false;
  bool lighting_enabled_ = false;
  int width_ = -1;
  int height_ = -1;
  // Made by a script: known to the registry and the frame queue, which must forget it.
  bool scripted_ = false;
};

}  // namespace moxtrell
