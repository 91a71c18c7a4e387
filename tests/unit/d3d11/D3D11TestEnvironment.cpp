// One engine for every renderer resource test: script state, hidden window and the render
// device initialised in a fresh game directory, as start-up makes them.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "D3D11TestSupport.h"
#include "app/CVar.h"
#include "app/EngineTables.h"
#include "app/Game.h"
#include "content/ContentManager.h"
#include "core/AllocatedMemory.h"
#include "core/SharedPtr.h"
#include "d3d11/D3D11BuiltinShaders.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/RenderTargetView.h"
#include "gfx/Texture2D.h"
#include "js/JSStateWrapper.h"
#include "support/TemporaryFolder.h"
#include "window/Win32Window.h"

namespace moxtrell::test {

namespace {

// Owns the temporary game directory until TearDown resets it. g_directory keeps its path for the
// file helpers, and g_window holds the engine's window from SetUp to TearDown.
std::unique_ptr<TemporaryFolder> g_folder;
std::string g_directory;
SharedPtr<Window>* g_window = nullptr;

class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_folder = std::make_unique<TemporaryFolder>("moxtrell_d3d11");
    g_directory = g_folder->path();
    // The folder is fresh, so creating shaders/ must succeed.
    ASSERT_EQ(mkdir((g_directory + "/shaders").c_str(), 0755), 0);
    // The game's interface shader is written before the device starts, so the built-in writer
    // finds it in place; the tests check that it is left untouched.
    WriteGameFile("shaders/ui.fx", kGameInterfaceShader);

    std::string program = "./unit_d3d11";
    std::string name = "-src_directory";
    // argv points into the strings above, which stay alive through ParseCommandLine.
    char* argv[] = {program.data(), name.data(), g_directory.data()};
    CVar::Instance()->ParseCommandLine(3, argv);
    JSStateWrapper* state = JSStateWrapper::Instance();
    Game* game = Game::Instance();
    ContentManager::Instance();
    HandDownEngineTables();
    // A 320 x 240 window handed to the game before the script state and device are initialised.
    g_window = new SharedPtr<Window>(AllocatedMemory::Construct<Window>(-1, -1, 320, 240, "unit_d3d11"));
    game->set_window(g_window->get());
    state->Initialise();
    // The script state is initialised and marked ready before the device initialises.
    JSStateWrapper::set_ready();
    ASSERT_TRUE(D3D11RenderDevice::Instance()->Initialise());
  }

  // Teardown runs roughly opposite to SetUp: the device goes first, then the script state and the
  // window, and the directory is removed last.
  void TearDown() override {
    D3D11RenderDevice::Instance()->Dispose();
    JSStateWrapper::Instance()->Destroy();
    delete g_window;
    g_window = nullptr;
    g_folder.reset();
  }
};

// Registered during static initialisation so that gtest runs it before any test; gtest owns the
// environment object.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

}  // namespace

// The built-in interface shader with a mark of the game's own, so that a test can tell it
// was kept.
const char* const kGameInterfaceShader =
    "// The game's own interface shader.\n"
    "cbuffer Global : register(b0) { float Time; float4x4 View; float4x4 Projection; float4 EyePosition; };\n"
    "cbuffer PerObject : register(b1) { float4x4 World; float4x4 InvWorld; float4 AnimationCoords; float3 Blend; "
    "float Alpha; };\n"
    "Texture2D TexDiffuse : register(t1);\n"
    "SamplerState Sampler : register(s0);\n"
    "struct VSInput { float4 position : POSITION; float4 colour : COLOUR; float2 uv : TEXCOORD0; };\n"
    "struct PSInput { float4 position : SV_POSITION; float4 colour : COLOUR; float2 uv : TEXCOORD0; };\n"
    "PSInput VS(VSInput input) { PSInput o; o.position = mul(mul(input.position, World), Projection); "
    "o.colour = input.colour; o.uv = input.uv; return o; }\n"
    "float4 PS(PSInput input) : SV_TARGET { return TexDiffuse.Sample(Sampler, input.uv) * input.colour; }\n";

const std::string& GameDirectory() { return g_directory; }

void WriteGameFile(const std::string& path, const std::string& text) {
  // Creates each parent directory in turn and ignores failures from directories that already
  // exist. For example, "a/b/c.fx" makes "a" and then "a/b".
  for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    mkdir((g_directory + "/" + path.substr(0, slash)).c_str(), 0755);
  }
  // Binary mode with truncation writes the text byte for byte, with no line-end translation.
  std::ofstream file(g_directory + "/" + path, std::ios::binary | std::ios::trunc);
  file << text;
}

// A file that cannot be opened reads back as an empty string.
std::string ReadGameFile(const std::string& path) {
  std::ifstream file(g_directory + "/" + path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string TgaImage(const int& width, const int& height, const std::uint8_t (&rgb)[3]) {
  // An 18-byte TGA header: byte 2 = 2 marks uncompressed true colour, bytes 12 to 15 hold the
  // width and height little-endian, and byte 16 gives 24 bits per texel. A width of 300, for
  // example, is stored as 0x2C, 0x01.
  std::string image(18, '\0');
  image[2] = 2;
  image[12] = static_cast<char>(width & 0xFF);
  image[13] = static_cast<char>(width >> 8);
  image[14] = static_cast<char>(height & 0xFF);
  image[15] = static_cast<char>(height >> 8);
  image[16] = 24;
  // Rows from the top.
  image[17] = 0x20;
  // TGA stores each texel as blue, green, red.
  for (int i = 0; i < width * height; ++i) {
    image += static_cast<char>(rgb[2]);
    image += static_cast<char>(rgb[1]);
    image += static_cast<char>(rgb[0]);
  }
  return image;
}

// Each of the count textures holds four 32-bit floats per texel, so each texel is 16 bytes.
// Failures are recorded with EXPECT and construction goes on.
PixelTarget::PixelTarget(const int& width, const int& height, const int& count) : width_(width), height_(height) {
  for (int i = 0; i < count; ++i) {
    gfx::Texture2DDesc description;
    description.Width = static_cast<std::uint32_t>(width);
    description.Height = static_cast<std::uint32_t>(height);
    description.Format = gfx::Format::R32G32B32A32_FLOAT;
    description.BindFlags = gfx::BindFlag::RenderTarget | gfx::BindFlag::ShaderResource;
    gfx::Texture2D* texture = nullptr;
    gfx::RenderTargetView* view = nullptr;
    EXPECT_TRUE(gfx::Succeeded(GraphicsDevice()->CreateTexture2D(&description, nullptr, &texture)));
    EXPECT_TRUE(gfx::Succeeded(GraphicsDevice()->CreateRenderTargetView(texture, nullptr, &view)));
    textures_.push_back(texture);
    views_.push_back(view);
  }
}

PixelTarget::~PixelTarget() {
  // Views are released before the textures they view.
  for (gfx::RenderTargetView* view : views_) view->Release();
  for (gfx::Texture2D* texture : textures_) texture->Release();
}

// All views are bound at once, to target slots 0 through count - 1, with no depth buffer, so one
// draw writes every target.
void PixelTarget::Bind() {
  gfx::DeviceContext* context = GraphicsContext();
  const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (gfx::RenderTargetView* view : views_) {
    context->ClearRenderTargetView(view, clear);
  }
  context->OMSetRenderTargets(static_cast<std::uint32_t>(views_.size()), views_.data(), nullptr);
  gfx::Viewport viewport{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_), 0.0f, 1.0f};
  context->RSSetViewports(1, &viewport);
}

// Reads back the whole texture on every call and copies out one 16-byte texel. On a 2 x 2 target,
// texel (1, 1) starts at (1 x 2 + 1) x 16 = 48.
std::vector<float> PixelTarget::Pixel(const int& x, const int& y, const int& index) {
  const std::vector<std::uint8_t> texels = ReadTexels(textures_[index], 0);
  std::vector<float> pixel(4);
  std::memcpy(pixel.data(), texels.data() + (static_cast<std::size_t>(y) * width_ + x) * 16, 16);
  return pixel;
}

// A failed read-back is recorded by EXPECT, and whatever texels holds is returned.
std::vector<std::uint8_t> ReadTexels(gfx::Texture2D* texture, const std::uint32_t& subresource) {
  std::vector<std::uint8_t> texels;
  EXPECT_TRUE(gfx::Succeeded(texture->ReadBack(subresource, texels)));
  return texels;
}

}  // namespace moxtrell::test
