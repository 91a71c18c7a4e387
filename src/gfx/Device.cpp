// Device creation and the Create* calls, which hand over to each object's own creation.
#include "gfx/Device.h"

#include "gfx/BlendState.h"
#include "gfx/Buffer.h"
#include "gfx/DepthStencilState.h"
#include "gfx/DepthStencilView.h"
#include "gfx/DeviceContext.h"
#include "gfx/DeviceCore.h"
#include "gfx/InputLayout.h"
#include "gfx/PixelShader.h"
#include "gfx/RasterizerState.h"
#include "gfx/RenderTargetView.h"
#include "gfx/SamplerState.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/SwapChain.h"
#include "gfx/Texture2D.h"
#include "gfx/VertexShader.h"

namespace moxtrell::gfx {

// Holds its own reference to both, so they outlive any caller's reference while the device lives.
Device::Device(DeviceCore* core, DeviceContext* context) : core_(core), context_(context) {
  core_->AddRef();
  context_->AddRef();
}

Device::~Device() {
  // Released in reverse order of holding: the context before the core.
  context_->Release();
  core_->Release();
}

// Plain new, so an allocation failure is not turned into E_OUTOFMEMORY.
Device* Device::Create(DeviceCore* core, DeviceContext* context) { return new Device(core, context); }

HRESULT Device::CreateBuffer(const BufferDesc* desc, const SubresourceData* data, Buffer** buffer) {
  // A null description is refused here. The view calls below pass theirs through, since there null
  // stands for the whole resource.
  if (desc == nullptr) return E_INVALIDARG;
  return Buffer::Create(core_, *desc, data, buffer);
}

HRESULT Device::CreateTexture2D(const Texture2DDesc* desc, const SubresourceData* data, Texture2D** texture) {
  if (desc == nullptr) return E_INVALIDARG;
  return Texture2D::Create(core_, *desc, data, texture);
}

HRESULT Device::CreateShaderResourceView(Resource* resource, const ShaderResourceViewDesc* desc,
                                         ShaderResourceView** view) {
  return ShaderResourceView::Create(core_, resource, desc, view);
}

HRESULT Device::CreateRenderTargetView(Resource* resource, const RenderTargetViewDesc* desc,
                                       RenderTargetView** view) {
  return RenderTargetView::Create(core_, resource, desc, view);
}

HRESULT Device::CreateDepthStencilView(Resource* resource, const DepthStencilViewDesc* desc,
                                       DepthStencilView** view) {
  return DepthStencilView::Create(core_, resource, desc, view);
}

HRESULT Device::CreateInputLayout(const InputElementDesc* elements, std::uint32_t count, const void* bytecode,
                                  std::size_t size, InputLayout** layout) {
  return InputLayout::Create(core_, elements, count, bytecode, size, layout);
}

// The class linkage is ignored.
HRESULT Device::CreateVertexShader(const void* bytecode, std::size_t size, ClassLinkage*, VertexShader** shader) {
  return VertexShader::Create(core_, bytecode, size, shader);
}

HRESULT Device::CreatePixelShader(const void* bytecode, std::size_t size, ClassLinkage*, PixelShader** shader) {
  return PixelShader::Create(core_, bytecode, size, shader);
}

HRESULT Device::CreateSamplerState(const SamplerDesc* desc, SamplerState** state) {
  if (desc == nullptr) return E_INVALIDARG;
  return SamplerState::Create(core_, *desc, state);
}

HRESULT Device::CreateBlendState(const BlendDesc* desc, BlendState** state) {
  if (desc == nullptr) return E_INVALIDARG;
  return BlendState::Create(core_, *desc, state);
}

HRESULT Device::CreateDepthStencilState(const DepthStencilDesc* desc, DepthStencilState** state) {
  if (desc == nullptr) return E_INVALIDARG;
  return DepthStencilState::Create(core_, *desc, state);
}

HRESULT Device::CreateRasterizerState(const RasterizerDesc* desc, RasterizerState** state) {
  if (desc == nullptr) return E_INVALIDARG;
  return RasterizerState::Create(core_, *desc, state);
}

void Device::GetImmediateContext(DeviceContext** context) {
  // A null out pointer is ignored and takes no reference.
  if (context == nullptr) return;
  context_->AddRef();
  *context = context_;
}

HRESULT CreateDeviceAndSwapChain(const SwapChainDesc* desc, std::uint32_t flags, SwapChain** swap_chain,
                                 Device** device, DeviceContext** context) {
  // Outputs are cleared first, so every failure leaves the caller's pointers null.
  if (swap_chain != nullptr) *swap_chain = nullptr;
  if (device != nullptr) *device = nullptr;
  if (context != nullptr) *context = nullptr;
  if (desc == nullptr || desc->OutputWindow == nullptr) return E_INVALIDARG;
  DeviceCore* core = DeviceCore::Create(desc->OutputWindow, flags);
  // A null core means the window's context cannot be used, which is reported as
  // DXGI_ERROR_UNSUPPORTED.
  if (core == nullptr) return DXGI_ERROR_UNSUPPORTED;
  DeviceContext* immediate = DeviceContext::Create(core);
  Device* made = Device::Create(core, immediate);
  SwapChain* chain = nullptr;
  HRESULT result = S_OK;
  // A swap chain is made only when one is asked for.
  if (swap_chain != nullptr) result = SwapChain::Create(core, immediate, *desc, &chain);
  // The creator's reference to the core goes. The device's constructor took its own, so the core
  // lives on with the device.
  core->Release();
  // Dropping the context and the device here leaves the core with no reference taken in this call.
  if (Failed(result)) {
    immediate->Release();
    made->Release();
    return result;
  }
  // On success, each object asked for keeps the reference it was made with for the caller. Each
  // one not asked for is released, and the device still holds the context through its own
  // reference.
  if (swap_chain != nullptr) *swap_chain = chain;
  if (device != nullptr) {
    *device = made;
  } else {
    made->Release();
  }
  if (context != nullptr) {
    *context = immediate;
  } else {
    // Without a context out pointer, the immediate context lives on through the device's reference
    // only.
    immediate->Release();
  }
  return S_OK;
}

}  // namespace moxtrell::gfx
