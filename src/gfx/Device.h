// The device: creates buffers, textures, views, shaders, layouts and states.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/Result.h"
#include "gfx/Types.h"
#include "gfx/Unknown.h"

namespace moxtrell::gfx {

class BlendState;
class Buffer;
class ClassLinkage;
class DepthStencilState;
class DepthStencilView;
class DeviceContext;
class DeviceCore;
class InputLayout;
class PixelShader;
class RasterizerState;
class RenderTargetView;
class Resource;
class SamplerState;
class ShaderResourceView;
class SwapChain;
class Texture2D;
class VertexShader;

// Every Create* hands its object to the caller with one reference.
class Device : public Unknown {
 public:
  HRESULT CreateBuffer(const BufferDesc* desc, const SubresourceData* data, Buffer** buffer);
  // data: one entry per subresource (level + slice * levels), or null.
  HRESULT CreateTexture2D(const Texture2DDesc* desc, const SubresourceData* data, Texture2D** texture);
  // A null description views the whole resource in its own format.
  HRESULT CreateShaderResourceView(Resource* resource, const ShaderResourceViewDesc* desc,
                                   ShaderResourceView** view);
  HRESULT CreateRenderTargetView(Resource* resource, const RenderTargetViewDesc* desc, RenderTargetView** view);
  HRESULT CreateDepthStencilView(Resource* resource, const DepthStencilViewDesc* desc, DepthStencilView** view);
  // Fails when the vertex shader reads a semantic the elements do not provide.
  HRESULT CreateInputLayout(const InputElementDesc* elements, std::uint32_t count, const void* bytecode,
                            std::size_t size, InputLayout** layout);
  HRESULT CreateVertexShader(const void* bytecode, std::size_t size, ClassLinkage* linkage, VertexShader** shader);
  HRESULT CreatePixelShader(const void* bytecode, std::size_t size, ClassLinkage* linkage, PixelShader** shader);
  HRESULT CreateSamplerState(const SamplerDesc* desc, SamplerState** state);
  HRESULT CreateBlendState(const BlendDesc* desc, BlendState** state);
  HRESULT CreateDepthStencilState(const DepthStencilDesc* desc, DepthStencilState** state);
  HRESULT CreateRasterizerState(const RasterizerDesc* desc, RasterizerState** state);
  // The immediate context, with a reference for the caller.
  void GetImmediateContext(DeviceContext** context);

  // Layer internals.
  DeviceCore* core() const { return core_; }
  static Device* Create(DeviceCore* core, DeviceContext* context);

 private:
  Device(DeviceCore* core, DeviceContext* context);
  ~Device() override;

  DeviceCore* core_;
  DeviceContext* context_;
};

// Makes the device, its immediate context and the swap chain drawing on the surface named
// by desc->OutputWindow (whose OpenGL 4.5 core context must exist). Flags: CreateDeviceFlag.
// DXGI_ERROR_UNSUPPORTED when the context cannot give Direct3D's conventions.
HRESULT CreateDeviceAndSwapChain(const SwapChainDesc* desc, std::uint32_t flags, SwapChain** swap_chain,
                                 Device** device, DeviceContext** context);

}  // namespace moxtrell::gfx
