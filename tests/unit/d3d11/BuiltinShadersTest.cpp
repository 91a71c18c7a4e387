// The eight built-in shader files: written into a fresh game directory, compiled, and a file
// the game ships under a built-in name left as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "D3D11TestSupport.h"
#include "content/ContentManager.h"
#include "d3d11/D3D11BuiltinShaders.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11VertexBuffer.h"

namespace moxtrell::test {
namespace {

// Text files go to disk with Windows line ends.
std::string OnDisk(const std::string& text) {
  std::string result;
  for (const char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

TEST(BuiltinShaders, MissingFilesAreWrittenAndEveryOneCompiles) {
  ASSERT_EQ(D3D11BuiltinShaders::kCount, 8u);
  const char* const expected[] = {"shaders/base.fx",     "shaders/post_processing.fx", "shaders/ui.fx",
                                  "shaders/text.fx",     "shaders/cube_map.fx",        "shaders/brush.fx",
                                  "shaders/base_diffuse.fx", "shaders/post_processing_diffuse.fx"};
  for (std::size_t i = 0; i < D3D11BuiltinShaders::kCount; ++i) {
    const BuiltinShader& shader = D3D11BuiltinShaders::All()[i];
    EXPECT_STREQ(shader.path, expected[i]);
    if (std::string(shader.path) != "shaders/ui.fx") {
      EXPECT_EQ(ReadGameFile(shader.path), OnDisk(shader.source)) << shader.path;
    }
    D3D11Shader* loaded = ContentManager::Instance()->Get<D3D11Shader>(shader.path);
    ASSERT_NE(loaded, nullptr) << shader.path;
    EXPECT_TRUE(loaded->valid()) << shader.path;
    EXPECT_TRUE(loaded->is_valid()) << shader.path;
  }
}

// The files of d3d11/shaders/ are what a game receives, byte for byte: the build embeds them
// whole and turns only their CR LF line ends into the engine's LF, which writing turns back.
TEST(BuiltinShaders, AGameReceivesTheFilesOfTheSourceTree) {
  const char* root = std::getenv("MOXTRELL_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "MOXTRELL_SOURCE_DIR names the source tree";
  for (std::size_t i = 0; i < D3D11BuiltinShaders::kCount; ++i) {
    const BuiltinShader& shader = D3D11BuiltinShaders::All()[i];
    const std::string path = shader.path;
    std::ifstream file(std::string(root) + "/src/d3d11/" + path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The game of these tests ships its own interface shader.
    const std::string written = path == "shaders/ui.fx" ? OnDisk(shader.source) : ReadGameFile(path);
    EXPECT_EQ(written, bytes) << path;
  }
}

TEST(BuiltinShaders, AFileTheGameShipsIsNeverOverwritten) {
  EXPECT_EQ(ReadGameFile("shaders/ui.fx"), kGameInterfaceShader);
  WriteGameFile("shaders/base.fx", "// replaced\n");
  const std::string log = Logged([] { D3D11BuiltinShaders::WriteMissing(); });
  EXPECT_EQ(ReadGameFile("shaders/base.fx"), "// replaced\n");
  EXPECT_EQ(ReadGameFile("shaders/ui.fx"), kGameInterfaceShader);
  EXPECT_EQ(log, "");
  WriteGameFile("shaders/base.fx", OnDisk(D3D11BuiltinShaders::Source("shaders/base.fx")));
}

TEST(BuiltinShaders, SourceIsOnlyForTheBuiltInPaths) {
  EXPECT_NE(D3D11BuiltinShaders::Source("shaders/brush.fx"), nullptr);
  EXPECT_EQ(D3D11BuiltinShaders::Source("shaders/other.fx"), nullptr);
  EXPECT_EQ(D3D11BuiltinShaders::Source("./shaders/brush.fx"), nullptr);
}

TEST(BuiltinShaders, TheBaseShaderWritesItsThreeTargets) {
  ForgetBindings();
  D3D11BlendState opaque;
  opaque.CreateFromJSON("{\"BlendEnable\": false}");
  opaque.Set();
  GlobalBuffer global;
  global.view = global.projection = global.inv_view_projection = math::XMFLOAT4X4(
      1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  D3D11ConstantBuffer::Instance()->UpdateGlobal(global);
  PerObjectBuffer object;
  object.world = object.inv_world = global.view;
  object.animation_coords = math::XMFLOAT4(0, 0, 1, 1);
  object.blend = math::XMFLOAT3(1, 0.5f, 0.25f);
  object.material.diffuse = math::XMFLOAT4(1, 1, 1, 1);
  object.material.ambient = math::XMFLOAT4(0.125f, 0.25f, 0.375f, 1);
  object.material.specular_power = 128;
  object.material.specular_intensity = 0.5f;
  // Without normal scale the normal map gives way to the surface's own normal.
  object.material.normal_scale = 0;
  object.material.emissive = 0.5f;
  D3D11ConstantBuffer::Instance()->UpdatePerObject(object);
  // The device's default material: white maps, the flat normal map, the white cube.
  D3D11RenderDevice::Instance()->default_material()->Apply(test::DeviceFrame(), nullptr, nullptr, nullptr, nullptr);

  std::vector<Vertex> corners(3);
  const float positions[3][2] = {{-1, -1}, {-1, 3}, {3, -1}};
  for (int i = 0; i < 3; ++i) {
    corners[i].position = math::XMFLOAT4(positions[i][0], positions[i][1], 0.5f, 1);
    corners[i].colour = math::XMFLOAT4(1, 1, 1, 1);
    corners[i].normal = math::XMFLOAT3(0, 0, 1);
    corners[i].tangent = math::XMFLOAT3(1, 0, 0);
    corners[i].bitangent = math::XMFLOAT3(0, 1, 0);
  }
  D3D11VertexBuffer triangle(VertexBufferType::Other);
  triangle.Create(corners, {0, 1, 2}, false);
  PixelTarget target(2, 2, 3);
  target.Bind();
  ContentManager::Instance()->Get<D3D11Shader>("shaders/base.fx")->Set();
  triangle.Set();
  triangle.Draw();
  // Colour: white x diffuse x blend, the alpha carrying the specular power / 256.
  EXPECT_EQ(target.Pixel(1, 1, 0), (std::vector<float>{1, 0.5f, 0.25f, 0.5f}));
  // Normal: the surface's (0, 0, 1) moved into 0..1, then the specular intensity.
  EXPECT_EQ(target.Pixel(1, 1, 1), (std::vector<float>{0.5f, 0.5f, 1, 0.5f}));
  // Ambient colour, then the light map's red times emissive.
  EXPECT_EQ(target.Pixel(1, 1, 2), (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));
  ForgetBindings();
}

}  // namespace
}  // namespace moxtrell::test
