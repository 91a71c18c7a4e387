// The render device's default resources, made once when the device is initialised.
#include "d3d11/D3D11DefaultResources.h"

#include <string>
#include <vector>

#include "content/ContentManager.h"
#include "d3d11/D3D11DefaultStates.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11DepthState.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "media/mesh/Vertex.h"

namespace moxtrell {

using namespace math;

namespace {

constexpr const char* kBaseShader = "shaders/base.fx";

// Default-constructs a T through AllocatedMemory and gives it to a fresh owner with a count of
// one; a null result would end the process in SharedPtr's null check.
template <typename T>
SharedPtr<T> Make() {
  return SharedPtr<T>(AllocatedMemory::Construct<T>());
}

// Each call makes a separate state object, so two calls with the same text never share one.
template <typename State>
SharedPtr<State> StateFromJSON(const std::string& json) {
  SharedPtr<State> state = Make<State>();
  state->CreateFromJSON(json);
  return state;
}

// The shader is looked up by its path in the content manager. Blend and depth are copies of the
// shared owners, so passes given the same pointer use one state object.
EffectPass Pass(const char* shader, const SharedPtr<D3D11BlendState>& blend, const SharedPtr<D3D11DepthState>& depth,
                const SamplingType& sampling) {
  EffectPass pass;
  pass.shader.reset(ContentManager::Instance()->Get<D3D11Shader>(shader));
  pass.blend = blend;
  pass.depth = depth;
  pass.sampling = sampling;
  return pass;
}

// The name serves both as the technique's own name and as its key in the effect.
void AddOnePassTechnique(D3D11Effect* effect, const char* name, const EffectPass& pass) {
  EffectTechnique technique;
  technique.name = name;
  technique.passes.push_back(pass);
  effect->AddTechnique({name, technique});
}

}  // namespace

// Indices 0, 1, 3 and 0, 3, 2 make two triangles over the four corners: bottom-left, top-left,
// top-right, then bottom-left, top-right, bottom-right. Both are wound clockwise with y up.
void D3D11DefaultResources::CreateScreenQuad() {
  // Clip-space corners: the bottom of the screen (y = -1) samples texture row v = 0.
  const float corners[4][4] = {{-1.0f, -1.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 0.0f, 1.0f},
                               {1.0f, -1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
  std::vector<Vertex> vertices;
  for (const auto& corner : corners) {
    vertices.push_back(FlatVertex(corner[0], corner[1], corner[2], corner[3]));
  }
  screen_quad_ = SharedPtr<D3D11VertexBuffer>(AllocatedMemory::Construct<D3D11VertexBuffer>(VertexBufferType::ScreenQuad));
  screen_quad_->Create(vertices, {0, 1, 3, 0, 3, 2}, true);
}

D3D11Shader* D3D11DefaultResources::base_shader() {
  if (base_shader_.empty()) {
    base_shader_.reset(ContentManager::Instance()->Get<D3D11Shader>(kBaseShader));
  }
  return base_shader_.get();
}

void D3D11DefaultResources::CreateEffects(const D3D11DefaultStates& states) {
  // An empty owner: the Default and Diffuse passes carry no depth state object at all.
  const SharedPtr<D3D11DepthState> no_depth;
  const SharedPtr<D3D11DepthState> depth_off = StateFromJSON<D3D11DepthState>("{\"DepthEnable\":\"false\"}");
  // One object, shared by the Text technique and both post-processing techniques.
  const SharedPtr<D3D11BlendState> text_blend = StateFromJSON<D3D11BlendState>(
      "{\"SrcBlend\":\"SrcAlpha\",\"DestBlend\":\"InvSrcAlpha\",\"SrcBlendAlpha\":\"InvDestAlpha\","
      "\"DestBlendAlpha\":\"One\"}");

  base_effect_ = Make<D3D11Effect>();
  AddOnePassTechnique(base_effect_.get(), "Default",
                      Pass(kBaseShader, StateFromJSON<D3D11BlendState>("{\"BlendEnable\":\"false\"}"),
                           no_depth, SamplingType::Linear));
  // An empty object gives the blend defaults; Diffuse and UI each get their own default object.
  AddOnePassTechnique(base_effect_.get(), "Diffuse",
                      Pass("shaders/base_diffuse.fx", StateFromJSON<D3D11BlendState>("{}"), no_depth,
                           SamplingType::Linear));
  AddOnePassTechnique(base_effect_.get(), "UI",
                      Pass("shaders/ui.fx", StateFromJSON<D3D11BlendState>("{}"), depth_off, SamplingType::Linear));
  // Text makes its own depth-off object rather than taking depth_off, which only UI uses.
  AddOnePassTechnique(base_effect_.get(), "Text",
                      Pass("shaders/text.fx", text_blend,
                           StateFromJSON<D3D11DepthState>("{\"DepthEnable\":\"false\"}"), SamplingType::Point));
  // Validated only after all four techniques are added.
  base_effect_->Validate();

  material_ = Make<D3D11Material>();
  // The states' white texture fills the first slot; the other three stay null.
  material_->SetTextures(states.white_texture(), nullptr, nullptr, nullptr);
  material_->set_effect(base_effect_.get());
  MaterialAttributes& attributes = material_->attributes();
  attributes.diffuse = XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  attributes.ambient = XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  attributes.specular_power = 4.0f;
  attributes.specular_intensity = 1.0f;
  attributes.reflectivity = 0.0f;
  attributes.normal_scale = 1.0f;
  attributes.emissive = 0.0f;
  material_->Validate();

  // Both techniques share the text technique's alpha blending and depth-off objects.
  const SharedPtr<D3D11DepthState>& text_depth = base_effect_->techniques().at("Text").passes[0].depth;
  post_processing_effect_ = Make<D3D11Effect>();
  AddOnePassTechnique(post_processing_effect_.get(), "Default",
                      Pass("shaders/post_processing.fx", text_blend, text_depth, SamplingType::Linear));
  AddOnePassTechnique(post_processing_effect_.get(), "Diffuse",
                      Pass("shaders/post_processing_diffuse.fx", text_blend, text_depth, SamplingType::Linear));
  post_processing_effect_->Validate();
  // Handed over last, once the material and both effects are filled and validated.
  D3D11Material::SetDefaults(material_.get(), base_effect_.get());
}

}  // namespace moxtrell
