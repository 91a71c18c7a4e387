// Material files: the effect, the maps and the attributes with every message, the slots a
// material binds, cube maps, reloads in place, and maps that were unloaded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "D3D11TestSupport.h"
#include "content/ContentManager.h"
#include "d3d11/D3D11Material.h"

namespace moxtrell::test {
namespace {

D3D11Material* LoadMaterial(const std::string& path, const std::string& text, std::string* log) {
  return LoadContentFile<D3D11Material>(ContentTypes::Material, path, text, log);
}

D3D11Texture* LoadTexture(const std::string& path, const std::uint8_t (&rgb)[3]) {
  WriteGameFile(path, TgaImage(1, 1, rgb));
  Logged([&] { ContentManager::Instance()->Load(ContentTypes::Texture, path); });
  return ContentManager::Instance()->Get<D3D11Texture>(path);
}

void ExpectColour(const math::XMFLOAT4& colour, const float& r, const float& g, const float& b, const float& a) {
  EXPECT_EQ(colour.x, r);
  EXPECT_EQ(colour.y, g);
  EXPECT_EQ(colour.z, b);
  EXPECT_EQ(colour.w, a);
}

const D3D11BoundState& Bound() { return D3D11RenderDevice::Instance()->bound(); }

TEST(Material, AnEmptyFileTakesTheBaseEffectAndTheDefaultTextures) {
  std::string log;
  D3D11Material* material = LoadMaterial("materials/empty.json", "{}", &log);
  ASSERT_NE(material, nullptr);
  EXPECT_TRUE(Contains(LogLines(log), "? Even though not required, the material 'materials/empty.json' doesn't have "
                                      "an 'effect' field, defaulting"))
      << log;
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  EXPECT_EQ(material->effect(), device->base_effect());
  const MaterialAttributes& attributes = material->attributes();
  ExpectColour(attributes.diffuse, 0, 0, 0, 1);
  ExpectColour(attributes.ambient, 0, 0, 0, 1);
  EXPECT_EQ(attributes.specular_power, 1.0f);
  EXPECT_EQ(attributes.specular_intensity, 1.0f);
  EXPECT_EQ(attributes.reflectivity, 0.0f);
  EXPECT_EQ(attributes.normal_scale, 1.0f);
  EXPECT_EQ(attributes.emissive, 0.0f);

  ForgetBindings();
  material->Apply(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(0), device->cube_map());
  EXPECT_EQ(Bound().texture(1), device->white_texture());
  EXPECT_EQ(Bound().texture(2), device->default_normal_map());
  EXPECT_EQ(Bound().texture(3), device->white_texture());
  EXPECT_EQ(Bound().texture(4), device->white_texture());
  ForgetBindings();
}

TEST(Material, AttributesWithEveryMessage) {
  std::string log;
  D3D11Material* material = LoadMaterial("materials/attributes.json", R"({
      "effect" : "effects/none.json",
      "diffuse" : "red", "ambient" : [0.5, 0.25, 1],
      "specular_power" : 32, "specular_intensity" : "0.5", "reflectivity" : "shiny",
      "normal_scale" : 0.75, "emissive" : [1, 1, 1, 1] })",
                                         &log);
  ASSERT_NE(material, nullptr);
  const std::vector<std::string> lines = LogLines(log);
  EXPECT_TRUE(Contains(lines, "! Could not find content 'effects/none.json', are you sure it's been loaded "
                              "correctly?"))
      << log;
  EXPECT_TRUE(Contains(lines, "! Float4 value was not of an array type for a JSON")) << log;
  EXPECT_TRUE(Contains(lines, "? 'diffuse' of material 'materials/attributes.json' is invalid, notation: [r,g,b,a]"))
      << log;
  EXPECT_EQ(material->effect(), nullptr);
  const MaterialAttributes& attributes = material->attributes();
  ExpectColour(attributes.diffuse, 0, 0, 0, 1);
  // Missing components are 0, alpha included.
  ExpectColour(attributes.ambient, 0.5f, 0.25f, 1, 0);
  EXPECT_EQ(attributes.specular_power, 32.0f);
  EXPECT_EQ(attributes.specular_intensity, 0.5f);
  EXPECT_TRUE(std::isnan(attributes.reflectivity));
  EXPECT_EQ(attributes.normal_scale, 0.75f);
  EXPECT_TRUE(std::isnan(attributes.emissive));

  // A reload starts from the default attributes.
  LoadMaterial("materials/attributes.json", R"({ "effect" : "effects/none.json", "emissive" : 0.5 })", &log);
  EXPECT_EQ(material->attributes().emissive, 0.5f);
  EXPECT_EQ(material->attributes().specular_power, 1.0f);
}

TEST(Material, OverridesWinAndMapsFillTheirSlots) {
  const std::uint8_t red[3] = {255, 0, 0};
  const std::uint8_t green[3] = {0, 255, 0};
  D3D11Texture* diffuse = LoadTexture("textures/diffuse.tga", red);
  D3D11Texture* light = LoadTexture("textures/light.tga", green);
  std::string log;
  D3D11Material* material = LoadMaterial(
      "materials/maps.json",
      R"({ "diffuse_map" : "textures/diffuse.tga", "light_map" : "textures/light.tga", "normal_map" : "textures/no.tga" })",
      &log);
  EXPECT_TRUE(Contains(LogLines(log),
                       "! Could not find content 'textures/no.tga', are you sure it's been loaded correctly?"))
      << log;
  ForgetBindings();
  material->Apply(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(1), diffuse);
  EXPECT_EQ(Bound().texture(2), D3D11RenderDevice::Instance()->default_normal_map());
  EXPECT_EQ(Bound().texture(4), light);
  material->Apply(light, diffuse, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(1), light);
  EXPECT_EQ(Bound().texture(2), diffuse);

  // A reload keeps the maps whose keys are absent.
  LoadMaterial("materials/maps.json", R"({ "diffuse_map" : "textures/light.tga" })", &log);
  material->Apply(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(1), light);
  EXPECT_EQ(Bound().texture(4), light);
  ForgetBindings();
}

TEST(Material, AnUnloadedMapIsDroppedForGood) {
  const std::uint8_t blue[3] = {0, 0, 255};
  LoadTexture("textures/gone.tga", blue);
  std::string log;
  D3D11Material* material = LoadMaterial("materials/gone.json", R"({ "specular_map" : "textures/gone.tga" })", &log);
  ContentManager* content = ContentManager::Instance();
  // Deleted at the end of the frame before the material was drawn again.
  Logged([&] {
    content->Unload(ContentTypes::Texture, "textures/gone.tga");
    content->ProcessUnloads();
  });
  ForgetBindings();
  material->Apply(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(3), D3D11RenderDevice::Instance()->white_texture());
  // Loaded again, the texture is a new item that the material takes only when read again.
  D3D11Texture* again = LoadTexture("textures/gone.tga", blue);
  material->Apply(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(3), D3D11RenderDevice::Instance()->white_texture());
  LoadMaterial("materials/gone.json", R"({ "specular_map" : "textures/gone.tga" })", &log);
  material->Apply(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(3), again);
  ForgetBindings();
}

TEST(Material, CubeMapsFromSixFaces) {
  const std::uint8_t grey[3] = {128, 128, 128};
  const char* const faces[] = {"left", "right", "top", "bottom", "front", "back"};
  std::string text = "{ \"cube_map\" : {";
  for (int i = 0; i < 6; ++i) {
    const std::string path = std::string("textures/") + faces[i] + ".tga";
    LoadTexture(path, grey);
    text += std::string(i == 0 ? "" : ", ") + "\"" + faces[i] + "\" : \"" + path + "\"";
  }
  std::string log;
  D3D11Material* complete = LoadMaterial("materials/cube.json", text + "} }", &log);
  ForgetBindings();
  complete->Apply(nullptr, nullptr, nullptr, nullptr);
  D3D11Texture* cube = Bound().texture(0);
  ASSERT_NE(cube, nullptr);
  EXPECT_NE(cube, D3D11RenderDevice::Instance()->cube_map());
  EXPECT_TRUE(cube->has_view());

  // Without "back" the cube has no view, and slot 0 keeps what it had.
  const std::size_t back = text.rfind(", \"back\"");
  D3D11Material* partial = LoadMaterial("materials/partial_cube.json", text.substr(0, back) + "} }", &log);
  EXPECT_TRUE(Contains(LogLines(log), "? Attempted to create an invalid cube map")) << log;
  partial->Apply(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(0), cube);
  ForgetBindings();
}

TEST(Material, BrokenFilesStillMakeAMaterial) {
  struct Case {
    const char* path;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"materials/broken.json", "{ \"diffuse\": [", "! Invalid JSON for material 'materials/broken.json'"},
      {"materials/number.json", "42", "! Input JSON is not of an object type for a material 'materials/number.json'"},
  };
  for (const Case& c : cases) {
    std::string log;
    D3D11Material* material = LoadMaterial(c.path, c.text, &log);
    ASSERT_NE(material, nullptr) << c.path;
    EXPECT_TRUE(material->is_valid());
    EXPECT_TRUE(Contains(LogLines(log), c.message)) << log;
    EXPECT_EQ(material->effect(), nullptr);
    ExpectColour(material->attributes().diffuse, 0, 0, 0, 1);
  }
  const std::string log =
      Logged([] { ContentManager::Instance()->Load(ContentTypes::Material, "materials/absent.json"); });
  EXPECT_TRUE(Contains(LogLines(log), "! Could not open material file 'materials/absent.json'")) << log;
  EXPECT_NE(ContentManager::Instance()->Get<D3D11Material>("materials/absent.json"), nullptr);
}

TEST(Material, AReloadIsSeenThroughTheSamePointer) {
  std::string log;
  D3D11Material* material = LoadMaterial("materials/reload.json", R"({ "diffuse" : [1, 0, 0, 1] })", &log);
  ExpectColour(material->attributes().diffuse, 1, 0, 0, 1);
  EXPECT_EQ(LoadMaterial("materials/reload.json", R"({ "diffuse" : [0, 0, 1, 1] })", &log), material);
  ExpectColour(material->attributes().diffuse, 0, 0, 1, 1);
  ContentManager* content = ContentManager::Instance();
  Logged([&] { content->Unload(ContentTypes::Material, "materials/reload.json"); });
  EXPECT_FALSE(material->is_valid());
  content->ProcessUnloads();
  EXPECT_FALSE(content->Has("materials/reload.json"));
}

}  // namespace
}  // namespace moxtrell::test
