// The render device: swap chain, its default states and resources, the frame's passes for each
// camera and target pair queued (D3D11RenderRegistry holds the queue), each pair drawn under one
// frame record (D3D11Frame), and the record of what is bound to the pipeline, so that no bind is
// made twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/SharedPtr.h"
#include "d3d11/D3D11DefaultResources.h"
#include "d3d11/D3D11DefaultStates.h"
#include "d3d11/D3D11Frame.h"
#include "d3d11/D3D11RenderRegistry.h"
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

class D3D11RenderDevice final : public IGraphicsAccess {
 public:
  using FramePair = D3D11RenderRegistry::FramePair;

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

  // Queues the pair for the next Draw, in the registry's frame queue.
  void QueueRender(D3D11Camera* camera, D3D11RenderTarget* target);
  void QueueRender(const FramePair& pair) { QueueRender(pair.first, pair.second); }
  void SetFullscreen(const bool& fullscreen);
  void SetSamplerState(const SamplingType& type);

  // The record a pair is drawn under; what is drawn outside the frame's passes (a test) may
  // take one too.
  D3D11Frame MakeFrame(D3D11Camera* camera, D3D11RenderTarget* target);

  static std::string HRESULTToString(const gfx::HRESULT& code, const std::string& call);

  // The window's client size, 0 by 0 without a window.
  void WindowSize(int& width, int& height) const;

  gfx::Device* device() const override { return device_; }
  gfx::DeviceContext* context() const override { return context_; }
  gfx::SwapChain* swap_chain() const { return swap_chain_; }
  D3D11RenderTarget* back_buffer() const { return back_buffer_.get(); }
  D3D11RenderTarget* back_buffer_or_null() const { return back_buffer_.empty() ? nullptr : back_buffer_.get(); }
  D3D11ConstantBuffer* constant_buffer() const { return constant_buffer_; }
  // The letterbox; null until the device has made it.
  D3D11Viewport* viewport() const { return viewport_.empty() ? nullptr : viewport_.get(); }
  D3D11Viewport* window_viewport() const { return window_viewport_.get(); }
  D3D11BlendState* default_blend_state() const { return states_.blend_state(); }
  D3D11DepthState* default_depth_state() const { return states_.depth_state(); }
  D3D11RasterizerState* default_rasterizer_state() const { return states_.rasterizer_state(); }
  D3D11Texture* white_texture() const { return states_.white_texture(); }
  D3D11Texture* default_normal_map() const { return states_.normal_map(); }
  D3D11Texture* cube_map() const { return states_.cube_map(); }
  D3D11Effect* base_effect() const { return defaults_.base_effect(); }
  D3D11Effect* post_processing_effect() const { return defaults_.post_processing_effect(); }
  D3D11Material* default_material() const { return defaults_.material(); }
  bool has_default_material() const { return defaults_.has_material(); }
  const std::vector<FramePair>& frame_queue() const { return D3D11RenderRegistry::Instance().frame_queue(); }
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
  void RenderTarget(const D3D11Frame& frame);
  void BeginTarget(const D3D11Frame& frame);
  void DrawScene(const D3D11Frame& frame);
  void Compose(const D3D11Frame& frame);
  // The target's two Global records: the camera's (when there is one), shown from then on, and
  // the screen's that its interface is drawn under.
  void UpdateGlobals(const D3D11Frame& frame);
  // The size of the swap chain's buffer, which every window-sized resource takes.
  void BufferSize(int& width, int& height) const;

  bool ready_ = false;
  std::uint64_t frame_ = 0;
  gfx::Adapter* adapter_ = nullptr;
  gfx::SwapChain* swap_chain_ = nullptr;
  gfx::Device* device_ = nullptr;
  gfx::DeviceContext* context_ = nullptr;
  SharedPtr<D3D11RenderTarget> back_buffer_;
  SharedPtr<D3D11InputLayout> input_layout_;
  SharedPtr<D3D11Viewport> viewport_;
  SharedPtr<D3D11Viewport> window_viewport_;
  D3D11ConstantBuffer* constant_buffer_ = nullptr;
  gfx::DepthStencilView* depth_stencil_view_ = nullptr;
  gfx::Texture2D* depth_stencil_buffer_ = nullptr;
  gfx::ShaderResourceView* depth_stencil_resource_ = nullptr;
  D3D11BoundState bound_;
  D3D11Lighting* lighting_ = nullptr;
  // The states first, so that the resources naming their textures go before them.
  D3D11DefaultStates states_;
  D3D11DefaultResources defaults_;
};

}  // namespace moxtrell
