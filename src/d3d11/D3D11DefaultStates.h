// What a pass and a material fall back on: the default blend, depth and rasterizer states, the
// three samplers a pass selects by its sampling type, and the white, flat-normal and cube textures
// that fill the maps a material leaves empty. The render device makes them once.
#pragma once

#include <cstdint>

#include "core/SharedPtr.h"

namespace moxtrell {

class D3D11BlendState;
class D3D11DepthState;
class D3D11RasterizerState;
class D3D11SamplerState;
class D3D11Texture;
enum class SamplingType : std::int32_t;

class D3D11DefaultStates {
 public:
  // Made in this order by the device's Initialise; each binds what it makes, the linear sampler
  // of the three.
  void CreateSamplers();
  void CreateStates();
  void CreateTextures();

  D3D11BlendState* blend_state() const { return blend_state_.get(); }
  D3D11DepthState* depth_state() const { return depth_state_.get(); }
  D3D11RasterizerState* rasterizer_state() const { return rasterizer_state_.get(); }
  D3D11SamplerState* sampler(const SamplingType& type) const;
  D3D11Texture* white_texture() const { return white_texture_.get(); }
  D3D11Texture* normal_map() const { return normal_map_.get(); }
  D3D11Texture* cube_map() const { return cube_map_.get(); }

 private:
  SharedPtr<D3D11SamplerState> sampler_linear_;
  SharedPtr<D3D11SamplerState> sampler_anisotropic_;
  SharedPtr<D3D11SamplerState> sampler_point_;
  SharedPtr<D3D11BlendState> blend_state_;
  SharedPtr<D3D11DepthState> depth_state_;
  SharedPtr<D3D11RasterizerState> rasterizer_state_;
  SharedPtr<D3D11Texture> white_texture_;
  SharedPtr<D3D11Texture> normal_map_;
  SharedPtr<D3D11Texture> cube_map_;
};

}  // namespace moxtrell
