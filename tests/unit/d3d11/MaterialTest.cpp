// Material files: the effect, the maps and the attributes with every message, the slots a
// material binds, cube maps, reloads in place, and maps that were unloaded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "D3D11TestSupport.h"
#include "content/ContentManager.h"
#include "d3d11/D3D11Material.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/Texture2D.h"
#include "support/DdsFile.h"

namespace moxtrell::test {
namespace {

D3D11Material* LoadMaterial(const std::string& path, const std::string& text, std::string* log) {
  return LoadContentFile<D3D11Material>(ContentTypes::Material, path, text, log);
}

// Writes a 1×1 TGA in the given colour, loads it as a texture with its log discarded, and returns
// the managed item.
D3D11Texture* LoadTexture(const std::string& path, const std::uint8_t (&rgb)[3]) {
  WriteGameFile(path, TgaImage(1, 1, rgb));
  Logged([&] { ContentManager::Instance()->Load(ContentTypes::Texture, path); });
  return ContentManager::Instance()->Get<D3D11Texture>(path);
}

// Exact comparison: the expected values are taken straight from the JSON or the defaults, with no
// arithmetic that could round them.
void ExpectColour(const math::XMFLOAT4& colour, const float& r, const float& g, const float& b, const float& a) {
  EXPECT_EQ(colour.x, r);
  EXPECT_EQ(colour.y, g);
  EXPECT_EQ(colour.z, b);
  EXPECT_EQ(colour.w, a);
}

// Shorthand for the device's record of what is bound.
const D3D11BoundState& Bound() { return D3D11RenderDevice::Instance()->bound(); }

// An empty object warns about the missing 'effect' and falls back to the device's base effect.
// Every attribute takes its default, and Apply fills each texture slot from the device's defaults.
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
  // Diffuse and ambient default to opaque black, (0, 0, 0, 1).
  ExpectColour(attributes.diffuse, 0, 0, 0, 1);
  ExpectColour(attributes.ambient, 0, 0, 0, 1);
  EXPECT_EQ(attributes.specular_power, 1.0f);
  EXPECT_EQ(attributes.specular_intensity, 1.0f);
  EXPECT_EQ(attributes.reflectivity, 0.0f);
  EXPECT_EQ(attributes.normal_scale, 1.0f);
  EXPECT_EQ(attributes.emissive, 0.0f);

  ForgetBindings();
  // Four nullptr overrides, so every slot comes from the material or the device defaults: slot 0
  // holds the cube map, 1 the diffuse map, 2 the normal map, 3 the specular map and 4 the light
  // map.
  material->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(0), device->cube_map());
  EXPECT_EQ(Bound().texture(1), device->white_texture());
  EXPECT_EQ(Bound().texture(2), device->default_normal_map());
  EXPECT_EQ(Bound().texture(3), device->white_texture());
  EXPECT_EQ(Bound().texture(4), device->white_texture());
  ForgetBindings();
}

// A named effect that is not loaded gives nullptr, unlike a missing 'effect' key, which gives the
// base effect. A non-array "diffuse" logs two lines and keeps its default.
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
  // The string "0.5" is read as the number 0.5.
  EXPECT_EQ(attributes.specular_intensity, 0.5f);
  // A non-numeric string and an array given for a scalar both end up NaN, and no message is
  // checked for either.
  EXPECT_TRUE(std::isnan(attributes.reflectivity));
  EXPECT_EQ(attributes.normal_scale, 0.75f);
  EXPECT_TRUE(std::isnan(attributes.emissive));

  // A reload starts from the default attributes.
  LoadMaterial("materials/attributes.json", R"({ "effect" : "effects/none.json", "emissive" : 0.5 })", &log);
  EXPECT_EQ(material->attributes().emissive, 0.5f);
  EXPECT_EQ(material->attributes().specular_power, 1.0f);
}

// Maps that load fill their slots and a missing normal map leaves the default in slot 2. Texture
// arguments passed to Apply win over the material's own maps.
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
  material->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(1), diffuse);
  EXPECT_EQ(Bound().texture(2), D3D11RenderDevice::Instance()->default_normal_map());
  EXPECT_EQ(Bound().texture(4), light);
  // The first texture argument goes to slot 1 and the second to slot 2, in place of the material's
  // diffuse and normal maps.
  material->Apply(test::DeviceFrame(), light, diffuse, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(1), light);
  EXPECT_EQ(Bound().texture(2), diffuse);

  // A reload keeps the maps whose keys are absent.
  LoadMaterial("materials/maps.json", R"({ "diffuse_map" : "textures/light.tga" })", &log);
  material->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(1), light);
  EXPECT_EQ(Bound().texture(4), light);
  ForgetBindings();
}

TEST(Material, AnUnloadedMapIsDroppedForGood) {
  const std::uint8_t blue[3] = {0, 0, 255};
  LoadTexture("textures/gone.tga", blue);
  std::string log;
  // "specular_map" fills slot 3.
  D3D11Material* material = LoadMaterial("materials/gone.json", R"({ "specular_map" : "textures/gone.tga" })", &log);
  ContentManager* content = ContentManager::Instance();
  // Deleted at the end of the frame before the material was drawn again.
  Logged([&] {
    content->Unload(ContentTypes::Texture, "textures/gone.tga");
    content->ProcessUnloads();
  });
  // After the unload, slot 3 falls back to the device's white texture rather than the deleted
  // item.
  ForgetBindings();
  material->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(3), D3D11RenderDevice::Instance()->white_texture());
  // Loaded again, the texture is a new item that the material takes only when read again.
  D3D11Texture* again = LoadTexture("textures/gone.tga", blue);
  material->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(3), D3D11RenderDevice::Instance()->white_texture());
  // Reading the material again resolves the path anew and picks up the new item.
  LoadMaterial("materials/gone.json", R"({ "specular_map" : "textures/gone.tga" })", &log);
  material->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Bound().texture(3), again);
  ForgetBindings();
}

// Six loaded faces make a new cube with a view in slot 0. Without "back", a warning is logged and
// nothing is bound there.
TEST(Material, CubeMapsFromSixFaces) {
  const std::uint8_t grey[3] = {128, 128, 128};
  const char* const faces[] = {"left", "right", "top", "bottom", "front", "back"};
  std::string text = "{ \"cube_map\" : {";
  for (int i = 0; i < 6; ++i) {
    const std::string path = std::string("textures/") + faces[i] + ".tga";
    LoadTexture(path, grey);
    // Every entry after the first is preceded by ", ".
    text += std::string(i == 0 ? "" : ", ") + "\"" + faces[i] + "\" : \"" + path + "\"";
  }
  std::string log;
  D3D11Material* complete = LoadMaterial("materials/cube.json", text + "} }", &log);
  ForgetBindings();
  complete->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);
  D3D11Texture* cube = Bound().texture(0);
  ASSERT_NE(cube, nullptr);
  EXPECT_NE(cube, D3D11RenderDevice::Instance()->cube_map());
  EXPECT_TRUE(cube->has_view());

  // Without "back" the cube has no view, and slot 0 keeps what it had.
  const std::size_t back = text.rfind(", \"back\"");
  D3D11Material* partial = LoadMaterial("materials/partial_cube.json", text.substr(0, back) + "} }", &log);
  EXPECT_TRUE(Contains(LogLines(log), "? Attempted to create an invalid cube map")) << log;
  partial->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);
  // Bindings were not cleared after the complete cube, so finding it still in slot 0 shows that
  // the partial material bound nothing there, not even the default cube map.
  EXPECT_EQ(Bound().texture(0), cube);
  ForgetBindings();
}

// The default cube map is filled white where the engine's own cube-map shader would draw six
// white faces into it: the same texture, level for level and texel for texel, as drawn.
TEST(Material, TheDefaultCubeMapIsTheOneSixWhiteFacesDraw) {
  // The engine's cube-map shader must be registered with built-in source under this path.
  const D3D11Shader* shader = ContentManager::Instance()->Get<D3D11Shader>("shaders/cube_map.fx");
  ASSERT_NE(shader, nullptr);
  ASSERT_NE(shader->builtin_source(), nullptr);
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  D3D11Texture face;
  // A 1×1 white RGBA32F face, used six times over, stands in for what that shader would draw.
  face.Create(1, 1, gfx::Format::R32G32B32A32_FLOAT, white, sizeof(white));
  D3D11Texture drawn;
  drawn.CreateCubeMap(std::vector<D3D11Texture*>(6, &face));
  const D3D11Texture* filled = D3D11RenderDevice::Instance()->cube_map();
  ASSERT_TRUE(drawn.has_view());
  ASSERT_TRUE(filled->has_view());
  EXPECT_EQ(filled->format(), drawn.format());
  EXPECT_EQ(filled->width(), drawn.width());
  EXPECT_EQ(filled->height(), drawn.height());
  gfx::ShaderResourceViewDesc filled_view, drawn_view;
  filled->texture()->GetDesc(&filled_view);
  drawn.texture()->GetDesc(&drawn_view);
  EXPECT_EQ(filled_view.ViewDimension, drawn_view.ViewDimension);
  EXPECT_EQ(filled_view.TextureCube.MipLevels, drawn_view.TextureCube.MipLevels);
  gfx::Resource* filled_resource = nullptr;
  gfx::Resource* drawn_resource = nullptr;
  filled->texture()->GetResource(&filled_resource);
  drawn.texture()->GetResource(&drawn_resource);
  auto* filled_texture = static_cast<gfx::Texture2D*>(filled_resource);
  auto* drawn_texture = static_cast<gfx::Texture2D*>(drawn_resource);
  gfx::Texture2DDesc a, b;
  filled_texture->GetDesc(&a);
  drawn_texture->GetDesc(&b);
  EXPECT_EQ(a.MipLevels, b.MipLevels);
  EXPECT_EQ(a.ArraySize, b.ArraySize);
  EXPECT_EQ(a.BindFlags, b.BindFlags);
  EXPECT_EQ(a.MiscFlags, b.MiscFlags);
  // Subresources are numbered mip plus slice times MipLevels, so a cube with 3 mip levels has 3 ×
  // 6 = 18 to compare, one by one.
  for (std::uint32_t subresource = 0; subresource < a.MipLevels * a.ArraySize; ++subresource) {
    EXPECT_EQ(ReadTexels(filled_texture, subresource), ReadTexels(drawn_texture, subresource)) << subresource;
  }
  // Both resources obtained through GetResource are released here.
  filled_resource->Release();
  drawn_resource->Release();
  ForgetBindings();
}

// Skyboxes are often DXT files: the cube cannot be drawn into in their format, so it is drawn in
// the format they decode to, on the first load and on a reload alike.
TEST(Material, CubeMapsOfCompressedFacesOnLoadAndReload) {
  // The three block-compressed DDS formats. Each is first loaded and then swapped in by a reload.
  const std::uint32_t formats[] = {kFourCcDxt1, kFourCcDxt3, kFourCcDxt5};
  const char* const names[] = {"dxt1", "dxt3", "dxt5"};
  const char* const faces[] = {"left", "right", "top", "bottom", "front", "back"};
  // Red, green, blue, white, yellow, magenta in 5:6:5, and as the cube stores them.
  const std::uint16_t colours[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0xFFE0, 0xF81F};
  const std::uint8_t stored[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {255, 255, 0}, {255, 0, 255}};
  // Maps a cube slice to the index of the face whose colour it holds: slice 0 holds faces[1],
  // "right", so it expects green, and slice 2 holds "bottom", so it expects white.
  const int face_of_slice[6] = {1, 0, 3, 2, 5, 4};
  // Writes and loads the six DDS faces for one format, then returns the material JSON that names
  // them. Paths include the format name, so each format's files are distinct.
  auto material_text = [&](int format) {
    std::string text = "{ \"cube_map\" : {";
    for (int i = 0; i < 6; ++i) {
      const std::string path = std::string("textures/") + names[format] + "_" + faces[i] + ".dds";
      WriteGameFile(path, DdsBlockImage(formats[format], colours[i]));
      Logged([&] { ContentManager::Instance()->Load(ContentTypes::Texture, path); });
      text += std::string(i == 0 ? "" : ", ") + "\"" + faces[i] + "\" : \"" + path + "\"";
    }
    return text + "} }";
  };
  auto expect_faces = [&](D3D11Material* material, const std::string& label) {
    ForgetBindings();
    material->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);
    D3D11Texture* cube = Bound().texture(0);
    ASSERT_NE(cube, nullptr) << label;
    ASSERT_NE(cube, D3D11RenderDevice::Instance()->cube_map()) << label;
    ASSERT_TRUE(cube->has_view()) << label;
    // Whatever the DXT format of the faces, the cube is stored as R8G8B8A8_UNORM.
    EXPECT_EQ(cube->format(), gfx::Format::R8G8B8A8_UNORM) << label;
    gfx::Resource* resource = nullptr;
    cube->texture()->GetResource(&resource);
    gfx::Texture2D* texture = static_cast<gfx::Texture2D*>(resource);
    for (std::uint32_t slice = 0; slice < 6; ++slice) {
      // slice × MipLevels is the subresource of the slice's top mip, for example 2 × 3 = 6 for
      // slice 2 with three levels.
      const std::vector<std::uint8_t> texels = ReadTexels(texture, slice * texture->desc().MipLevels);
      ASSERT_GE(texels.size(), 4u) << label;
      const std::uint8_t* want = stored[face_of_slice[slice]];
      // The first texel's RGBA bytes, with alpha always 255.
      EXPECT_EQ(std::vector<int>(texels.begin(), texels.begin() + 4), (std::vector<int>{want[0], want[1], want[2], 255}))
          << label << ", slice " << slice;
    }
    resource->Release();
    ForgetBindings();
  };
  for (int format = 0; format < 3; ++format) {
    const std::string path = std::string("materials/sky_") + names[format] + ".json";
    std::string log;
    D3D11Material* material = LoadMaterial(path, material_text(format), &log);
    ASSERT_NE(material, nullptr);
    expect_faces(material, std::string(names[format]) + " loaded");
    // Edited to name faces of the next format, then read again into the same material.
    const int next = (format + 1) % 3;
    WriteGameFile(path, material_text(next));
    // Going through Reload rather than LoadMaterial makes this a hot reload, whose '$' success
    // line is checked next.
    log = Logged([&] { ContentManager::Instance()->Reload(ContentTypes::Material, path); });
    EXPECT_TRUE(Contains(LogLines(log), "$ Hot reloaded file '" + path + "'")) << log;
    expect_faces(material, std::string(names[next]) + " reloaded");
  }
}

// Truncated JSON and a bare number each still produce a valid material with no effect and default
// attributes. An absent file still registers an item.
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
  // Unloading invalidates the material at once, but the entry stays until ProcessUnloads removes
  // it. The pointer is not used after that.
  Logged([&] { content->Unload(ContentTypes::Material, "materials/reload.json"); });
  EXPECT_FALSE(material->is_valid());
  content->ProcessUnloads();
  EXPECT_FALSE(content->Has("materials/reload.json"));
}

}  // namespace
}  // namespace moxtrell::test
