// The render device: creation, the frame record and passes of each pair, resizing and disposal.
#include "d3d11/D3D11RenderDevice.h"

#include <algorithm>

#include "core/GameClock.h"
#include "core/Log.h"
#include "d3d11/D3D11BuiltinShaders.h"
#include "d3d11/D3D11Camera.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Lighting.h"
#include "d3d11/D3D11LineBatch.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/D3D11RenderTarget.h"
#include "d3d11/D3D11Uniforms.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11DepthState.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11InputLayout.h"
#include "d3d11/resources/D3D11RasterizerState.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11SamplerState.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "d3d11/resources/D3D11Viewport.h"
#include "gfx/Adapter.h"
#include "gfx/DepthStencilView.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/Factory.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/SwapChain.h"
#include "gfx/Texture2D.h"
#include "platform/IWindowBase.h"

namespace moxtrell {

using namespace math;

namespace {

// Set by the constructor and cleared by the destructor; exists() and Made() read it.
bool g_device_exists = false;

}  // namespace

// Null until Made() runs while the device exists, and null again after the destructor.
D3D11RenderDevice* D3D11RenderDevice::current_ = nullptr;

D3D11RenderDevice* D3D11RenderDevice::Made() {
  // Constructed on the first call. Its constructor sets g_device_exists, so the check below
  // already passes on that call.
  static SharedPtr<D3D11RenderDevice> instance(AllocatedMemory::Construct<D3D11RenderDevice>());
  // Once the device is going, every call takes this way again, as before it was made.
  if (g_device_exists) {
    current_ = instance.get();
  }
  return instance.get();
}

bool D3D11RenderDevice::exists() { return g_device_exists; }

D3D11RenderDevice::D3D11RenderDevice() { g_device_exists = true; }

D3D11RenderDevice::~D3D11RenderDevice() {
  // The members release themselves in reverse order of declaration; the resources among
  // them must not reach for the device that is going.
  g_device_exists = false;
  current_ = nullptr;
  // Done here as well as in Dispose, so in either order nothing is left pointing at this device.
  SetGraphicsAccess(nullptr);
}

std::string D3D11RenderDevice::HRESULTToString(const gfx::HRESULT& code, const std::string& call) {
  return GraphicsErrorText(code, call);
}

// Reports 0 by 0 when no window is held.
void D3D11RenderDevice::WindowSize(int& width, int& height) const {
  width = 0;
  height = 0;
  IWindowBase* window = HeldWindow();
  if (window != nullptr) {
    width = window->width();
    height = window->height();
  }
}

// The swap chain's buffer size, which can differ from the window's. CreateDevice makes it at least
// 1 by 1, and ResizeBuffers passes 0 by 0, which makes DXGI take the window's client size.
void D3D11RenderDevice::BufferSize(int& width, int& height) const {
  gfx::SwapChainDesc description;
  swap_chain_->GetDesc(&description);
  width = static_cast<int>(description.BufferDesc.Width);
  height = static_cast<int>(description.BufferDesc.Height);
}

// Creation.

bool D3D11RenderDevice::Initialise() {
  // The order matters. The device and swap chain come before any resource. The default shaders
  // come before the input layout that reads the base shader. The states come before the effects
  // made from them. BufferSize needs the swap chain.
  CreateDevice();
  CreateBackBuffer();
  defaults_.CreateScreenQuad();
  CreateDefaultShaders();
  CreateInputLayout();
  CreateViewports();

  states_.CreateSamplers();
  states_.CreateStates();
  states_.CreateTextures();
  defaults_.CreateEffects(states_);
  CreateDepthStencilView();

  lighting_ = D3D11Lighting::Instance();
  constant_buffer_ = D3D11ConstantBuffer::Instance();
  constant_buffer_->Create();

  Log(LogSeverity::Success, "Succesfully initialised the Direct3D 11 render device");
  // ready_ lets ResizeBuffers run only once everything above exists.
  ready_ = true;
  return true;
}

void D3D11RenderDevice::CreateDevice() {
  swap_chain_ = nullptr;
  IWindowBase* window = HeldWindow();
  if (window == nullptr) {
    Assert(kNullPointerMessage, "D3D11DisplayDevice::CreateDevice::window", __LINE__);
  }
  gfx::SwapChainDesc description;
  // A window with no area still gets a buffer, so a width of 0 becomes 1.
  description.BufferDesc.Width = static_cast<std::uint32_t>(std::max(window->width(), 1));
  description.BufferDesc.Height = static_cast<std::uint32_t>(std::max(window->height(), 1));
  description.BufferDesc.RefreshRate.Numerator = 60;
  description.BufferDesc.RefreshRate.Denominator = 1;
  description.BufferDesc.Format = gfx::Format::R8G8B8A8_UNORM;
  description.SampleDesc.Count = 1;
  description.SampleDesc.Quality = 0;
  description.BufferUsage = gfx::BufferUsage::RenderTargetOutput;
  description.BufferCount = 1;
  description.OutputWindow = window->DrawingSurface();
  description.Windowed = true;
  description.SwapEffect = gfx::SwapEffect::Discard;
  description.Flags = gfx::SwapChainFlag::AllowModeSwitch;

  FindAdapter();

  const gfx::HRESULT result = gfx::CreateDeviceAndSwapChain(&description, 0, &swap_chain_, &device_, &context_);
  if (gfx::Failed(result)) {
    Assert(HRESULTToString(result, "D3D11CreateDeviceAndSwapChain"), "D3D11DisplayDevice::CreateDevice", __LINE__);
  }
  // From here on, the shared graphics access reaches this device, and the layouts, states and
  // textures made next go through it.
  SetGraphicsAccess(this);
  // Triangle list is the starting topology. The line batch's buffer carries its own.
  context_->IASetPrimitiveTopology(gfx::PrimitiveTopology::TriangleList);
}

void D3D11RenderDevice::FindAdapter() {
  const char* context = "D3D11RenderDevice::FindAdapter";
  gfx::Factory* factory = nullptr;
  const gfx::HRESULT created = gfx::CreateFactory(&factory);
  if (gfx::Failed(created)) {
    Assert(HRESULTToString(created, "CreateDXGIFactory"), context, __LINE__);
  }
  // Only the first adapter the factory enumerates is described.
  CheckCreated(factory->EnumAdapters(0, &adapter_), "EnumAdapters", context, __LINE__);
  gfx::AdapterDesc description;
  CheckCreated(adapter_->GetDesc(&description), "GetDesc", context, __LINE__);
  // Shifting by 20 gives whole mebibytes, rounded down: 1610612736 bytes gives 1536.
  const auto mebibytes = [](const std::size_t& bytes) {
    return std::to_string(static_cast<std::int32_t>(bytes >> 20));
  };
  Log(LogSeverity::Info, std::string("\n\nDefault display adapter: ") + "\n\tVideo card name: " +
                             description.DescriptionUtf8 + "\n" + "\tVirtual memory: " +
                             mebibytes(description.DedicatedVideoMemory) + "\n" + "\tShared system memory: " +
                             mebibytes(description.SharedSystemMemory) + "\n");
  // The factory is needed only for the enumeration. The adapter stays in adapter_ until Dispose.
  factory->Release();
}

void D3D11RenderDevice::CreateBackBuffer() {
  back_buffer_ = SharedPtr<D3D11RenderTarget>(AllocatedMemory::Construct<D3D11RenderTarget>("Backbuffer"));
  // The back buffer is bound with no depth view. Compose binds it the same way for each target.
  back_buffer_->Create(static_cast<int>(RenderTargetType::BackBuffer), swap_chain_, device_, -1, -1);
  back_buffer_->Set(context_, nullptr);
}

void D3D11RenderDevice::CreateDefaultShaders() {
  // A file the game ships under a built-in name replaces that built-in shader.
  D3D11BuiltinShaders::WriteAndLoad();
}

void D3D11RenderDevice::CreateInputLayout() {
  D3D11Shader* shader = defaults_.base_shader();
  if (shader == nullptr) {
    // Without the base shader the device neither clears nor draws.
    return;
  }
  input_layout_ = SharedPtr<D3D11InputLayout>(AllocatedMemory::Construct<D3D11InputLayout>());
  // Built from the base shader's vertex code and set once. Nothing in this file sets another
  // layout.
  input_layout_->Create(D3D11InputLayout::VertexElements(), shader->vs_buffer());
  input_layout_->Set();
  shader->Set();
}

void D3D11RenderDevice::CreateViewports() {
  int width = 0;
  int height = 0;
  BufferSize(width, height);
  const XMFLOAT2& resolution = D3D11RenderSettings::Instance()->resolution();
  viewport_ = SharedPtr<D3D11Viewport>(AllocatedMemory::Construct<D3D11Viewport>());
  // viewport_ fits the render resolution into the buffer and is used for composing.
  // window_viewport_ covers the whole buffer, and BeginTarget scales a target's viewport against
  // it.
  viewport_->AspectFit(static_cast<float>(width), static_cast<float>(height), resolution.x, resolution.y);
  window_viewport_ = SharedPtr<D3D11Viewport>(AllocatedMemory::Construct<D3D11Viewport>());
  window_viewport_->Create(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

void D3D11RenderDevice::CreateDepthStencilView() {
  const char* context = "D3D11RenderDevice::CreateDepthStencilView";
  int width = 0;
  int height = 0;
  BufferSize(width, height);
  gfx::Texture2DDesc description;
  description.Width = static_cast<std::uint32_t>(width);
  description.Height = static_cast<std::uint32_t>(height);
  description.MipLevels = 1;
  description.ArraySize = 1;
  // The typeless format lets one texture be viewed as D32_FLOAT for depth writes and as R32_FLOAT
  // for shader reads; both views are made below.
  description.Format = gfx::Format::R32_TYPELESS;
  description.SampleDesc.Count = 1;
  description.SampleDesc.Quality = 0;
  description.Usage = gfx::Usage::Default;
  description.BindFlags = gfx::BindFlag::DepthStencil | gfx::BindFlag::ShaderResource;
  CheckCreated(device_->CreateTexture2D(&description, nullptr, &depth_stencil_buffer_), "CreateTexture2D", context,
               __LINE__);

  gfx::DepthStencilViewDesc view;
  view.Format = gfx::Format::D32_FLOAT;
  view.ViewDimension = gfx::DsvDimension::Texture2D;
  view.Flags = 0;
  view.Texture2D.MipSlice = 0;
  CheckCreated(device_->CreateDepthStencilView(depth_stencil_buffer_, &view, &depth_stencil_view_),
               "CreateDepthStencilView", context, __LINE__);

  // Compose hands this view to each target through SetAsTexture.
  gfx::ShaderResourceViewDesc resource;
  resource.Format = gfx::Format::R32_FLOAT;
  resource.ViewDimension = gfx::SrvDimension::Texture2D;
  resource.Texture2D.MostDetailedMip = 0;
  resource.Texture2D.MipLevels = 1;
  CheckCreated(device_->CreateShaderResourceView(depth_stencil_buffer_, &resource, &depth_stencil_resource_),
               "CreateShaderResourceView", context, __LINE__);
}

// Called by ResizeBuffers before the buffers change size. Dispose releases the same three through
// ReleaseHeld.
void D3D11RenderDevice::ReleaseDepthStencil() {
  gfx::ReleaseReference(depth_stencil_view_);
  gfx::ReleaseReference(depth_stencil_buffer_);
  gfx::ReleaseReference(depth_stencil_resource_);
}

void D3D11RenderDevice::SetSamplerState(const SamplingType& type) { states_.sampler(type)->Set(); }

// The frame.

void D3D11RenderDevice::Clear() {
  // Nothing is cleared before the base shader exists or after Dispose has released the context.
  if (input_layout_.empty() || context_ == nullptr) {
    return;
  }
  back_buffer_->Clear(context_);
}

void D3D11RenderDevice::QueueRender(D3D11Camera* camera, D3D11RenderTarget* target) {
  D3D11RenderRegistry::Instance().QueueRender(camera, target);
}

D3D11Frame D3D11RenderDevice::MakeFrame(D3D11Camera* camera, D3D11RenderTarget* target) {
  D3D11Frame frame;
  frame.camera = camera;
  frame.target = target;
  // Draw increments frame_ before making any record, so every pair of one Draw shares the same
  // number.
  frame.number = frame_;
  frame.constant_buffer = constant_buffer_;
  frame.states = &states_;
  frame.defaults = &defaults_;
  frame.context = context_;
  // Null when CreateViewports has not run.
  frame.window_viewport = window_viewport_.empty() ? nullptr : window_viewport_.get();
  return frame;
}

void D3D11RenderDevice::Draw() {
  ++frame_;
  D3D11RenderRegistry& registry = D3D11RenderRegistry::Instance();
  std::vector<FramePair>& queue = registry.frame_queue();
  if (input_layout_.empty() || context_ == nullptr) {
    // Nothing is drawn without the base shader or after disposal; the pairs go all the same.
    queue.clear();
    return;
  }
  // By index: a camera or target deleted meanwhile only blanks its entries, and the frame
  // record's.
  for (size_t i = 0; i < queue.size(); ++i) {
    // Each queued camera and target pair gets its own frame record, and the pairs are drawn in
    // queue order.
    D3D11Frame frame = MakeFrame(queue[i].first, queue[i].second);
    // The pointer is valid only during RenderTarget and is cleared before the local frame goes out
    // of scope.
    registry.set_drawing(&frame);
    RenderTarget(frame);
    registry.set_drawing(nullptr);
    // Every texture slot is unbound after each pair, so no view from one pair is still bound as a
    // shader input when the next pair draws.
    gfx::ShaderResourceView* const none[D3D11BoundState::kTextureSlots] = {};
    bound_.BindViews(D3D11BoundState::kTextureSlots, none);
  }
  // Presented once for all pairs. With vsync the interval is 1, waiting for a vertical blank;
  // otherwise 0 presents at once.
  swap_chain_->Present(D3D11RenderSettings::Instance()->vsync() ? 1 : 0, 0);
  queue.clear();
}

// One target of the frame: its passes in order. A pass of its own goes between these calls.
void D3D11RenderDevice::RenderTarget(const D3D11Frame& frame) {
  if (frame.target == nullptr) {
    Log(LogSeverity::Warning, "Attempted to render an invalid render target");
    return;
  }
  BeginTarget(frame);
  DrawScene(frame);
  Compose(frame);
}

// The target's depth, viewport and camera, then the target cleared and bound for drawing.
void D3D11RenderDevice::BeginTarget(const D3D11Frame& frame) {
  D3D11RenderTarget* target = frame.target;
  // Only targets that ask for it start from a cleared depth buffer. The others keep the depth left
  // by earlier targets.
  if (target->clear_depth()) {
    context_->ClearDepthStencilView(depth_stencil_view_, gfx::ClearFlag::Depth | gfx::ClearFlag::Stencil, 1.0f, 0);
  }
  // The full-buffer viewport comes first. It is replaced below when the target has a valid
  // viewport of its own.
  window_viewport_->Set();
  if (target->has_viewport() && target->viewport()->valid()) {
    // The script's viewport is in render-resolution units; the pipeline's in window pixels.
    const D3D11Viewport& area = *target->viewport();
    const XMFLOAT2& resolution = D3D11RenderSettings::Instance()->resolution();
    // With a 1280 by 720 resolution and a 1920 by 1080 window viewport, both scales are 1.5, so an
    // area of (100, 50, 640, 360) becomes (150, 75, 960, 540).
    const float scale_x = window_viewport_->width() / resolution.x;
    const float scale_y = window_viewport_->height() / resolution.y;
    D3D11Viewport viewport;
    viewport.Create(area.x() * scale_x, area.y() * scale_y, area.width() * scale_x, area.height() * scale_y);
    viewport.Set();
  }
  // The globals are written before the shader and target are set up; UpdateGlobals reads the
  // camera and the target's viewport.
  UpdateGlobals(frame);
  if (D3D11Shader* shader = defaults_.base_shader()) {
    shader->Set();
  }
  target->Clear(context_);
  states_.depth_state()->Set();
  D3D11Camera* camera = frame.camera;
  // Only a perspective camera gets the depth buffer. With an orthographic camera or none, the
  // target is bound with no depth view.
  const bool perspective = camera != nullptr && camera->type() == static_cast<int>(CameraType::Perspective);
  target->Set(context_, perspective ? depth_stencil_view_ : nullptr);
}

// The target's queue of elements, then its lines, which are drawn under the camera's Global
// record again where there is a camera, and under the screen's where there is none.
void D3D11RenderDevice::DrawScene(const D3D11Frame& frame) {
  D3D11RenderTarget* target = frame.target;
  target->Draw(frame);
  if (frame.camera != nullptr) {
    constant_buffer_->ShowScreen(false);
  }
  // Flush empties the batch, so a target queued with several cameras has its lines drawn only with
  // the first of them.
  target->line_batch()->Flush(frame);
}

// The target drawn onto the back buffer through its post-processing, with the lighting on each
// pass where the target has it.
void D3D11RenderDevice::Compose(const D3D11Frame& frame) {
  D3D11RenderTarget* target = frame.target;
  D3D11VertexBuffer* screen_quad = defaults_.screen_quad();
  // Linear sampling is used for reading the target through the screen quad.
  states_.sampler(SamplingType::Linear)->Set();
  back_buffer_->Set(context_, nullptr);
  viewport_->Set();
  screen_quad->Set();
  // The depth texture goes along as shader input. The back buffer was just bound with no depth
  // view, so that texture is not bound for writing at the same time.
  target->SetAsTexture(depth_stencil_resource_);
  states_.blend_state()->Set();
  bound_.BindNoDepthState();
  if (D3D11Uniforms* uniforms = target->uniforms()) {
    uniforms->Apply();
  }

  D3D11Effect* effect = target->post_processing();
  if (effect == nullptr) {
    // With no effect, the target's post-processing is set to null, and the quad is drawn once with
    // no lighting.
    target->set_post_processing(nullptr);
    screen_quad->Draw();
    return;
  }
  const std::string& technique = target->technique();
  const unsigned passes = effect->NumPasses(technique);
  // An effect with no passes for the technique still draws the quad once, with nothing applied.
  // With 0 passes the loop runs once; with 3 it runs three times.
  for (unsigned pass = 0; pass < std::max(passes, 1u); ++pass) {
    if (passes > 0) {
      effect->Apply(frame, technique, pass);
    }
    // The pass's own quad adds no light: each light is added once, after it.
    lighting_->SetComposition(frame, target->lighting_enabled());
    screen_quad->Draw();
    if (target->lighting_enabled()) {
      // Each pass draws the lights after its own quad when the target has lighting enabled.
      lighting_->Draw(frame, screen_quad);
    }
  }
}

void D3D11RenderDevice::UpdateGlobals(const D3D11Frame& frame) {
  const float time = static_cast<float>(GameClock::Instance().time);
  // Without a camera only what needs none is drawn: interface elements, lines and the
  // post-processing.
  if (D3D11Camera* camera = frame.camera) {
    GlobalBuffer global;
    global.time = time;
    const XMMATRIX view = camera->View();
    const XMMATRIX projection = camera->Projection();
    XMStoreFloat4x4(&global.view, view);
    XMStoreFloat4x4(&global.projection, projection);
    const XMVECTOR& eye = camera->translation();
    global.eye_position = XMFLOAT4(eye.f[0], eye.f[1], eye.f[2], eye.f[3]);
    // The inverse of view times projection, in DirectXMath's row-vector order.
    XMStoreFloat4x4(&global.inv_view_projection, XMMatrixInverse(nullptr, view * projection));
    constant_buffer_->UpdateGlobal(global);
  }

  const D3D11RenderTarget* target = frame.target;
  // a and b widen the screen space when a target's viewport is smaller than the window. With a
  // 1920-wide window viewport and a 960-wide target viewport, a is 2, so with a resolution width
  // of 1280, sx is 2 / 640 instead of 2 / 1280.
  float a = 1.0f;
  float b = 1.0f;
  if (target->has_viewport() && target->viewport()->valid()) {
    a = window_viewport_->width() / target->viewport()->width();
    b = window_viewport_->height() / target->viewport()->height();
  }
  const XMFLOAT2& resolution = D3D11RenderSettings::Instance()->resolution();
  const float sx = 2.0f / (resolution.x / a);
  const float sy = 2.0f / (resolution.y / b);
  GlobalBuffer screen;
  screen.time = time;
  XMStoreFloat4x4(&screen.view, XMMatrixIdentity());
  // x and y are scaled by sx and sy, and z is halved. With no viewport and a width of 1280, x from
  // -640 to 640 spans -1 to 1.
  XMStoreFloat4x4(&screen.projection, XMMatrixSet(sx, 0.0f, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f,
                                                  0.0f, 0.0f, -5.0000004e-8f, 1.0f));
  screen.eye_position = XMFLOAT4(0.0f, 0.0f, 0.0f, 1.0f);
  // The screen record is written for every target, with or without a camera.
  constant_buffer_->UpdateScreen(screen);
}

// Resizing, full screen and disposal.

void D3D11RenderDevice::ResizeBuffers(const int&, const int&) {
  // Does nothing before Initialise finishes or after Dispose.
  if (!ready_) {
    return;
  }
  int window_width = 0;
  int window_height = 0;
  WindowSize(window_width, window_height);
  if (window_width <= 0 || window_height <= 0) {
    // A minimised window: the buffers keep their size until it has an area again.
    return;
  }
  // ready_ stays false while the buffers are rebuilt and is set again at the end.
  ready_ = false;
  // The back buffer and the depth resources are released before ResizeBuffers, since DXGI does not
  // resize buffers that are still referenced.
  back_buffer_->Release();
  ReleaseDepthStencil();
  // Keeps one buffer with the same format and flag as CreateDevice. 0 by 0 takes the window's
  // client size.
  CheckCreated(swap_chain_->ResizeBuffers(1, 0, 0, gfx::Format::R8G8B8A8_UNORM, gfx::SwapChainFlag::AllowModeSwitch),
               "ResizeBuffers", "D3D11RenderDevice::ResizeBuffers", __LINE__);
  CreateBackBuffer();
  CreateDepthStencilView();
  // Every registered target is recreated with the new back buffer passed in.
  for (const D3D11RenderRegistry::NamedTarget& registered : D3D11RenderRegistry::Instance().render_targets()) {
    registered.target->Create(static_cast<int>(RenderTargetType::Texture), swap_chain_, device_, -1, -1,
                              back_buffer_.get());
  }
  // Both viewports are rebuilt from the new buffer size.
  CreateViewports();
  ready_ = true;
}

void D3D11RenderDevice::SetFullscreen(const bool& fullscreen) {
  if (swap_chain_ != nullptr) {
    swap_chain_->SetFullscreenState(fullscreen, nullptr);
  }
}

void D3D11RenderDevice::Dispose() {
  if (swap_chain_ != nullptr) {
    // Leaves full screen before the swap chain is released, as DXGI requires.
    swap_chain_->SetFullscreenState(false, nullptr);
  }
  // Nothing may resize or draw from here on.
  ready_ = false;
  ReleaseHeld(adapter_, "D3D11RenderDevice::Dispose::adapter_", __LINE__);
  ReleaseHeld(swap_chain_, "D3D11RenderDevice::Dispose::swap_chain_", __LINE__);
  ReleaseHeld(device_, "D3D11RenderDevice::Dispose::device_", __LINE__);
  ReleaseHeld(context_, "D3D11RenderDevice::Dispose::context_", __LINE__);
  // With the context gone, what it held is gone too; nothing binds from here on.
  SetGraphicsAccess(nullptr);
  // The bound record forgets every state and view it held.
  bound_.Clear();
  ReleaseHeld(depth_stencil_view_, "D3D11RenderDevice::Dispose::depth_stencil_view_", __LINE__);
  ReleaseHeld(depth_stencil_buffer_, "D3D11RenderDevice::Dispose::depth_stencil_buffer_", __LINE__);
  ReleaseHeld(depth_stencil_resource_, "D3D11RenderDevice::Dispose::depth_stencil_resource_", __LINE__);
  Log(LogSeverity::Info, "Disposed the Direct3D 11 render device");
}

}  // namespace moxtrell
