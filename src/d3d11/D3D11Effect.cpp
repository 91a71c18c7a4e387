// Effect files: techniques and passes, and the bind of one pass.
#include "d3d11/D3D11Effect.h"

#include "content/ContentManager.h"
#include "content/ContentJson.h"
#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "d3d11/D3D11DefaultStates.h"
#include "d3d11/D3D11Frame.h"
#include "js/JSStateWrapper.h"

namespace moxtrell {

namespace {

// A pass's state description "taken as an object": a missing key (or null) is an empty
// handle, which gives the defaults without a message.
v8::Local<v8::Object> DescriptionObject(const v8::Local<v8::Value>& value) {
  // An empty handle also comes back when ToObject fails; either way Parse then yields the state's
  // defaults.
  if (value.IsEmpty() || value->IsUndefined() || value->IsNull()) {
    return v8::Local<v8::Object>();
  }
  v8::Local<v8::Object> object;
  // A value that is not an object is converted by ToObject rather than rejected.
  if (!value->ToObject(JSStateWrapper::Instance()->context()).ToLocal(&object)) {
    return v8::Local<v8::Object>();
  }
  return object;
}

// A state is always constructed, even for a missing key, which parses to the type's defaults.
template <typename State>
SharedPtr<State> NewState(const v8::Local<v8::Value>& description) {
  SharedPtr<State> state(AllocatedMemory::Construct<State>());
  state->Parse(DescriptionObject(description));
  return state;
}

EffectPass ReadPass(v8::Local<v8::Object> object) {
  EffectPass pass;
  // The file's "shader" text names a content item. If ContentManager returns null, the reference
  // stays empty and ApplyPass binds no shader.
  pass.shader.reset(ContentManager::Instance()->Get<D3D11Shader>(JsonText(JsonProperty(object, "shader"))));
  pass.blend = NewState<D3D11BlendState>(JsonProperty(object, "blend"));
  pass.depth = NewState<D3D11DepthState>(JsonProperty(object, "depth"));
  pass.rasterizer = NewState<D3D11RasterizerState>(JsonProperty(object, "rasterizer"));
  // The pass's sampling name becomes the SamplingType that ApplyPass hands to the default sampler
  // lookup.
  pass.sampling = SamplingTypeFromName(JsonText(JsonProperty(object, "sampling")));
  return pass;
}

// The lit shader writes the material's specular power / 256 where the colour's alpha would go,
// for the lighting to read: a pass that draws with it and blends by the source alpha shows its
// element as see-through as that number says.
constexpr const char* kLitShader = "shaders/base.fx";

// True only when the pass names exactly kLitShader, that shader is loaded, and render target 0
// blends with a source-alpha factor on either side. For example, SrcBlend SrcAlpha with DestBlend
// InvSrcAlpha returns true, while BlendEnable false returns false.
bool BlendsByLitAlpha(const v8::Local<v8::Object>& object, EffectPass& pass) {
  if (pass.shader.get() == nullptr || JsonText(JsonProperty(object, "shader")) != kLitShader) {
    return false;
  }
  const gfx::RenderTargetBlendDesc& blend = pass.blend->description().RenderTarget[0];
  const auto reads_alpha = [](const gfx::Blend& factor) {
    return factor == gfx::Blend::SrcAlpha || factor == gfx::Blend::InvSrcAlpha || factor == gfx::Blend::SrcAlphaSat;
  };
  return blend.BlendEnable && (reads_alpha(blend.SrcBlend) || reads_alpha(blend.DestBlend));
}

}  // namespace

D3D11Effect::D3D11Effect() : Content(ContentTypes::Effect) { ContentLife::Born(this); }

D3D11Effect::~D3D11Effect() {
  // The cache is cleared before the map, so no pointer into freed map nodes outlives them.
  last_found_ = nullptr;
  techniques_.clear();
  ContentLife::Died(this);
}

SamplingType D3D11Effect::SamplingTypeFromName(const std::string& name) {
  return moxtrell::SamplingTypeFromName(name);
}

LoadResult D3D11Effect::Load(const std::string& path) {
  // Read into a map of its own: a file that cannot be read, parsed or has no techniques
  // object leaves an effect that had techniques with them, so a broken save while the game
  // runs does not blank everything drawn with it. A first load starts empty.
  std::map<std::string, EffectTechnique> read;
  // On failure techniques_ is untouched and the result is LoadResult::Defaults.
  if (!ReadTechniques(path, read)) {
    return LoadResult::Defaults();
  }
  // The move assignment destroys the old map's nodes, one of which last_found_ may point into.
  last_found_ = nullptr;
  techniques_ = std::move(read);
  return LoadResult::Loaded();
}

bool D3D11Effect::ReadTechniques(const std::string& path, std::map<std::string, EffectTechnique>& techniques_read) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::HandleScope scope(state->isolate());
  v8::Local<v8::Context> ctx = state->context();
  v8::Local<v8::Object> file;
  // "effect" and "an" are the words ReadJsonObjectFile uses when it reports a file it cannot read
  // as an object.
  if (!ReadJsonObjectFile(path, "effect", "an", file)) {
    return false;
  }
  const v8::Local<v8::Value> techniques = JsonProperty(file, "techniques");
  if (!IsJsonObject(techniques)) {
    Log(LogSeverity::Error, "'techniques' of '" + path + "' are not of an object type or undefined");
    return false;
  }
  v8::Local<v8::Array> names;
  if (!techniques.As<v8::Object>()->GetOwnPropertyNames(ctx).ToLocal(&names)) {
    return false;
  }
  // Said once for a file, at its first pass that does it.
  bool warned_lit_alpha = false;
  // Each technique gets its own HandleScope, so its handles are freed before the next one. A key
  // or value that cannot be read skips just that technique.
  for (uint32_t t = 0; t < names->Length(); ++t) {
    v8::HandleScope technique_scope(state->isolate());
    v8::Local<v8::Value> key;
    if (!names->Get(ctx, t).ToLocal(&key)) {
      continue;
    }
    const std::string name = JsonText(key);
    v8::Local<v8::Value> technique;
    if (!techniques.As<v8::Object>()->Get(ctx, key).ToLocal(&technique)) {
      continue;
    }
    const v8::Local<v8::Value> passes =
        IsJsonObject(technique) ? JsonProperty(technique.As<v8::Object>(), "passes") : v8::Local<v8::Value>();
    // A technique that is not an object yields an empty handle here, so it is logged and left out
    // of the map.
    if (passes.IsEmpty() || !passes->IsArray()) {
      Log(LogSeverity::Error,
          "'passes' of technique '" + name + "' of '" + path + "' is not of an array type or is undefined");
      continue;
    }
    const v8::Local<v8::Array> list = passes.As<v8::Array>();
    // A technique whose every pass is rejected is still added, with zero passes.
    EffectTechnique read{name, {}};
    for (uint32_t i = 0; i < list->Length(); ++i) {
      v8::Local<v8::Value> element;
      // A rejected pass shifts the later passes down. If the file's pass 2 is bad, its pass 3
      // becomes index 1. Logged pass numbers are 1-based (i + 1).
      if (!list->Get(ctx, i).ToLocal(&element) || !IsJsonObject(element)) {
        Log(LogSeverity::Error, "Pass " + std::to_string(i + 1) + " of technique '" + name + "' of '" + path +
                                    "' is not of an object type or is undefined");
        continue;
      }
      read.passes.push_back(ReadPass(element.As<v8::Object>()));
      if (!warned_lit_alpha && BlendsByLitAlpha(element.As<v8::Object>(), read.passes.back())) {
        Log(LogSeverity::Warning,
            "Pass " + std::to_string(i + 1) + " of technique '" + name + "' of '" + path + "' draws with " +
                kLitShader + " and blends by its alpha, which holds the material's specular_power / 256: its "
                "elements show see-through. Give the pass \"blend\": {\"BlendEnable\": \"false\"} to draw them opaque");
        warned_lit_alpha = true;
      }
    }
    // emplace leaves an entry already stored under the same name unchanged.
    techniques_read.emplace(name, std::move(read));
  }
  return true;
}

EffectTechnique* D3D11Effect::FindTechnique(const std::string& technique) {
  // last_found_ points into a std::map node, which stays valid across insertions; Load,
  // AddTechnique and the destructor reset it.
  if (last_found_ != nullptr && technique == last_name_) {
    return last_found_;
  }
  const auto found = techniques_.find(technique);
  if (found == techniques_.end()) {
    Log(LogSeverity::Warning, "Technique with name '" + technique + "' does not exist in the effect");
    return nullptr;
  }
  last_name_ = technique;
  last_found_ = &found->second;
  return last_found_;
}

void D3D11Effect::Apply(const D3D11Frame& frame, const std::string& technique, const unsigned& pass) {
  EffectTechnique* found = FindTechnique(technique);
  if (found != nullptr) {
    ApplyPass(frame, *found, pass);
  }
}

void D3D11Effect::ApplyPass(const D3D11Frame& frame, EffectTechnique& technique, const unsigned& pass) {
  // Pass indices are 0-based: asking for pass 2 of a two-pass technique logs "Pass 2 … it has 2"
  // and binds nothing.
  if (pass >= technique.passes.size()) {
    Log(LogSeverity::Warning, "Pass " + std::to_string(pass) + " does not exist in the technique '" +
                                  technique.name + "', it has " + std::to_string(technique.passes.size()));
    return;
  }
  EffectPass& applied = technique.passes[pass];
  D3D11Shader* shader = applied.shader.get();
  if (shader != nullptr) {
    shader->Set();
  }
  const D3D11DefaultStates& defaults = *frame.states;
  (applied.blend.empty() ? defaults.blend_state() : applied.blend.get())->Set();
  (applied.depth.empty() ? defaults.depth_state() : applied.depth.get())->Set();
  (applied.rasterizer.empty() ? defaults.rasterizer_state() : applied.rasterizer.get())->Set();
  // The sampler always comes from the frame's defaults, chosen by the pass's sampling type.
  defaults.sampler(applied.sampling)->Set();
}

unsigned D3D11Effect::NumPasses(const std::string& technique) {
  const EffectTechnique* found = FindTechnique(technique);
  return found == nullptr ? 0u : static_cast<unsigned>(found->passes.size());
}

void D3D11Effect::AddTechnique(const std::pair<std::string, EffectTechnique>& technique) {
  last_found_ = nullptr;
  // insert ignores a name that is already present; the cache is reset before it either way.
  techniques_.insert(technique);
}

}  // namespace moxtrell
