// Effect files: techniques and passes with their states and sampling, every file problem
// with its message, reloads in place, and passes whose shader was unloaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "D3D11TestSupport.h"
#include "content/ContentManager.h"
#include "d3d11/D3D11Effect.h"

namespace moxtrell::test {
namespace {

// Loads (or reloads) the effect file with this text; gives the effect and what was logged.
D3D11Effect* LoadEffect(const std::string& path, const std::string& text, std::string* log) {
  return LoadContentFile<D3D11Effect>(ContentTypes::Effect, path, text, log);
}

// A pass that gives only "shader" still loads: the missing "sampling" key is read as 'undefined'
// and falls back to Linear with a warning, and blend, depth and rasterizer states match their
// Defaults() descriptions.
TEST(Effect, APassNamingOnlyItsShaderTakesEveryDefault) {
  std::string log;
  D3D11Effect* effect =
      LoadEffect("effects/plain.json",
                 R"({ "techniques" : { "Default" : { "passes" : [ { "shader" : "shaders/base.fx" } ] } } })", &log);
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->is_valid());
  // Lines starting with '?' mark values that fell back to a default; lines starting with '!' mark
  // content that could not be used.
  EXPECT_TRUE(Contains(LogLines(log), "? Unknown sampling type 'undefined', defaulting to 'Linear'")) << log;
  ASSERT_EQ(effect->techniques().size(), 1u);
  const EffectTechnique& technique = effect->techniques().at("Default");
  EXPECT_EQ(technique.name, "Default");
  ASSERT_EQ(technique.passes.size(), 1u);
  EffectPass pass = technique.passes[0];
  // Pointer equality with the item the content manager holds shows that the pass refers to the
  // managed shader itself.
  EXPECT_EQ(pass.shader.get(), ContentManager::Instance()->Get<D3D11Shader>("shaders/base.fx"));
  EXPECT_TRUE(pass.blend->valid());
  EXPECT_TRUE(D3D11BlendState::SameBinding(pass.blend->description(), D3D11BlendState::Defaults()));
  EXPECT_TRUE(D3D11DepthState::SameBinding(pass.depth->description(), D3D11DepthState::Defaults()));
  EXPECT_TRUE(D3D11RasterizerState::SameBinding(pass.rasterizer->description(), D3D11RasterizerState::Defaults()));
  EXPECT_EQ(pass.sampling, SamplingType::Linear);
  EXPECT_EQ(Logged([&] { EXPECT_EQ(effect->NumPasses("Default"), 1u); }), "");
}

// The lit shader's alpha is the specular power: a pass that draws with it and blends by the
// source alpha is told once for its file, naming the pass and the way to draw it opaque.
TEST(Effect, BlendingByTheLitShadersAlphaIsToldOnce) {
  // The warning is a printf format whose %d takes the case index, because each case loads its own
  // file, effects/lit1.json to effects/lit5.json.
  const std::string warning =
      "? Pass 1 of technique 'Lit' of 'effects/lit%d.json' draws with shaders/base.fx and blends by its alpha, which "
      "holds the material's specular_power / 256: its elements show see-through. Give the pass \"blend\": "
      "{\"BlendEnable\": \"false\"} to draw them opaque";
  // told says whether the warning must appear for that pass text.
  struct Case {
    const char* pass;
    bool told;
  };
  // Cases 1 and 2 keep blending by source alpha (a DestBlend of One alone does not stop it). Case
  // 3 turns blending off, case 4 sets SrcBlend to One, and case 5 uses another shader, so none of
  // those three is told.
  const Case cases[] = {
      {R"({ "shader" : "shaders/base.fx", "sampling" : "Linear" })", true},
      {R"({ "shader" : "shaders/base.fx", "sampling" : "Linear", "blend" : { "DestBlend" : "One" } })", true},
      {R"({ "shader" : "shaders/base.fx", "sampling" : "Linear", "blend" : { "BlendEnable" : false } })", false},
      {R"({ "shader" : "shaders/base.fx", "sampling" : "Linear", "blend" : { "SrcBlend" : "One", "DestBlend" : "One" } })",
       false},
      {R"({ "shader" : "shaders/base_diffuse.fx", "sampling" : "Linear" })", false},
  };
  // Incremented before use, so the first case is index 1, matching the file name and the %d.
  int index = 0;
  for (const Case& c : cases) {
    ++index;
    // Two such passes, in two techniques: one line all the same.
    const std::string text = std::string(R"({ "techniques" : { "Lit" : { "passes" : [ )") + c.pass +
                             ", " + c.pass + R"( ] }, "More" : { "passes" : [ )" + c.pass + " ] } } }";
    std::string log;
    LoadEffect("effects/lit" + std::to_string(index) + ".json", text, &log);
    char expected[512];
    std::snprintf(expected, sizeof(expected), warning.c_str(), index);
    const std::vector<std::string> lines = LogLines(log);
    // Exactly one matching line when told. The fragment search below also fails on any other
    // wording, such as a line naming pass 2 or 'More'.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(expected)), c.told ? 1 : 0) << c.pass << "\n" << log;
    EXPECT_EQ(log.find("blends by its alpha") != std::string::npos, c.told) << c.pass << "\n" << log;
  }
}

// "passes" given as an object or left out drops the technique with a '!' line. A non-object entry
// drops only that pass, and an empty array yields no passes.
TEST(Effect, BrokenTechniquesAndPassesAreSkippedWithTheirMessages) {
  std::string log;
  D3D11Effect* effect = LoadEffect("effects/mixed.json", R"({ "techniques" : {
      "Object" : { "passes" : { "shader" : "shaders/base.fx" } },
      "Missing" : { },
      "Listed" : { "passes" : [
          { "shader" : "shaders/base.fx", "sampling" : "Linear", "blend" : { "BlendEnable" : false } },
          5,
          { "shader" : "shaders/ui.fx", "sampling" : "Point", "rasterizer" : { "CullMode" : "None" } } ] },
      "Empty" : { "passes" : [] } } })",
                                   &log);
  ASSERT_NE(effect, nullptr);
  const std::vector<std::string> lines = LogLines(log);
  EXPECT_TRUE(Contains(lines, "! 'passes' of technique 'Object' of 'effects/mixed.json' is not of an array type or "
                              "is undefined"))
      << log;
  EXPECT_TRUE(Contains(lines, "! 'passes' of technique 'Missing' of 'effects/mixed.json' is not of an array type or "
                              "is undefined"))
      << log;
  // The 5 is the second entry in the array, so the message numbers it 2.
  EXPECT_TRUE(Contains(lines, "! Pass 2 of technique 'Listed' of 'effects/mixed.json' is not of an object type or is "
                              "undefined"))
      << log;
  EXPECT_EQ(effect->techniques().count("Object"), 0u);
  EXPECT_EQ(effect->techniques().count("Missing"), 0u);
  EXPECT_EQ(effect->NumPasses("Empty"), 0u);
  // Three entries minus the skipped 5 leave 2. The surviving passes close up, so passes[1] is the
  // ui.fx entry and not the 5.
  ASSERT_EQ(effect->NumPasses("Listed"), 2u);
  const std::vector<EffectPass>& passes = effect->techniques().at("Listed").passes;
  EXPECT_FALSE(passes[0].blend->description().RenderTarget[0].BlendEnable);
  EXPECT_EQ(passes[1].sampling, SamplingType::Point);
  EXPECT_EQ(passes[1].rasterizer->description().CullMode, gfx::CullMode::None);

  // Each pass binds its own states.
  ForgetBindings();
  effect->Apply(test::DeviceFrame(), "Listed", 0);
  EXPECT_EQ(D3D11RenderDevice::Instance()->bound().blend_state(), passes[0].blend.get());
  effect->Apply(test::DeviceFrame(), "Listed", 1);
  const D3D11BoundState& bound = D3D11RenderDevice::Instance()->bound();
  EXPECT_EQ(bound.rasterizer_state(), passes[1].rasterizer.get());
  EXPECT_EQ(bound.shader(), ContentManager::Instance()->Get<D3D11Shader>("shaders/ui.fx"));
  // Index 2 is past the two passes: Apply logs this warning with the index as given (counted from
  // 0) and the pass count.
  EXPECT_EQ(Logged([&] { effect->Apply(test::DeviceFrame(), "Listed", 2); }),
            "? Pass 2 does not exist in the technique 'Listed', it has 2\n");
  // Cleared again so these bindings do not carry into later tests.
  ForgetBindings();
}

// Each unreadable file still produces a valid effect with no techniques. The second case misspells
// the key as "technique", and the third gives an array where an object is needed.
TEST(Effect, FilesThatCannotBeReadStillMakeAnEffect) {
  struct Case {
    const char* path;
    const char* text;
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"effects/array.json", "[1, 2]", {"! Input JSON is not of an object type for an effect 'effects/array.json'"}},
      {"effects/no_techniques.json", "{ \"technique\": {} }",
       {"! 'techniques' of 'effects/no_techniques.json' are not of an object type or undefined"}},
      {"effects/list.json", "{ \"techniques\": [] }",
       {"! 'techniques' of 'effects/list.json' are not of an object type or undefined"}},
  };
  for (const Case& c : cases) {
    std::string log;
    D3D11Effect* effect = LoadEffect(c.path, c.text, &log);
    ASSERT_NE(effect, nullptr) << c.path;
    EXPECT_TRUE(effect->is_valid()) << c.path;
    EXPECT_TRUE(effect->techniques().empty()) << c.path;
    for (const std::string& message : c.messages) {
      EXPECT_TRUE(Contains(LogLines(log), message)) << log;
    }
  }
  std::string log;
  // The text stops mid-value, so parsing fails and the effect reports invalid JSON.
  D3D11Effect* broken = LoadEffect("effects/broken.json", "{ \"techniques\": ", &log);
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(Contains(LogLines(log), "! Invalid JSON for effect 'effects/broken.json'")) << log;

  // No file is written for this path, so the load goes straight to the content manager and fails
  // to open. An item is still registered under the path.
  log = Logged([] { ContentManager::Instance()->Load(ContentTypes::Effect, "effects/absent.json"); });
  EXPECT_TRUE(Contains(LogLines(log), "! Could not open effect file 'effects/absent.json'")) << log;
  D3D11Effect* absent = ContentManager::Instance()->Get<D3D11Effect>("effects/absent.json");
  ASSERT_NE(absent, nullptr);
  EXPECT_TRUE(absent->is_valid());
  // Asking for a technique that does not exist returns 0 and logs a '?' line.
  EXPECT_EQ(Logged([&] { EXPECT_EQ(absent->NumPasses("Default"), 0u); }),
            "? Technique with name 'Default' does not exist in the effect\n");
}

// A good reload replaces the whole set of techniques in the same item. A reload that yields no
// techniques object leaves the set as it was.
TEST(Effect, AReloadThatFailsKeepsThePreviousTechniques) {
  std::string log;
  const std::string path = "effects/reloaded.json";
  D3D11Effect* effect =
      LoadEffect(path, R"({ "techniques" : { "Default" : { "passes" : [ { "shader" : "shaders/base.fx",
                                                                          "sampling" : "Anisotropic" } ] } } })",
                 &log);
  ASSERT_EQ(effect->NumPasses("Default"), 1u);
  // The reload returns the same pointer, and 'Default' is gone afterwards, so techniques are
  // replaced rather than merged.
  EXPECT_EQ(LoadEffect(path, R"({ "techniques" : { "Two" : { "passes" : [ {"sampling" : "Point"},
                                                                          {"sampling" : "Point"} ] } } })",
                       &log),
            effect);
  EXPECT_EQ(effect->NumPasses("Two"), 2u);
  EXPECT_EQ(effect->techniques().count("Default"), 0u);
  // A pass without a shader binds its states only.
  EXPECT_TRUE(effect->techniques().at("Two").passes[0].shader.empty());
  ForgetBindings();
  effect->Apply(test::DeviceFrame(), "Two", 0);
  EXPECT_EQ(D3D11RenderDevice::Instance()->bound().shader(), nullptr);

  // A file that gives no techniques object at all (a broken or half-written save) keeps what
  // the effect drew with; the reload is reported as failed, after the parser's complaint.
  const std::vector<std::string> broken = {"{ not json", "[1, 2]", R"({ "techniques" : 3 })"};
  for (const std::string& text : broken) {
    EXPECT_EQ(LoadEffect(path, text, &log), effect);
    EXPECT_EQ(effect->NumPasses("Two"), 2u) << text;
    // back() requires the failure line to be the last thing logged for each broken text.
    EXPECT_EQ(LogLines(log).back(),
              "! Failed to hot reload file 'effects/reloaded.json', keeping the version loaded before")
        << log;
  }
  // The complaint about 'techniques' must come before the failure line. If it were missing, find
  // would return npos, which is not less than any position, so the check would fail as well.
  EXPECT_LT(log.find("'techniques' of 'effects/reloaded.json'"), log.find("Failed to hot reload")) << log;
  // Applying the technique kept from before the failed reloads logs nothing.
  EXPECT_EQ(Logged([&] { effect->Apply(test::DeviceFrame(), "Two", 0); }), "");
  ForgetBindings();
}

// A minimal shader file is written and loaded so that this effect's pass depends on a shader that
// can be unloaded.
TEST(Effect, APassDropsAShaderThatWasUnloadedForGood) {
  WriteGameFile("shaders/pass.fx", "float4 VS(float4 p : POSITION) : SV_POSITION { return p; }\n"
                                   "float4 PS() : SV_TARGET { return float4(1, 1, 1, 1); }\n");
  ContentManager* content = ContentManager::Instance();
  // Logged here only discards the shader's load output.
  Logged([&] { content->Load(ContentTypes::Shader, "shaders/pass.fx"); });
  std::string log;
  D3D11Effect* effect = LoadEffect(
      "effects/pass.json",
      R"({ "techniques" : { "Default" : { "passes" : [ { "shader" : "shaders/pass.fx", "sampling" : "Point" } ] } } })",
      &log);
  ForgetBindings();
  effect->Apply(test::DeviceFrame(), "Default", 0);
  D3D11Shader* shader = content->Get<D3D11Shader>("shaders/pass.fx");
  EXPECT_EQ(D3D11RenderDevice::Instance()->bound().shader(), shader);

  // Unloaded and deleted at the end of the frame, without the effect being applied between:
  // the pass still notices, and never takes the shader loaded again under that path.
  Logged([&] {
    content->Unload(ContentTypes::Shader, "shaders/pass.fx");
    content->ProcessUnloads();
    // The load creates a new item under the old path. The checks below show that the pass does not
    // pick it up.
    content->Load(ContentTypes::Shader, "shaders/pass.fx");
  });
  ForgetBindings();
  EXPECT_EQ(Logged([&] { effect->Apply(test::DeviceFrame(), "Default", 0); }), "");
  // With its shader dropped, the pass binds no shader, the same as a pass that never named one.
  EXPECT_EQ(D3D11RenderDevice::Instance()->bound().shader(), nullptr);
  EXPECT_TRUE(effect->techniques().at("Default").passes[0].shader.empty());
  ForgetBindings();
}

// Naming a shader that was never loaded logs a '!' line, yet the effect still loads, with an empty
// shader handle in the pass.
TEST(Effect, AShaderPathThatIsNotLoadedGivesThePassNoShader) {
  std::string log;
  D3D11Effect* effect = LoadEffect(
      "effects/unloaded.json",
      R"({ "techniques" : { "Default" : { "passes" : [ { "shader" : "shaders/nowhere.fx", "sampling" : "Linear" } ] } } })",
      &log);
  EXPECT_TRUE(Contains(LogLines(log),
                       "! Could not find content 'shaders/nowhere.fx', are you sure it's been loaded correctly?"))
      << log;
  EXPECT_TRUE(effect->techniques().at("Default").passes[0].shader.empty());
}

// The effect is built directly here, without the content manager.
TEST(Effect, AddTechniqueKeepsAnExistingOne) {
  D3D11Effect effect;
  EffectTechnique first{"Name", std::vector<EffectPass>(1)};
  EffectTechnique second{"Name", std::vector<EffectPass>(3)};
  effect.AddTechnique({"Name", first});
  // The name already exists, so the second technique is ignored: the count stays at the first
  // technique's 1 pass, not 3.
  effect.AddTechnique({"Name", second});
  EXPECT_EQ(effect.NumPasses("Name"), 1u);
}

}  // namespace
}  // namespace moxtrell::test
