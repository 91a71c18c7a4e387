// The default states, samplers and fallback textures, made once when the device is initialised.
#include "d3d11/D3D11DefaultStates.h"

#include <string>
#include <vector>

#include "content/ContentManager.h"
#include "d3d11/D3D11BuiltinShaders.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11DepthState.h"
#include "d3d11/resources/D3D11RasterizerState.h"
#include "d3d11/resources/D3D11SamplerState.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11Texture.h"

namespace moxtrell {

namespace {

// Wraps an AllocatedMemory construction in a SharedPtr. The arguments arrive as const references
// and reach the constructor as lvalues, so Make<D3D11SamplerState>(SamplingType::Linear) builds a
// sampler of that type.
template <typename T, typename... Arguments>
SharedPtr<T> Make(const Arguments&... arguments) {
  return SharedPtr<T>(AllocatedMemory::Construct<T>(arguments...));
}

// Builds a state from a JSON description and binds it at once. With "{}" no field is named, so
// every field keeps the state type's defaults.
template <typename State>
SharedPtr<State> StateFromJSON(const std::string& json) {
  SharedPtr<State> state = Make<State>();
  state->CreateFromJSON(json);
  state->Set();
  return state;
}

SharedPtr<D3D11Texture> OnePixelTexture(const float (&pixel)[4]) {
  SharedPtr<D3D11Texture> texture = Make<D3D11Texture>();
  // A 1×1 texel of four 32-bit floats, so the row pitch is 4 channels × 4 bytes = 16.
  texture->Create(1, 1, gfx::Format::R32G32B32A32_FLOAT, pixel, 16);
  texture->Validate();
  return texture;
}

}  // namespace

void D3D11DefaultStates::CreateSamplers() {
  sampler_linear_ = Make<D3D11SamplerState>(SamplingType::Linear);
  sampler_anisotropic_ = Make<D3D11SamplerState>(SamplingType::Anisotropic);
  sampler_point_ = Make<D3D11SamplerState>(SamplingType::Point);
  // Only the linear sampler is bound here; the anisotropic and point ones wait for a pass whose
  // sampling type selects them.
  sampler_linear_->Set();
}

void D3D11DefaultStates::CreateStates() {
  blend_state_ = StateFromJSON<D3D11BlendState>("{}");
  depth_state_ = StateFromJSON<D3D11DepthState>("{}");
  rasterizer_state_ = StateFromJSON<D3D11RasterizerState>("{}");
}

void D3D11DefaultStates::CreateTextures() {
  white_texture_ = OnePixelTexture({1.0f, 1.0f, 1.0f, 1.0f});
  normal_map_ = OnePixelTexture({0.0f, 0.0f, 1.0f, 1.0f});
  cube_map_ = Make<D3D11Texture>();
  // The engine's own cube-map shader draws each face as it is: the white cube is filled as
  // such, sparing the start six draws and their program. A game's own shader draws it.
  const D3D11Shader* faces = ContentManager::Instance()->Get<D3D11Shader>("shaders/cube_map.fx");
  // All four must hold: the shader is loaded, both validity flags are set, and its source equals
  // the built-in one. A game that replaced shaders/cube_map.fx with its own source falls to the
  // else branch.
  if (faces != nullptr && faces->is_valid() && faces->valid() &&
      faces->builtin_source() == D3D11BuiltinShaders::Source("shaders/cube_map.fx")) {
    cube_map_->CreateCubeMapOfTexel({1.0f, 1.0f, 1.0f, 1.0f});
  } else {
    // The six faces are six pointers to the one white texture, so white_texture_ must already
    // exist, which the order of the lines above ensures.
    cube_map_->CreateCubeMap(std::vector<D3D11Texture*>(6, white_texture_.get()));
  }
  cube_map_->Validate();
}

// Any type other than Anisotropic or Point, including a value outside the named ones, gets the
// linear sampler.
D3D11SamplerState* D3D11DefaultStates::sampler(const SamplingType& type) const {
  switch (type) {
    case SamplingType::Anisotropic: return sampler_anisotropic_.get();
    case SamplingType::Point: return sampler_point_.get();
    default: return sampler_linear_.get();
  }
}

}  // namespace moxtrell
