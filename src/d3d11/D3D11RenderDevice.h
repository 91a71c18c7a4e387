// The render device: swap chain, its default resources, the frame's queue of camera and target
// pairs and its passes, and the record of what is bound to the pipeline, so that no bind is made twice.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/SharedPtr.h"
#include "d3d11/D3D11DefaultResources.h"
#include "d3d11/resources/D3D11BoundState.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "gfx/Result.h"

namespace moxtrell::gfx {
class Adapter;
class DepthStencilView;
class Device;
class DeviceContext;
class ShaderResourceView;
class SwapChain;
class Texture2D;
}  // namespace moxtrell::gfx

namespace moxtrell {

class D3D11BlendState;
class D3D11Camera;
class D3D11ConstantBuffer;
class D3D11DepthState;
class D3D11Effect;
class D3D11InputLayout;
class D3D11Lighting;
class D3D11Material;
class D3D11RasterizerState;
class D3D11RenderTarget;
class D3D11SamplerState;
class D3D11Shader;
class D3D11Texture;
class D3D11VertexBuffer;
class D3D11Viewport;
enum class SamplingType : std::int32_t;

class D3D11RenderDevice : public IGraphicsAccess {
 public:
  using FramePair = std::pair<D3D11Camera*, D3D11RenderTarget*>;

  // Called for nearly everything drawn: after the first call it is one load.
  static D3D11RenderDevice* Instance() { return current_ != nullptr ? current_ : Made(); }
  // False once the device's destruction at exit has begun: from then on Instance() must not
  // be called (the objects it owns are being released).
  static bool exists();

  D3D11RenderDevice();
  ~D3D11RenderDevice();

  bool Initialise();
  void Clear();
  void Draw();
  // The swap chain follows the window's client area; the arguments are not used. Ignored
  // until the device is initialised, after it is disposed, and while the window has no area.
  void ResizeBuffers(const int& width, const int& height);
  void Dispose();

  void QueueRender(D3D11Camera* camera, D3D11RenderTarget* target);
  void QueueRender(const FramePair& pair) { QueueRender(pair.first, pair.second); }
  void UpdateCameraBuffer();
  void UpdateScreenBuffer();
  void SetFullscreen(const bool& fullscreen);

  void AddRenderTarget(D3D11RenderTarget* target);
  void RemoveRenderTarget(D3D11RenderTarget* target);
  D3D11RenderTarget* GetRenderTarget(const std::string& name);
  // The frame queue holds cameras and targets without owning them: one that is deleted
  // blanks its entries, and a blank camera or target is never read.
  void ForgetCamera(const D3D11Camera* camera);
  void ForgetRenderTarget(const D3D11RenderTarget* target);
  void SetSamplerState(const SamplingType& type);

  static std::string HRESULTToString(const gfx::HRESULT& code, const std::string& call);

  // The window's client size, 0 by 0 without a window.
  void WindowSize(int& width, int& height) const;

  gfx::Device* device() const override { return device_; }
  gfx::DeviceContext* context() const override { return context_; }
  gfx::SwapChain* swap_chain() const { return swap_chain_; }
  D3D11RenderTarget* back_buffer() const { return back_buffer_.get(); }
  D3D11RenderTarget* back_buffer_or_null() const { return back_buffer_.empty() ? nullptr : back_buffer_.get(); }
  D3D11Camera* camera() const { return camera_; }
  D3D11RenderTarget* current_target() const { return current_target_; }
  D3D11ConstantBuffer* constant_buffer() const { return constant_buffer_; }
  // The letterbox; null until the device has made it.
  D3D11Viewport* viewport() const { return viewport_.empty() ? nullptr : viewport_.get(); }
  D3D11Viewport* window_viewport() const { return window_viewport_.get(); }
  D3D11BlendState* default_blend_state() const { return defaults_.blend_state(); }
  D3D11DepthState* default_depth_state() const { return defaults_.depth_state(); }
  D3D11RasterizerState* default_rasterizer_state() const { return defaults_.rasterizer_state(); }
  D3D11Texture* white_texture() const { return defaults_.white_texture(); }
  D3D11Texture* default_normal_map() const { return defaults_.normal_map(); }
  D3D11Texture* cube_map() const { return defaults_.cube_map(); }
  D3D11Effect* base_effect() const { return defaults_.base_effect(); }
  D3D11Effect* post_processing_effect() const { return defaults_.post_processing_effect(); }
  D3D11Material* default_material() const { return defaults_.material(); }
  bool has_default_material() const { return defaults_.has_material(); }
  const std::vector<D3D11RenderTarget*>& render_targets() const { return render_targets_; }
  const std::vector<FramePair>& frame_queue() const { return frame_queue_; }
  const bool& ready() const { return ready_; }
  // Counts the calls of Draw: the frame being drawn, from 1 on.
  const std::uint64_t& frame() const { return frame_; }

  // The record of what is bound, which the resources reach through IGraphicsAccess.
  D3D11BoundState& bound() override { return bound_; }

 private:
  // The device once made, until its destruction begins; Made() makes it on the first call.
  static D3D11RenderDevice* Made();
  static D3D11RenderDevice* current_;

  void CreateDevice();
  void FindAdapter();
  void CreateBackBuffer();
  void CreateDefaultShaders();
  void CreateInputLayout();
  void CreateViewports();
  void CreateDepthStencilView();
  void ReleaseDepthStencil();
  // The frame's passes for one target, in the order RenderTarget runs them.
  void RenderTarget(D3D11RenderTarget* target);
  void BeginTarget(D3D11RenderTarget* target);
  void DrawScene(D3D11RenderTarget* target);
  void Compose(D3D11RenderTarget* target);
  // The size of the swap chain's buffer, which every window-sized resource takes.
  void BufferSize(int& width, int& height) const;

  bool ready_ = false;
  std::uint64_t frame_ = 0;
  gfx::Adapter* adapter_ = nullptr;
  gfx::SwapChain* swap_chain_ = nullptr;
  gfx::Device* device_ = nullptr;
  gfx::DeviceContext* context_ = nullptr;
  SharedPtr<D3D11RenderTarget> back_buffer_;
  std::vector<D3D11RenderTarget*> render_targets_;
  std::vector<FramePair> frame_queue_;
  D3D11RenderTarget* current_target_ = nullptr;
  SharedPtr<D3D11InputLayout> input_layout_;
  SharedPtr<D3D11Viewport> viewport_;
  SharedPtr<D3D11Viewport> window_viewport_;
  SharedPtr<D3D11SamplerState> sampler_linear_;
  SharedPtr<D3D11SamplerState> sampler_anisotropic_;
  SharedPtr<D3D11SamplerState> sampler_point_;
  D3D11Camera* camera_ = nullptr;
  D3D11ConstantBuffer* constant_buffer_ = nullptr;
  gfx::DepthStencilView* depth_stencil_view_ = nullptr;
  gfx::Texture2D* depth_stencil_buffer_ = nullptr;
  gfx::ShaderResourceView* depth_stencil_resource_ = nullptr;
  D3D11BoundState bound_;
  D3D11Lighting* lighting_ = nullptr;
  D3D11DefaultResources defaults_;
};

}  // namespace moxtrell
