// Terrains made by a script on the real device: the grid and its normals, strokes read back
// from the three 2048 x 2048 paint targets, the painting's refusals, and the TIFF round trip.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentManager.h"
#include "d3d11/D3D11RenderTarget.h"
#include "d3d11/elements/D3D11Terrain.h"
#include "d3d11/resources/D3D11Shader.h"
#include "gfx/Texture2D.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

using Pixel = std::vector<int>;

// A terrain made by the script constructor, kept by a global of that name.
D3D11Terrain* NewTerrain(const std::string& name) { return NewScriptObject<D3D11Terrain>(name, "Terrain"); }

// An uncompressed TGA of one row, each column its own 8-bit colour.
std::string RowTga(const std::vector<std::vector<std::uint8_t>>& columns) {
  std::string image(18, '\0');
  image[2] = 2;
  image[12] = static_cast<char>(columns.size());
  image[14] = 1;
  image[16] = 24;
  image[17] = 0x20;
  for (const auto& rgb : columns) {
    image += static_cast<char>(rgb[2]);
    image += static_cast<char>(rgb[1]);
    image += static_cast<char>(rgb[0]);
  }
  return image;
}

void LoadTexture(const std::string& path, const std::string& image) {
  WriteGameFile(path, image);
  ContentManager::Instance()->Load(ContentTypes::Texture, path);
}

// Every texel of a paint target, RGBA8, rows from the top.
class Texels {
 public:
  explicit Texels(D3D11RenderTarget* target) : texels_(ReadTexels(target->buffer(), 0)) {}
  Pixel At(const int& x, const int& y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * 2048 + x) * 4;
    return {texels_[at], texels_[at + 1], texels_[at + 2], texels_[at + 3]};
  }
  bool operator==(const Texels& other) const { return texels_ == other.texels_; }

 private:
  std::vector<std::uint8_t> texels_;
};

const Pixel kNone = {0, 0, 0, 0};
const Pixel kRed = {255, 0, 0, 255};
const Pixel kGreen = {0, 255, 0, 255};

class Terrain : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::vector<std::uint8_t> red = {255, 0, 0}, green = {0, 255, 0}, black = {0, 0, 0}, white = {255, 255, 255};
    LoadTexture("brush/white.tga", RowTga({white, white}));
    // Black on its left half: the left half of the square is not painted.
    LoadTexture("brush/half.tga", RowTga({black, black, black, black, white, white, white, white}));
    LoadTexture("grass/red.tga", RowTga({red, red}));
    LoadTexture("grass/stripes.tga", RowTga({red, red, red, red, green, green, green, green}));
    terrain_ = NewTerrain("terrain");
    ASSERT_NE(terrain_, nullptr);
  }

  void SetUp() override {
    terrain_->Create(256, 256);
    terrain_->set_texture_tiling(math::XMFLOAT2(1.0f, 1.0f));
  }

  // The stroke of the worked example: x 64, z 128, radius 16 covers columns 384 to 639 and
  // rows 896 to 1151 of the targets.
  static std::string Stroke(const std::string& brush, const std::string& source, const float& opacity = 1.0f,
                            const float& radius = 16.0f) {
    return Logged([&] { terrain_->BrushTexture(brush, source, 64.0f, 128.0f, radius, opacity, "null", "null"); });
  }

  static D3D11Terrain* terrain_;
};

D3D11Terrain* Terrain::terrain_ = nullptr;

TEST_F(Terrain, TheGridHasItsVerticesAndTwoTrianglesACell) {
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  D3D11Terrain::BuildGrid(2, 2, vertices, indices);
  EXPECT_EQ(vertices.size(), 4u);
  EXPECT_EQ(indices, std::vector<int>({0, 2, 3, 0, 3, 1}));
  EXPECT_EQ(terrain_->vertices().size(), 65536u);
  EXPECT_EQ(terrain_->indices().size(), 390150u);
  const Vertex& last = terrain_->vertices()[255 + 255 * 256];
  EXPECT_FLOAT_EQ(last.tex_coords.x, 255.0f / 256.0f);
  EXPECT_FLOAT_EQ(last.position.x, 255.0f);
  EXPECT_FLOAT_EQ(last.position.z, 255.0f);
  // Seen edge-on from above, a triangle gives no height rather than a division by zero.
  EXPECT_EQ(D3D11Terrain::Barycentric({0, 1, 0}, {1, 2, 0}, {2, 3, 0}, 1.0f, 0.0f), 0.0f);
}

TEST_F(Terrain, AHeightIsStoredNegatedAndTurnsTheNormalsAroundIt) {
  terrain_->Create(4, 4);
  terrain_->SetHeight(1, 1, 1.0f);
  const std::vector<Vertex>& v = terrain_->vertices();
  EXPECT_FLOAT_EQ(v[5].position.y, -1.0f);
  EXPECT_FLOAT_EQ(terrain_->GetHeight(1, 1), 1.0f);
  // The vertex at (0, 0) leans away from the raised one, facing the side heights rise to (-y,
  // where they are stored), as the fronts of quads and models face.
  EXPECT_NEAR(v[0].normal.x, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(v[0].normal.y, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(v[0].normal.z, 0.0f, 1e-5f);
  // Beyond the eight neighbours nothing changes.
  EXPECT_FLOAT_EQ(v[3].normal.y, -1.0f);
  // The grid's last vertex has no triangle of its own: its normal stays, its neighbour's turns.
  terrain_->SetHeight(3, 3, 1.0f);
  EXPECT_FLOAT_EQ(v[15].normal.y, -1.0f);
  EXPECT_GT(v[10].normal.y, -1.0f);
  // A column past the width is nobody's vertex: the next row's first one keeps height and normal.
  const Vertex before = v[4];
  terrain_->SetHeight(4, 0, 9.0f);
  terrain_->SetHeight(-1, 1, 9.0f);
  EXPECT_EQ(v[4].position.y, before.position.y);
  EXPECT_EQ(v[4].normal.x, before.normal.x);
  EXPECT_EQ(terrain_->GetHeight(4, 0), 0.0f);
}

TEST_F(Terrain, AStrokeLandsOnTheSquareItCoversOnAllThreeTargets) {
  const std::string log = Stroke("brush/white.tga", "grass/red.tga");
  EXPECT_EQ(log, "");
  const Texels diffuse(terrain_->diffuse_target());
  EXPECT_EQ(diffuse.At(384, 896), kRed);
  EXPECT_EQ(diffuse.At(639, 1151), kRed);
  EXPECT_EQ(diffuse.At(512, 1024), kRed);
  for (const auto& outside : {std::pair<int, int>{383, 1000}, {640, 1000}, {500, 895}, {500, 1152}}) {
    EXPECT_EQ(diffuse.At(outside.first, outside.second), kNone) << outside.first << ", " << outside.second;
  }
  // No normal or specular source: the default normal map and white go through the mask.
  EXPECT_EQ(Texels(terrain_->normals_target()).At(500, 1000), Pixel({0, 0, 255, 255}));
  EXPECT_EQ(Texels(terrain_->normals_target()).At(700, 1000), kNone);
  EXPECT_EQ(Texels(terrain_->speculars_target()).At(500, 1000), Pixel({255, 255, 255, 255}));
  // The next stroke, drawn right after with its own square, lands on its own pixels.
  terrain_->BrushTexture("brush/white.tga", "grass/stripes.tga", 100.0f, 100.0f, 8.0f, 1.0f, "null", "null");
  const Texels both(terrain_->diffuse_target());
  EXPECT_EQ(both.At(736, 736), kRed);
  EXPECT_EQ(both.At(863, 863), kRed);
  EXPECT_EQ(both.At(864, 800), kNone);
  EXPECT_EQ(both.At(512, 1024), kRed);
}

TEST_F(Terrain, TilingRepeatsTheSourceWhileTheMaskSpansTheSquare) {
  Stroke("brush/white.tga", "grass/stripes.tga");
  // Tiling 1: u runs from 0.1875 to 0.3125, all within the red half.
  EXPECT_EQ(Texels(terrain_->diffuse_target()).At(390, 1000), kRed);
  terrain_->Create(256, 256);
  terrain_->set_texture_tiling(math::XMFLOAT2(4.0f, 4.0f));
  Stroke("brush/white.tga", "grass/stripes.tga");
  // Tiling 4: u runs from 0.75 to 1.25 and wraps, green first, then red again.
  const Texels tiled(terrain_->diffuse_target());
  EXPECT_EQ(tiled.At(390, 1000), kGreen);
  EXPECT_EQ(tiled.At(630, 1000), kRed);
  EXPECT_EQ(tiled.At(383, 1000), kNone);
  terrain_->Create(256, 256);
  terrain_->set_texture_tiling(math::XMFLOAT2(4.0f, 4.0f));
  Stroke("brush/half.tga", "grass/red.tga");
  const Texels masked(terrain_->diffuse_target());
  EXPECT_EQ(masked.At(420, 1000), kNone);
  EXPECT_EQ(masked.At(600, 1000), kRed);
}

TEST_F(Terrain, OpacityLaysTheSourceOverThePaintInProportion) {
  Stroke("brush/white.tga", "grass/red.tga", 0.5f);
  const Pixel half = Texels(terrain_->diffuse_target()).At(500, 1000);
  EXPECT_NEAR(half[0], 128, 1);
  EXPECT_EQ(half[1], 0);
  EXPECT_NEAR(half[3], 128, 1);
}

TEST_F(Terrain, ARadiusWithoutAreaOrAMissingTexturePaintsNothing) {
  struct Case {
    std::string brush, source;
    float radius;
    std::string line;
  };
  const Case cases[] = {
      {"brush/white.tga", "grass/red.tga", 0.0f,
       "? Tried to paint onto the terrain with the radius 0 at (64, 128), nothing is painted"},
      {"brush/white.tga", "grass/red.tga", -16.0f,
       "? Tried to paint onto the terrain with the radius -16 at (64, 128), nothing is painted"},
      {"brush/white.tga", "grass/red.tga", NAN,
       "? Tried to paint onto the terrain with the radius nan at (64, 128), nothing is painted"},
      {"brush/none.tga", "grass/red.tga", 16.0f,
       "! Tried to paint onto the terrain with an invalid brush or diffuse texture"},
      {"brush/white.tga", "grass/none.tga", 16.0f,
       "! Tried to paint onto the terrain with an invalid brush or diffuse texture"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = LogLines(Stroke(c.brush, c.source, 1.0f, c.radius));
    EXPECT_TRUE(Contains(lines, c.line)) << c.line;
    EXPECT_EQ(Texels(terrain_->diffuse_target()).At(512, 1024), kNone) << c.line;
  }
}

TEST_F(Terrain, EachSetOfTargetsCarriesTheNextNumber) {
  const std::string name = terrain_->diffuse_target()->name();
  const std::string prefix = "TerrainTextureDiffuse";
  ASSERT_EQ(name.compare(0, prefix.size(), prefix), 0);
  const int n = std::stoi(name.substr(prefix.size()));
  terrain_->Create(8, 8);
  EXPECT_EQ(terrain_->diffuse_target()->name(), prefix + std::to_string(n + 1));
  EXPECT_EQ(terrain_->normals_target()->name(), "TerrainTextureNormals" + std::to_string(n + 1));
  EXPECT_EQ(terrain_->speculars_target()->name(), "TerrainTextureSpeculars" + std::to_string(n + 1));
  D3D11Terrain* second = NewTerrain("second");
  EXPECT_EQ(second->diffuse_target()->name(), prefix + std::to_string(n + 2));
}

TEST_F(Terrain, SavedPaintLoadsBackAndAFailedSaveOrLoadKeepsThePaint) {
  Stroke("brush/white.tga", "grass/red.tga");
  terrain_->BrushTexture("brush/white.tga", "grass/stripes.tga", 100.0f, 100.0f, 8.0f, 0.5f, "grass/red.tga",
                         "null");
  const Texels painted(terrain_->diffuse_target());
  mkdir((GameDirectory() + "/maps").c_str(), 0755);
  std::vector<std::string> lines = LogLines(Logged([&] { terrain_->SaveTexture("maps/island"); }));
  EXPECT_EQ(lines, std::vector<std::string>({"$ Saving terrain texture to 'maps/island'",
                                             "> Saved terrain texture to 'maps/island'"}));
  for (const char* file : {"maps/island_diffuse.tiff", "maps/island_normal.tiff", "maps/island_specular.tiff"}) {
    struct stat info;
    EXPECT_EQ(stat((GameDirectory() + "/" + file).c_str(), &info), 0) << file;
  }

  // Neither a missing folder nor a file in the way of one stops the engine or touches the paint.
  const std::pair<std::string, std::string> refused[] = {
      {"missing/folder/island", "its folder does not exist"},
      {"shaders/ui.fx/island", "a file stands where its folder should be"}};
  for (const auto& [path, why] : refused) {
    lines = LogLines(Logged([&] { terrain_->SaveTexture(path); }));
    EXPECT_EQ(lines, std::vector<std::string>(
                         {"$ Saving terrain texture to '" + path + "'",
                          "! Could not save terrain texture file '" + path + "_diffuse.tiff': " + why,
                          "! Could not save terrain texture to '" + path + "', the painting is kept"}));
  }
  lines = LogLines(Logged([&] { terrain_->LoadTexture("maps/nowhere"); }));
  EXPECT_EQ(lines.front(), "$ Loading terrain texture from 'maps/nowhere'");
  EXPECT_EQ(lines.back(), "! Could not load terrain texture from 'maps/nowhere', the painting is kept");
  EXPECT_TRUE(Texels(terrain_->diffuse_target()) == painted);

  // Fully opaque paint comes back exactly; the half-transparent stroke is laid over again.
  terrain_->Create(256, 256);
  lines = LogLines(Logged([&] { terrain_->LoadTexture("maps/island"); }));
  EXPECT_EQ(lines, std::vector<std::string>({"$ Loading terrain texture from 'maps/island'", "> Loaded terrain texture"}));
  const Texels loaded(terrain_->diffuse_target());
  EXPECT_EQ(loaded.At(384, 896), kRed);
  EXPECT_EQ(loaded.At(639, 1151), kRed);
  EXPECT_EQ(loaded.At(383, 896), kNone);
  EXPECT_EQ(Texels(terrain_->normals_target()).At(500, 1000), Pixel({0, 0, 255, 255}));

  // A set with one file missing: the others load, the missing map takes its default.
  std::remove((GameDirectory() + "/maps/island_normal.tiff").c_str());
  lines = LogLines(Logged([&] { terrain_->LoadTexture("maps/island"); }));
  EXPECT_EQ(lines.back(), "> Loaded terrain texture");
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(Texels(terrain_->normals_target()).At(10, 10), Pixel({0, 0, 255, 255}));
}

// Last: the terrain made before the shader went keeps no pointer to it.
TEST_F(Terrain, WithoutTheBrushShaderPaintingAndLoadingAreRefused) {
  ContentManager* content = ContentManager::Instance();
  content->Unload(ContentTypes::Shader, "shaders/brush.fx");
  content->ProcessUnloads();
  EXPECT_EQ(LogLines(Stroke("brush/white.tga", "grass/red.tga")),
            std::vector<std::string>({"! The shader 'shaders/brush.fx' was never loaded, thus there cannot be "
                                      "brushed to the terrain"}));
  const std::vector<std::string> lines = LogLines(Logged([&] { terrain_->LoadTexture("maps/island"); }));
  EXPECT_TRUE(Contains(lines, "! The shader 'shaders/brush.fx' was never loaded, thus the terrain texture cannot "
                              "be loaded"));
  EXPECT_EQ(Texels(terrain_->diffuse_target()).At(512, 1024), kNone);
  content->Load(ContentTypes::Shader, "shaders/brush.fx");
}

}  // namespace
}  // namespace moxtrell::test
