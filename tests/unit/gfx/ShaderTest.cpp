// HLSL as the engine's shaders write it: semantics matched across stages, constant buffers
// packed by HLSL's rules, row-major matrices, and the compiler's messages.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "GfxHarness.h"
#include "gfx/DeviceCore.h"
#include "gfx/merge/JoinedGeometry.h"
#include "gfx/RasterizerState.h"
#include "support/TemporaryFolder.h"

namespace moxtrell::gfx::testing {
namespace {

// Each draw placed by its World and red by its PerObject colour, green from its vertices.
constexpr const char* kColumnShader = R"(
cbuffer PerObject : register(b1) { float4x4 World; float4 Colour; }
struct VSIn { float4 Position : POSITION; float4 Colour : COLOUR; };
struct PSIn { float4 Position : SV_POSITION; float4 Colour : COLOUR; };
PSIn VS(VSIn i) { PSIn o; o.Position = mul(i.Position, World); o.Colour = i.Colour; return o; }
float4 PS(PSIn i) : SV_Target { return float4(Colour.r, i.Colour.g, 0, 1); }
)";

class ShaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.ok()) << h.surface().error();
    target = h.MakeTarget(8, 8, Format::R32G32B32A32_FLOAT);
    RenderTargetView* views[] = {target.view.get()};
    h.context->OMSetRenderTargets(1, views, nullptr);
    h.SetViewport(8, 8);
    RasterizerDesc desc;
    desc.CullMode = CullMode::None;
    h.device->CreateRasterizerState(&desc, raster.put());
    h.context->RSSetState(raster.get());
    const float clear[4] = {0, 0, 0, 0};
    h.context->ClearRenderTargetView(target.view.get(), clear);
  }

  // The float RGBA value of pixel (x, y) of the target.
  std::vector<float> Pixel(int x, int y) {
    std::vector<std::uint8_t> texels = h.Read(target.texture.get());
    std::vector<float> value(4);
    std::memcpy(value.data(), &texels[(static_cast<std::size_t>(y) * 8 + x) * 16], 16);
    return value;
  }

  static void ExpectNear(const std::vector<float>& got, std::initializer_list<float> expected) {
    int i = 0;
    for (float e : expected) EXPECT_NEAR(got[i++], e, 1e-5f) << "component " << i - 1;
  }

  // Compiles and binds the program, and a constant buffer of bytes for its PerObject (b1) in
  // both stages; null, with the compiler's messages as a failure, when the program fails.
  Ref<Buffer> UseWithPerObject(const std::string& source, std::uint32_t bytes) {
    Program program = h.Compile(source);
    EXPECT_TRUE(program.vs && program.ps) << program.messages;
    if (!program.vs || !program.ps) return Ref<Buffer>();
    h.Use(program);
    Ref<Buffer> b1 = h.MakeBuffer(BindFlag::ConstantBuffer, nullptr, bytes);
    Buffer* buffers[] = {nullptr, b1.get()};
    h.context->VSSetConstantBuffers(0, 2, buffers);
    h.context->PSSetConstantBuffers(0, 2, buffers);
    return b1;
  }

  // Blends each draw over what is there by its alpha; false when the state is refused.
  bool UseAlphaBlending() {
    BlendDesc blend;
    blend.RenderTarget[0].BlendEnable = true;
    blend.RenderTarget[0].SrcBlend = Blend::SrcAlpha;
    blend.RenderTarget[0].DestBlend = Blend::InvSrcAlpha;
    if (!Succeeded(h.device->CreateBlendState(&blend, blend_state.put()))) return false;
    h.context->OMSetBlendState(blend_state.get(), nullptr, 0xFF);
    return true;
  }

  Harness h{16, 16};
  Target target;
  Ref<RasterizerState> raster;
  Ref<BlendState> blend_state;
};

TEST_F(ShaderTest, StagesDeclaringTheirStructuresInOtherOrdersStillMeet) {
  Program program = h.Compile(R"(
struct VSIn { float2 Tex : TEXCOORD0; float3 Normal : NORMAL; float4 Colour : COLOUR; float4 Position : POSITION; };
struct VSOut { float4 Position : SV_POSITION; float2 Tex : TEXCOORD0; float4 Colour : COLOUR; float3 Extra : TEXCOORD3; };
VSOut VS(VSIn i) {
  VSOut o; o.Position = i.Position; o.Tex = i.Tex; o.Colour = i.Colour; o.Extra = i.Normal * 0.5; return o;
}
struct PSIn { float3 Extra : TEXCOORD3; float4 Colour : COLOUR; float2 Tex : TEXCOORD0; float4 Position : SV_POSITION; };
float4 PS(PSIn i) : SV_Target { return float4(i.Extra.z, i.Colour.g, i.Tex.x, i.Colour.a); }
)");
  ASSERT_TRUE(program.vs && program.ps) << program.messages;
  h.Use(program);
  const float colour[4] = {0.1f, 0.7f, 0.2f, 0.9f};
  // Constant texture coordinates and normals over the whole rectangle.
  std::vector<Vertex> vertices = {MakeVertex(-1, 1, 0, 0.25f, 0.25f, colour), MakeVertex(1, 1, 0, 0.25f, 0.25f, colour),
                                  MakeVertex(1, -1, 0, 0.25f, 0.25f, colour), MakeVertex(-1, -1, 0, 0.25f, 0.25f, colour)};
  h.DrawTriangles(vertices, {0, 1, 2, 0, 2, 3});
  ExpectNear(Pixel(4, 4), {0.5f, 0.7f, 0.25f, 0.9f});
}

TEST_F(ShaderTest, ConstantBuffersFollowHlslPackingAndRowMajorMatrices) {
  Program program = h.Compile(R"(
cbuffer Global : register(b0) { float Time; float3 Tint; float4x4 Offset; }
struct Mixed { float4 Scale; int Kind; float Bias; };
cbuffer PerObject : register(b1) { Mixed M; float4 After; }
float4 VS(float4 p : POSITION) : SV_POSITION { return mul(p, Offset); }
float4 PS() : SV_Target { return float4(Tint * M.Scale.xyz, Time + M.Kind + M.Bias + After.w); }
)");
  ASSERT_TRUE(program.vs && program.ps) << program.messages;
  h.Use(program);
  // Time at 0, Tint at 4 (packed into the first register), Offset at 16: a row-major
  // translation by (1, 0, 0), in its last row.
  float global[20] = {0.25f, 0.5f, 0.75f, 1.0f};
  const float offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
  std::memcpy(global + 4, offset, sizeof(offset));
  // Scale at 0, Kind at 16, Bias at 20, After at 32.
  std::uint8_t per_object[48] = {};
  const float scale[4] = {2.0f, 1.0f, 0.5f, 0.0f};
  const std::int32_t kind = 2;
  const float bias = 0.125f;
  const float after[4] = {0, 0, 0, 0.0625f};
  std::memcpy(per_object, scale, 16);
  std::memcpy(per_object + 16, &kind, 4);
  std::memcpy(per_object + 20, &bias, 4);
  std::memcpy(per_object + 32, after, 16);
  Ref<Buffer> b0 = h.MakeBuffer(BindFlag::ConstantBuffer, nullptr, 96);
  Ref<Buffer> b1 = h.MakeBuffer(BindFlag::ConstantBuffer, nullptr, 48);
  ASSERT_TRUE(b0 && b1);
  h.Write(b0.get(), global, sizeof(global));
  h.Write(b1.get(), per_object, sizeof(per_object));
  Buffer* buffers[] = {b0.get(), b1.get()};
  h.context->VSSetConstantBuffers(0, 2, buffers);
  h.context->PSSetConstantBuffers(0, 2, buffers);
  // The left half, moved right by one unit of clip space: the right half.
  h.DrawRect(-1, -1, 0, 1);
  ExpectNear(Pixel(6, 4), {1.0f, 0.75f, 0.5f, 2.4375f});
  ExpectNear(Pixel(1, 4), {0, 0, 0, 0});

  // A rewrite between draws reaches the next draw, whatever the previous one read.
  global[0] = 1.0f;
  h.Write(b0.get(), global, sizeof(global));
  h.DrawRect(-1, -1, 0, 1);
  EXPECT_NEAR(Pixel(6, 4)[3], 3.1875f, 1e-5f);
}

TEST_F(ShaderTest, CompileErrorsAndWarningsComeBackAsText) {
  Ref<Blob> code, messages;
  const std::string broken = "float4 VS(float4 p : POSITION) : SV_POSITION { return undefined_name; }\n";
  EXPECT_TRUE(Failed(CompileFromMemory(broken, "broken.fx", "VS", "vs_4_0", 0x808, code.put(), messages.put())));
  EXPECT_FALSE(code);
  ASSERT_TRUE(messages);
  const std::string error = static_cast<const char*>(messages->GetBufferPointer());
  EXPECT_NE(error.find("broken.fx:1"), std::string::npos) << error;
  EXPECT_NE(error.find("undefined_name"), std::string::npos) << error;

  // A warning alone still compiles, and its text comes back too.
  const std::string warned = "[unknown_attribute] float4 VS(float4 p : POSITION) : SV_POSITION { return p; }\n";
  EXPECT_TRUE(Succeeded(CompileFromMemory(warned, "warned.fx", "VS", "vs_4_0", 0x808, code.put(), messages.put())));
  EXPECT_TRUE(code);
  ASSERT_TRUE(messages);
  const std::string warning = static_cast<const char*>(messages->GetBufferPointer());
  EXPECT_NE(warning.find("warning"), std::string::npos) << warning;

  // Clean code says nothing.
  const std::string clean = "float4 VS(float4 p : POSITION) : SV_POSITION { return p; }\n";
  EXPECT_TRUE(Succeeded(CompileFromMemory(clean, "clean.fx", "VS", "vs_4_0", 0x808, code.put(), messages.put())));
  EXPECT_FALSE(messages);
}

TEST_F(ShaderTest, FilesIncludesAndMissingFiles) {
  const std::string directory = ::testing::TempDir();
  std::ofstream(directory + "gfx_common.fxh") << "float4 Twice(float4 v) { return v * 2; }\n";
  std::ofstream(directory + "gfx_main.fx") << "#include \"gfx_common.fxh\"\n"
                                              "float4 VS(float4 p : POSITION) : SV_POSITION { return Twice(p); }\n";
  Ref<Blob> code, messages;
  EXPECT_TRUE(Succeeded(CompileFromFile(directory + "gfx_main.fx", "VS", "vs_4_0", 0x808, code.put(), messages.put())))
      << (messages ? static_cast<const char*>(messages->GetBufferPointer()) : "");
  Ref<VertexShader> vs;
  EXPECT_TRUE(Succeeded(h.device->CreateVertexShader(code->GetBufferPointer(), code->GetBufferSize(), nullptr, vs.put())));
  // Code of the wrong stage is refused.
  Ref<PixelShader> ps;
  EXPECT_EQ(h.device->CreatePixelShader(code->GetBufferPointer(), code->GetBufferSize(), nullptr, ps.put()), E_INVALIDARG);

  EXPECT_EQ(CompileFromFile(directory + "gfx_absent.fx", "VS", "vs_4_0", 0x808, code.put(), messages.put()),
            D3D11_ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(code);
  EXPECT_FALSE(messages);
  std::remove((directory + "gfx_common.fxh").c_str());
  std::remove((directory + "gfx_main.fx").c_str());
}

// The game's shaders read only regular files of the game: a pipe would block the compile, a
// device be read without end, and an include may not climb out of the folder it is given.
TEST_F(ShaderTest, IncludesStayInTheirFolderAndReadRegularFilesOnly) {
  const test::TemporaryFolder temporary("gfx_includes");
  const std::string folder = temporary.path() + "/game";
  std::filesystem::create_directories(folder + "/shaders");
  std::filesystem::create_directories(folder + "/lib");
  std::ofstream(folder + "/lib/common.fxh") << "float4 Twice(float4 v) { return v * 2; }\n";
  std::ofstream(temporary.path() + "/outside.fxh") << "float4 Twice(float4 v) { return v * 2; }\n";
  mkfifo((folder + "/shaders/pipe.fxh").c_str(), 0644);
  mkfifo((folder + "/shaders/pipe.fx").c_str(), 0644);
  std::filesystem::create_symlink("/dev/zero", folder + "/shaders/zero.fx");
  const struct {
    const char* include;
    const char* said;  // nullptr: compiles
  } includes[] = {
      {"/lib/common.fxh", nullptr},
      {"../lib/common.fxh", nullptr},
      {"../../outside.fxh", "Cannot open include file '../../outside.fxh' (it leads outside the game directory)"},
      {"pipe.fxh", "Cannot open include file 'pipe.fxh' (a pipe, a device or a socket, not a file)"},
      {"/etc/hostname", "Cannot open include file '/etc/hostname'"},
  };
  for (const auto& c : includes) {
    const std::string path = folder + "/shaders/main.fx";
    std::ofstream(path) << "#include \"" << c.include << "\"\n"
                        << "float4 VS(float4 p : POSITION) : SV_POSITION { return Twice(p); }\n";
    Ref<Blob> code, messages;
    const HRESULT result = CompileFromFile(path, "VS", "vs_4_0", 0x808, code.put(), messages.put(), folder);
    const std::string text = messages ? static_cast<const char*>(messages->GetBufferPointer()) : "";
    if (c.said == nullptr) {
      EXPECT_TRUE(Succeeded(result)) << c.include << ": " << text;
    } else {
      EXPECT_EQ(result, E_FAIL) << c.include;
      EXPECT_NE(text.find(c.said), std::string::npos) << c.include << ": " << text;
    }
  }
  for (const char* name : {"pipe.fx", "zero.fx"}) {
    Ref<Blob> code, messages;
    EXPECT_EQ(CompileFromFile(folder + "/shaders/" + name, "VS", "vs_4_0", 0x808, code.put(), messages.put(), folder),
              D3D11_ERROR_FILE_NOT_FOUND)
        << name;
    EXPECT_FALSE(messages) << name;
  }
}

TEST_F(ShaderTest, InputLayoutMustFeedEveryInput) {
  Program program = h.Compile(R"(
float4 VS(float4 p : POSITION, float4 w : BLENDWEIGHT) : SV_POSITION { return p * w; }
float4 PS() : SV_Target { return 1; }
)");
  ASSERT_TRUE(program.vs) << program.messages;
  Ref<InputLayout> layout;
  EXPECT_EQ(h.device->CreateInputLayout(VertexElements(), kVertexElementCount, program.vs_code->GetBufferPointer(),
                                        program.vs_code->GetBufferSize(), layout.put()),
            E_INVALIDARG);
}

}  // namespace
}  // namespace moxtrell::gfx::testing

namespace moxtrell::gfx::testing {
namespace {

// Draws that differ only in their constants run merged; each must still see its own
// constants, in its own order, with the blending of separate draws.
TEST_F(ShaderTest, ConsecutiveDrawsWithTheirOwnConstantsKeepOrderAndValues) {
  Ref<Buffer> b1 = UseWithPerObject(R"(
cbuffer PerObject : register(b1) { float4x4 World; float4 Colour; }
float4 VS(float4 p : POSITION) : SV_POSITION { return mul(p, World); }
float4 PS() : SV_Target { return Colour; }
)", 80);
  ASSERT_TRUE(b1);
  ASSERT_TRUE(UseAlphaBlending());

  const float quad_colours[3][4] = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.5f}};
  // Draw i covers columns i..7 of the 8 x 8 target: a translation of i quarter-units.
  Ref<Buffer> vb, ib;
  const std::vector<Vertex> quad = {MakeVertex(-1, 1, 0), MakeVertex(-0.75f, 1, 0), MakeVertex(-0.75f, -1, 0),
                                    MakeVertex(-1, -1, 0)};
  const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
  vb = h.MakeBuffer(BindFlag::VertexBuffer, quad.data(), sizeof(Vertex) * 4);
  ib = h.MakeBuffer(BindFlag::IndexBuffer, indices, sizeof(indices));
  Buffer* vbs[] = {vb.get()};
  const std::uint32_t stride = sizeof(Vertex), offset = 0;
  h.context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
  h.context->IASetIndexBuffer(ib.get(), Format::R32_UINT, 0);
  h.context->IASetPrimitiveTopology(PrimitiveTopology::TriangleList);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3; ++i) {
      for (int column = i; column < 8; ++column) {
        float constants[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f * column, 0, 0, 1};
        std::memcpy(constants + 16, quad_colours[i], 16);
        h.Write(b1.get(), constants, sizeof(constants));
        h.context->DrawIndexed(6, 0, 0);
      }
    }
  }
  // Black, then two rounds of red, green, blue at one half alpha each, in that order.
  auto expect = [&](int column) {
    float c[4] = {0, 0, 0, 0};
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i <= std::min(column, 2); ++i) {
        for (int k = 0; k < 4; ++k) c[k] = quad_colours[i][k] * 0.5f + c[k] * 0.5f;
      }
    }
    return std::vector<float>(c, c + 4);
  };
  for (int column : {0, 1, 5}) {
    const std::vector<float> got = Pixel(column, 4);
    const std::vector<float> want = expect(column);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-5f) << "column " << column << " channel " << k;
  }
}


// A run of merged draws of small geometry goes to OpenGL as one draw over copies of the
// vertices: each case must give what its draws give one by one, and a changed vertex buffer
// must be copied again.
TEST_F(ShaderTest, MergedDrawsOfSmallGeometryGiveTheirOwnPicturesWhateverTheirIndices) {
  Ref<Buffer> b1 = UseWithPerObject(kColumnShader, 80);
  ASSERT_TRUE(b1);

  struct Case {
    const char* name;
    PrimitiveTopology topology;
    bool indexed;
    Format format;
    // Vertices before the quad's, and indices before its list.
    std::uint32_t leading_vertices;
    std::uint32_t leading_indices;
    std::int32_t base_vertex;
  };
  const Case cases[] = {
      {"32-bit indices", PrimitiveTopology::TriangleList, true, Format::R32_UINT, 0, 0, 0},
      {"16-bit indices past others, with a base vertex", PrimitiveTopology::TriangleList, true, Format::R16_UINT,
       3, 5, 3},
      {"no indices, from a first vertex", PrimitiveTopology::TriangleList, false, Format::R32_UINT, 2, 0, 0},
      // Copies of a strip would join up, so strips must stay apart.
      {"a strip", PrimitiveTopology::TriangleStrip, false, Format::R32_UINT, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float clear[4] = {0, 0, 0, 0};
    h.context->ClearRenderTargetView(target.view.get(), clear);
    // The quad of column 0; each draw moves it to its own column.
    auto vertices_with = [&](float green) {
      const float colour[4] = {0, green, 0, 1};
      std::vector<Vertex> corners = {MakeVertex(-1, 1, 0, 0, 0, colour), MakeVertex(-0.75f, 1, 0, 0, 0, colour),
                                     MakeVertex(-0.75f, -1, 0, 0, 0, colour), MakeVertex(-1, -1, 0, 0, 0, colour)};
      std::vector<Vertex> vertices(c.leading_vertices, MakeVertex(5, 5, 0));
      if (c.topology == PrimitiveTopology::TriangleStrip) {
        for (int k : {0, 1, 3, 2}) vertices.push_back(corners[k]);
      } else if (c.indexed) {
        vertices.insert(vertices.end(), corners.begin(), corners.end());
      } else {
        for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[k]);
      }
      return vertices;
    };
    const std::vector<Vertex> first = vertices_with(0.25f);
    Ref<Buffer> vb = h.MakeBuffer(BindFlag::VertexBuffer, first.data(),
                                  static_cast<std::uint32_t>(first.size() * sizeof(Vertex)));
    const std::uint32_t list[] = {0, 1, 2, 0, 2, 3};
    std::vector<std::uint8_t> indices;
    const std::uint32_t size = c.format == Format::R16_UINT ? 2 : 4;
    for (std::uint32_t i = 0; i < c.leading_indices + 6; ++i) {
      const std::uint32_t index = i < c.leading_indices ? 1 : list[i - c.leading_indices] + c.leading_vertices -
                                                                    static_cast<std::uint32_t>(c.base_vertex);
      indices.insert(indices.end(), reinterpret_cast<const std::uint8_t*>(&index),
                     reinterpret_cast<const std::uint8_t*>(&index) + size);
    }
    Ref<Buffer> ib = h.MakeBuffer(BindFlag::IndexBuffer, indices.data(), static_cast<std::uint32_t>(indices.size()));
    Buffer* vbs[] = {vb.get()};
    const std::uint32_t stride = sizeof(Vertex), offset = 0;
    h.context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
    h.context->IASetIndexBuffer(ib.get(), c.format, 0);
    h.context->IASetPrimitiveTopology(c.topology);
    for (float green : {0.25f, 0.75f}) {
      if (green != 0.25f) {
        const std::vector<Vertex> next = vertices_with(green);
        h.Write(vb.get(), next.data(), next.size() * sizeof(Vertex));
      }
      for (int column = 0; column < 8; ++column) {
        float constants[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f * column, 0, 0, 1};
        constants[16] = (column + 1) / 8.0f;
        h.Write(b1.get(), constants, sizeof(constants));
        if (c.indexed) {
          h.context->DrawIndexed(6, c.leading_indices, c.base_vertex);
        } else {
          h.context->Draw(c.topology == PrimitiveTopology::TriangleStrip ? 4 : 6, c.leading_vertices);
        }
      }
      for (int column = 0; column < 8; ++column) {
        SCOPED_TRACE("green " + std::to_string(green) + ", column " + std::to_string(column));
        ExpectNear(Pixel(column, 4), {(column + 1) / 8.0f, green, 0, 1});
      }
    }
  }
}

// Draws from buffers of their own (labels, each its own strip of glyphs) run merged as one
// draw over their geometry joined: each must give its own picture, blended in its own order,
// and only a buffer written since the last run is copied again.
TEST_F(ShaderTest, MergedDrawsOfTheirOwnBuffersKeepPicturesAndOrderAndCopyOnlyWhatChanged) {
  Ref<Buffer> b1 = UseWithPerObject(R"(
cbuffer PerObject : register(b1) { float4x4 World; float4 Colour; }
struct VSIn { float4 Position : POSITION; float4 Colour : COLOUR; };
struct PSIn { float4 Position : SV_POSITION; float4 Colour : COLOUR; };
PSIn VS(VSIn i) { PSIn o; o.Position = mul(i.Position, World); o.Colour = i.Colour; return o; }
float4 PS(PSIn i) : SV_Target { return float4(Colour.r, i.Colour.g, 0, 0.5); }
)", 80);
  ASSERT_TRUE(b1);
  ASSERT_TRUE(UseAlphaBlending());
  const JoinedGeometry& joined = h.device->core()->joined();

  struct Case {
    const char* name;
    PrimitiveTopology topology;
    Format format;
    // Vertices before the quad's, and indices before its own.
    std::uint32_t leading_vertices;
    std::uint32_t leading_indices;
    std::int32_t base_vertex;
  };
  const Case cases[] = {
      {"lists of 32-bit indices", PrimitiveTopology::TriangleList, Format::R32_UINT, 0, 0, 0},
      {"lists of 16-bit indices past others, with a base vertex", PrimitiveTopology::TriangleList, Format::R16_UINT,
       3, 5, 2},
      // Joined strips must not run into each other.
      {"strips", PrimitiveTopology::TriangleStrip, Format::R32_UINT, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool strip = c.topology == PrimitiveTopology::TriangleStrip;
    // Three buffers, each with the quad of column 0 in its own green.
    auto vertices_with = [&](float green) {
      const float colour[4] = {0, green, 0, 1};
      std::vector<Vertex> vertices(c.leading_vertices, MakeVertex(5, 5, 0));
      const Vertex corners[] = {MakeVertex(-1, 1, 0, 0, 0, colour), MakeVertex(-0.75f, 1, 0, 0, 0, colour),
                                MakeVertex(-0.75f, -1, 0, 0, 0, colour), MakeVertex(-1, -1, 0, 0, 0, colour)};
      for (int k : strip ? std::vector<int>{0, 1, 3, 2} : std::vector<int>{0, 1, 2, 3}) vertices.push_back(corners[k]);
      return vertices;
    };
    const std::vector<std::uint32_t> own = strip ? std::vector<std::uint32_t>{0, 1, 2, 3}
                                                 : std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3};
    std::vector<std::uint8_t> indices;
    const std::uint32_t size = c.format == Format::R16_UINT ? 2 : 4;
    for (std::uint32_t i = 0; i < c.leading_indices + own.size(); ++i) {
      const std::uint32_t index = i < c.leading_indices ? 0 : own[i - c.leading_indices] + c.leading_vertices -
                                                                  static_cast<std::uint32_t>(c.base_vertex);
      indices.insert(indices.end(), reinterpret_cast<const std::uint8_t*>(&index),
                     reinterpret_cast<const std::uint8_t*>(&index) + size);
    }
    float greens[3] = {0.25f, 0.5f, 1.0f};
    Ref<Buffer> vbs[3], ibs[3];
    for (int k = 0; k < 3; ++k) {
      const std::vector<Vertex> v = vertices_with(greens[k]);
      vbs[k] = h.MakeBuffer(BindFlag::VertexBuffer, v.data(), static_cast<std::uint32_t>(v.size() * sizeof(Vertex)));
      ibs[k] = h.MakeBuffer(BindFlag::IndexBuffer, indices.data(), static_cast<std::uint32_t>(indices.size()));
    }
    h.context->IASetPrimitiveTopology(c.topology);
    // Each column takes buffers 0, 1 and 2 in turn, 2 twice (a shadow, then its text), each
    // blended at one half over the one before: the order shows in the green.
    auto draw_all = [&] {
      const float clear[4] = {0, 0, 0, 0};
      h.context->ClearRenderTargetView(target.view.get(), clear);
      for (int column = 0; column < 8; ++column) {
        for (int k : {0, 1, 2, 2}) {
          float constants[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f * column, 0, 0, 1};
          constants[16] = (column + 1) / 8.0f;
          h.Write(b1.get(), constants, sizeof(constants));
          Buffer* vb[] = {vbs[k].get()};
          const std::uint32_t stride = sizeof(Vertex), offset = 0;
          h.context->IASetVertexBuffers(0, 1, vb, &stride, &offset);
          h.context->IASetIndexBuffer(ibs[k].get(), c.format, 0);
          h.context->DrawIndexed(static_cast<std::uint32_t>(own.size()), c.leading_indices, c.base_vertex);
        }
      }
    };
    auto expect_all = [&] {
      float green = 0;
      for (int k : {0, 1, 2, 2}) {
        green = greens[k] * 0.5f + green * 0.5f;
      }
      for (int column = 0; column < 8; ++column) {
        SCOPED_TRACE("column " + std::to_string(column));
        const float red = (column + 1) / 8.0f * (1.0f - 1.0f / 16.0f);
        ExpectNear(Pixel(column, 4), {red, green, 0});
      }
    };
    const std::uint64_t before = joined.written_bytes();
    draw_all();
    expect_all();
    const std::uint64_t first = joined.written_bytes() - before;
    EXPECT_GT(first, 0u) << "the run was not joined";
    // Nothing written since: nothing copied.
    draw_all();
    expect_all();
    EXPECT_EQ(joined.written_bytes() - before, first);
    // One buffer written: only its eight copies, not the whole run.
    greens[1] = 0.75f;
    const std::vector<Vertex> next = vertices_with(greens[1]);
    h.Write(vbs[1].get(), next.data(), next.size() * sizeof(Vertex));
    draw_all();
    expect_all();
    const std::uint64_t again = joined.written_bytes() - before - first;
    EXPECT_GT(again, 0u);
    EXPECT_LE(again, 8 * 4 * sizeof(Vertex));
  }
}

// Filled triangle strips joined from buffers of their own go to the renderer as the triangles
// the strips make: the picture must be the one the strips give when drawn as strips (here a
// run over one buffer, which is not joined), degenerate joins, restarts and the winding of
// every other triangle included, whichever faces are culled.
TEST_F(ShaderTest, JoinedStripsGiveThePictureOfTheirStrips) {
  Ref<Buffer> b1 = UseWithPerObject(kColumnShader, 80);
  ASSERT_TRUE(b1);
  h.context->IASetPrimitiveTopology(PrimitiveTopology::TriangleStrip);
  const JoinedGeometry& joined = h.device->core()->joined();

  // Three quads of column 0, in rows 0-1, 3-4 and 6-7, each top left, top right, bottom left,
  // bottom right: clockwise from an even place of a strip.
  const float colour[4] = {0, 1, 0, 1};
  std::vector<Vertex> vertices;
  for (float bottom : {-1.0f, -0.25f, 0.5f}) {
    const float corners[4][2] = {{-1, 0.5f}, {-0.75f, 0.5f}, {-1, 0}, {-0.75f, 0}};
    for (const auto& corner : corners) vertices.push_back(MakeVertex(corner[0], bottom + corner[1], 0, 0, 0, colour));
  }
  constexpr std::uint32_t R = 0xFFFFFFFFu;
  struct Case {
    const char* name;
    std::vector<std::uint32_t> indices;
    // Pixels shown in each column with no culling, with front faces culled, with back faces culled.
    int shown[3];
  };
  const Case cases[] = {
      // As a text writes them: the last corner of a quad and the first of the next between them.
      {"quads joined by degenerate triangles", {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11}, {6, 0, 6}},
      {"strips parted by restarts", {0, 1, 2, 3, R, 4, 5, 6, 7, R, R, 8, 9, 10, 11}, {6, 0, 6}},
      // The second and third quads start at odd places, so they turn the other way, and a
      // triangle of its own joins the first quad to the second.
      {"quads at odd places", {0, 1, 2, 3, 3, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11}, {7, 4, 5}},
  };
  for (const CullMode cull : {CullMode::None, CullMode::Back, CullMode::Front}) {
    RasterizerDesc desc;
    desc.CullMode = cull;
    Ref<RasterizerState> state;
    ASSERT_TRUE(Succeeded(h.device->CreateRasterizerState(&desc, state.put())));
    h.context->RSSetState(state.get());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", cull mode " + std::to_string(static_cast<int>(cull)));
      // Each column's strip from buffers of its own (joined), or all from one pair (not joined).
      Ref<Buffer> vbs[8], ibs[8];
      for (int k = 0; k < 8; ++k) {
        vbs[k] = h.MakeBuffer(BindFlag::VertexBuffer, vertices.data(),
                              static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex)));
        ibs[k] = h.MakeBuffer(BindFlag::IndexBuffer, c.indices.data(),
                              static_cast<std::uint32_t>(c.indices.size() * 4));
      }
      auto draw_all = [&](bool own_buffers) {
        const float clear[4] = {0, 0, 0, 0};
        h.context->ClearRenderTargetView(target.view.get(), clear);
        for (int column = 0; column < 8; ++column) {
          float constants[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f * column, 0, 0, 1};
          constants[16] = (column + 1) / 8.0f;
          h.Write(b1.get(), constants, sizeof(constants));
          const int k = own_buffers ? column : 0;
          Buffer* vb[] = {vbs[k].get()};
          const std::uint32_t stride = sizeof(Vertex), offset = 0;
          h.context->IASetVertexBuffers(0, 1, vb, &stride, &offset);
          h.context->IASetIndexBuffer(ibs[k].get(), Format::R32_UINT, 0);
          h.context->DrawIndexed(static_cast<std::uint32_t>(c.indices.size()), 0, 0);
        }
        std::vector<std::vector<float>> picture;
        for (int y = 0; y < 8; ++y) {
          for (int x = 0; x < 8; ++x) picture.push_back(Pixel(x, y));
        }
        return picture;
      };
      const std::vector<std::vector<float>> strips = draw_all(false);
      const std::uint64_t before = joined.written_bytes();
      const std::vector<std::vector<float>> triangles = draw_all(true);
      EXPECT_GT(joined.written_bytes(), before) << "the run was not joined";
      int shown = 0;
      for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE("pixel " + std::to_string(i % 8) + ", " + std::to_string(i / 8));
        EXPECT_EQ(triangles[i], strips[i]);
        shown += strips[i][1] > 0 ? 1 : 0;
      }
      EXPECT_EQ(shown, 8 * c.shown[static_cast<int>(cull) - 1]);
    }
  }
  h.context->RSSetState(raster.get());
}

// A run ends where the ring of draw records enters a new part, so the runs of a frame that
// draws what the one before drew end at the same draws only when each frame starts at the
// same place within a part: then its joined runs are found again and nothing is copied.
TEST_F(ShaderTest, AFrameLikeTheLastCopiesNothingHoweverManyRecordsItTakes) {
  // Records of over 1 KiB: some 500 draws fill one part of the 4 MiB ring.
  Ref<Buffer> b1 = UseWithPerObject(R"(
cbuffer PerObject : register(b1) { float4x4 World; float4 Colour; float4 Padding[60]; }
struct VSIn { float4 Position : POSITION; float4 Colour : COLOUR; };
struct PSIn { float4 Position : SV_POSITION; float4 Colour : COLOUR; };
PSIn VS(VSIn i) { PSIn o; o.Position = mul(i.Position, World); o.Colour = i.Colour + Padding[59]; return o; }
float4 PS(PSIn i) : SV_Target { return float4(Colour.r, i.Colour.g, 0, 1); }
)", 1040);
  ASSERT_TRUE(b1);
  h.context->IASetPrimitiveTopology(PrimitiveTopology::TriangleStrip);
  const float colour[4] = {0, 1, 0, 1};
  const std::vector<Vertex> quad = {MakeVertex(-1, 1, 0, 0, 0, colour), MakeVertex(-0.75f, 1, 0, 0, 0, colour),
                                    MakeVertex(-1, -1, 0, 0, 0, colour), MakeVertex(-0.75f, -1, 0, 0, 0, colour)};
  const std::uint32_t indices[] = {0, 1, 2, 3};
  // Two labels in turn, so that every draw reads other buffers than the one before.
  Ref<Buffer> vbs[2], ibs[2];
  for (int k = 0; k < 2; ++k) {
    vbs[k] = h.MakeBuffer(BindFlag::VertexBuffer, quad.data(), static_cast<std::uint32_t>(quad.size() * sizeof(Vertex)));
    ibs[k] = h.MakeBuffer(BindFlag::IndexBuffer, indices, sizeof(indices));
  }
  const JoinedGeometry& joined = h.device->core()->joined();
  // 700 draws: a part and a half of records, which leaves the next frame's start elsewhere.
  auto frame = [&] {
    for (int draw = 0; draw < 700; ++draw) {
      float constants[260] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f * (draw % 8), 0, 0, 1};
      constants[16] = (draw % 8 + 1) / 8.0f;
      h.Write(b1.get(), constants, sizeof(constants));
      Buffer* vb[] = {vbs[draw % 2].get()};
      const std::uint32_t stride = sizeof(Vertex), offset = 0;
      h.context->IASetVertexBuffers(0, 1, vb, &stride, &offset);
      h.context->IASetIndexBuffer(ibs[draw % 2].get(), Format::R32_UINT, 0);
      h.context->DrawIndexed(4, 0, 0);
    }
    ASSERT_TRUE(Succeeded(h.swap_chain->Present(0, 0)));
  };
  const std::uint64_t before = joined.written_bytes();
  frame();
  const std::uint64_t first = joined.written_bytes() - before;
  EXPECT_GT(first, 0u) << "the runs were not joined";
  for (int repeat = 0; repeat < 3; ++repeat) {
    SCOPED_TRACE("frame " + std::to_string(repeat + 2));
    frame();
    EXPECT_EQ(joined.written_bytes() - before, first);
  }
}

}  // namespace
}  // namespace moxtrell::gfx::testing
