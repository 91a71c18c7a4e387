// Material files and the bind of a material's textures.
#include "d3d11/D3D11Material.h"

#include <vector>

#include "content/ContentManager.h"
#include "content/ContentJson.h"
#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "d3d11/D3D11DefaultStates.h"
#include "d3d11/D3D11Frame.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

namespace {

// The order matches the Map enum, so kMapKeys[kNormal] is the key of the map bound to slot 2.
const char* const kMapKeys[] = {"diffuse_map", "normal_map", "specular_map", "light_map"};
// The order matches cube_faces_ and the face order handed to CreateCubeMap.
const char* const kFaceKeys[] = {"left", "right", "top", "bottom", "front", "back"};

// Reads the JSON value as a path and fetches the texture of that path from the content manager.
D3D11Texture* LoadedTexture(const v8::Local<v8::Value>& path) {
  return ContentManager::Instance()->Get<D3D11Texture>(JsonText(path));
}

// [r, g, b, a]: components start at 0 and take the first four elements as numbers.
void ReadColour(v8::Local<v8::Object> file, const char* key, const std::string& path, math::XMFLOAT4& colour) {
  const v8::Local<v8::Value> value = JsonProperty(file, key);
  // A missing key keeps the colour already there; Load has just reset it to the default
  // attributes.
  if (value->IsUndefined()) {
    return;
  }
  if (!value->IsArray()) {
    Log(LogSeverity::Error, "Float4 value was not of an array type for a JSON");
    Log(LogSeverity::Warning,
        std::string("'") + key + "' of material '" + path + "' is invalid, notation: [r,g,b,a]");
    // A value that is not an array turns the colour opaque black, unlike a missing key, which
    // leaves it alone.
    colour = math::XMFLOAT4(0.0f, 0.0f, 0.0f, 1.0f);
    return;
  }
  v8::Local<v8::Context> ctx = JSStateWrapper::Instance()->context();
  const v8::Local<v8::Array> array = value.As<v8::Array>();
  float components[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Short arrays leave the rest at 0, so [1, 0.5] reads as (1, 0.5, 0, 0) with zero alpha.
  // Elements past the fourth are ignored, and an element that fails to convert stays 0.
  for (uint32_t i = 0; i < 4 && i < array->Length(); ++i) {
    v8::Local<v8::Value> element;
    double number = 0.0;
    if (array->Get(ctx, i).ToLocal(&element) && element->NumberValue(ctx).To(&number)) {
      components[i] = static_cast<float>(number);
    }
  }
  colour = math::XMFLOAT4(components[0], components[1], components[2], components[3]);
}

void ReadNumber(v8::Local<v8::Object> file, const char* key, float& number) {
  const v8::Local<v8::Value> value = JsonProperty(file, key);
  // A missing key, or a value that fails number conversion, leaves the number unchanged.
  if (value->IsUndefined()) {
    return;
  }
  double read = 0.0;
  if (value->NumberValue(JSStateWrapper::Instance()->context()).To(&read)) {
    number = static_cast<float>(read);
  }
}

}  // namespace

namespace {

// The defaults that D3D11Material::SetDefaults hands over. Never released: materials may be
// loaded, and elements made, until the process ends.
struct Defaults {
  ContentRef<D3D11Material> material;
  ContentRef<D3D11Effect> effect;
};

Defaults& HandedDefaults() {
  // Made on the first call, so SetDefaults and both getters work whichever of them runs first.
  static auto* defaults = new Defaults();
  return *defaults;
}

}  // namespace

void D3D11Material::SetDefaults(D3D11Material* material, D3D11Effect* effect) {
  HandedDefaults().material.reset(material);
  HandedDefaults().effect.reset(effect);
}

D3D11Material* D3D11Material::DefaultMaterial() { return HandedDefaults().material.get(); }

D3D11Effect* D3D11Material::DefaultEffect() { return HandedDefaults().effect.get(); }

// Paired with ContentLife::Died in the destructor.
D3D11Material::D3D11Material() : Content(ContentTypes::Material) { ContentLife::Born(this); }

D3D11Material::~D3D11Material() {
  cube_map_ = SharedPtr<D3D11Texture>();
  ContentLife::Died(this);
}

LoadResult D3D11Material::Load(const std::string& path) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::HandleScope scope(state->isolate());
  v8::Local<v8::Object> file;
  if (!ReadJsonObjectFile(path, "material", "a", file)) {
    // The material stays as it was.
    return LoadResult::Defaults();
  }
  const v8::Local<v8::Value> effect = JsonProperty(file, "effect");
  if (effect->IsUndefined()) {
    Log(LogSeverity::Warning,
        "Even though not required, the material '" + path + "' doesn't have an 'effect' field, defaulting");
    // effect_ takes the current default effect, which is null if none has been handed over yet.
    effect_.reset(DefaultEffect());
  } else {
    // A named effect that cannot be got leaves effect_ null rather than falling back to the
    // default.
    effect_.reset(ContentManager::Instance()->Get<D3D11Effect>(JsonText(effect)));
  }
  for (int map = 0; map < kMaps; ++map) {
    const v8::Local<v8::Value> value = JsonProperty(file, kMapKeys[map]);
    // A map key absent from the file keeps the map from an earlier load of this material.
    if (!value->IsUndefined()) {
      maps_[map].reset(LoadedTexture(value));
    }
  }
  const v8::Local<v8::Value> cube = JsonProperty(file, "cube_map");
  // Only an object value builds a cube map. Otherwise cube_map_ keeps whatever an earlier load
  // made. A face absent both now and before stays null in faces.
  if (IsJsonObject(cube)) {
    std::vector<D3D11Texture*> faces(kFaces, nullptr);
    for (int face = 0; face < kFaces; ++face) {
      const v8::Local<v8::Value> value = JsonProperty(cube.As<v8::Object>(), kFaceKeys[face]);
      if (!value->IsUndefined()) {
        cube_faces_[face].reset(LoadedTexture(value));
      }
      // A face kept from an earlier read counts only while that texture still exists.
      faces[face] = cube_faces_[face].get();
    }
    // Every read with a cube_map object makes a new texture, and the one this material held before
    // is let go.
    cube_map_ = SharedPtr<D3D11Texture>(AllocatedMemory::Construct<D3D11Texture>());
    cube_map_->CreateCubeMap(faces);
  }
  // Attributes start from the defaults on each load, so a key dropped from the file does not keep
  // its old value, unlike maps and faces.
  attributes_ = DefaultAttributes();
  ReadColour(file, "diffuse", path, attributes_.diffuse);
  ReadColour(file, "ambient", path, attributes_.ambient);
  ReadNumber(file, "specular_power", attributes_.specular_power);
  ReadNumber(file, "specular_intensity", attributes_.specular_intensity);
  ReadNumber(file, "reflectivity", attributes_.reflectivity);
  ReadNumber(file, "normal_scale", attributes_.normal_scale);
  ReadNumber(file, "emissive", attributes_.emissive);
  return LoadResult::Loaded();
}

void D3D11Material::SetTextures(D3D11Texture* diffuse, D3D11Texture* normal, D3D11Texture* specular,
                                D3D11Texture* light) {
  // A null argument leaves that slot to the frame's default at Apply, unless an override is passed
  // there.
  maps_[kDiffuse].reset(diffuse);
  maps_[kNormal].reset(normal);
  maps_[kSpecular].reset(specular);
  maps_[kLight].reset(light);
}

void D3D11Material::Apply(const D3D11Frame& frame, D3D11Texture* diffuse, D3D11Texture* normal,
                          D3D11Texture* specular, D3D11Texture* light) {
  // frame.states must be set, as MakeFrame does.
  const D3D11DefaultStates& defaults = *frame.states;
  D3D11Texture* const overrides[kMaps] = {diffuse, normal, specular, light};
  D3D11Texture* bound[kMaps] = {};
  for (int map = 0; map < kMaps; ++map) {
    D3D11Texture* own = maps_[map].get();
    // A texture that has lost its view is released here. Its slot then falls back even if that
    // texture gets a view again later.
    if (own != nullptr && !own->has_view()) {
      maps_[map].reset();
      own = nullptr;
    }
    bound[map] = overrides[map] != nullptr ? overrides[map] : own;
    if (bound[map] == nullptr) {
      // The normal slot falls back to the frame's default normal map, and every other slot falls
      // back to white.
      bound[map] = map == kNormal ? defaults.normal_map() : defaults.white_texture();
    }
  }
  D3D11Texture::SetMultiple(1, kMaps, bound, kMaps, false);
  (cube_map_.empty() ? defaults.cube_map() : cube_map_.get())->Set(0);
}

}  // namespace moxtrell
