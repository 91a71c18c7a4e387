// A material content item: the effect its elements draw with, up to four texture maps, an
// optional cube map drawn from six faces, and the lighting attributes every shader receives.
#pragma once

#include <string>

#include "content/Content.h"
#include "content/ContentRef.h"
#include "core/SharedPtr.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11Texture.h"

namespace moxtrell {

struct D3D11Frame;

class D3D11Material : public Content {
 public:
  D3D11Material();
  ~D3D11Material() override;

  // A file that cannot be read leaves the material as it was.
  LoadResult Load(const std::string& path) override;
  // Binds slots 1 to 4 (an override wins over the material's map, the frame's default textures
  // fill the gaps) and the cube map to slot 0. Maps that were unloaded are dropped for good.
  void Apply(const D3D11Frame& frame, D3D11Texture* diffuse, D3D11Texture* normal, D3D11Texture* specular,
             D3D11Texture* light);
  void SetTextures(D3D11Texture* diffuse, D3D11Texture* normal, D3D11Texture* specular, D3D11Texture* light);

  MaterialAttributes& attributes() { return attributes_; }
  // Null once the effect was unloaded.
  D3D11Effect* effect() { return effect_.get(); }
  void set_effect(D3D11Effect* effect) { effect_.reset(effect); }

  static MaterialAttributes DefaultAttributes() { return MaterialAttributes(); }

  // What the device's defaults hand to what is made outside a frame: the material an element
  // starts with, and the effect of a material file that names none. Held without owning them,
  // so both read null before the device makes them and once they are gone.
  static void SetDefaults(D3D11Material* material, D3D11Effect* effect);
  static D3D11Material* DefaultMaterial();
  static D3D11Effect* DefaultEffect();

 private:
  enum Map { kDiffuse = 0, kNormal = 1, kSpecular = 2, kLight = 3, kMaps = 4 };
  static constexpr int kFaces = 6;

  // The four maps, in slot order 1 to 4.
  ContentRef<D3D11Texture> maps_[kMaps];
  SharedPtr<D3D11Texture> cube_map_;
  ContentRef<D3D11Effect> effect_;
  // Left, right, top, bottom, front, back.
  ContentRef<D3D11Texture> cube_faces_[kFaces];
  MaterialAttributes attributes_;
};

}  // namespace moxtrell
