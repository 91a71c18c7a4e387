// An effect content item: named techniques, each a list of passes, each pass a shader with
// its blend, depth and rasterizer states and a sampling type.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/Content.h"
#include "content/ContentRef.h"
#include "core/SharedPtr.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11DepthState.h"
#include "d3d11/resources/D3D11RasterizerState.h"
#include "d3d11/resources/D3D11SamplerState.h"
#include "d3d11/resources/D3D11Shader.h"

namespace moxtrell {

struct D3D11Frame;

struct EffectPass {
  // Empty when the file named no loaded shader; emptied for good once that shader is unloaded.
  ContentRef<D3D11Shader> shader;
  // Empty states stand for the frame's default ones.
  SharedPtr<D3D11BlendState> blend;
  SharedPtr<D3D11DepthState> depth;
  SharedPtr<D3D11RasterizerState> rasterizer;
  SamplingType sampling = SamplingType::Linear;
};

struct EffectTechnique {
  std::string name;
  std::vector<EffectPass> passes;
};

class D3D11Effect : public Content {
 public:
  D3D11Effect();
  ~D3D11Effect() override;

  // Replaces every technique by those of the file; a file that cannot be read leaves none.
  LoadResult Load(const std::string& path) override;
  // Binds the pass's shader, states and sampler, each skipping what is bound already; the
  // frame's defaults stand in for the states the pass leaves empty.
  void Apply(const D3D11Frame& frame, const std::string& technique, const unsigned& pass);
  // The same for a technique found already (FindTechnique), so a caller that draws every pass
  // looks the name up once.
  void ApplyPass(const D3D11Frame& frame, EffectTechnique& technique, const unsigned& pass);
  // The technique, or null after the warning that it does not exist.
  EffectTechnique* FindTechnique(const std::string& technique);
  // 0, with a warning, for a technique that does not exist.
  unsigned NumPasses(const std::string& technique);
  // Nothing changes when a technique of that name exists.
  void AddTechnique(const std::pair<std::string, EffectTechnique>& technique);
  static SamplingType SamplingTypeFromName(const std::string& name);

  const std::map<std::string, EffectTechnique>& techniques() const { return techniques_; }

 private:
  // False, with the error logged, when the file gives no techniques object at all.
  static bool ReadTechniques(const std::string& path, std::map<std::string, EffectTechnique>& techniques_read);

  std::map<std::string, EffectTechnique> techniques_;
  // The technique found last and its name: elements of one kind ask for the same one in long
  // runs. Forgotten whenever the techniques change.
  std::string last_name_;
  EffectTechnique* last_found_ = nullptr;
};

}  // namespace moxtrell
