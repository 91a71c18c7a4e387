// The constant-buffer records as the shaders read them, field by field, and the uniforms
// packed into b2 in the order their names were first set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3d11/D3D11Uniforms.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "gfx/Blob.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/PixelShader.h"
#include "gfx/shaders/ShaderCompiler.h"
#include "gfx/VertexShader.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

using math::XMFLOAT4;
using Pixel = std::vector<float>;

// The declarations of the built-in shaders, read back through up to eight targets.
const char* const kDeclarations = R"(
cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
  float4 EyePosition;
  float4x4 InvViewProjection;
};
struct Attributes
{
  float4 Diffuse;
  float4 Ambient;
  float SpecularPower;
  float SpecularIntensity;
  float Reflectivity;
  float NormalScale;
  float Emissive;
};
cbuffer PerObject : register(b1)
{
  float4x4 World;
  float4x4 InvWorld;
  float4 AnimationCoords;
  float3 Blend;
  float Alpha;
  Attributes Material;
};
cbuffer Uniforms : register(b2)
{
  float4 First;
  float4 Second;
};
struct LightAttributes
{
  float4 Translation;
  float4 Direction;
  float4 Colour;
  float SpotAngle;
  float Radius;
  int Type;
};
cbuffer LightBuffer : register(b3)
{
  LightAttributes Light;
  float4 Ambient;
  float4 Shadow;
  float YSign;
};
float4 VS(float4 position : POSITION) : SV_POSITION { return position; }
struct Out
{
  float4 t0 : SV_Target0; float4 t1 : SV_Target1; float4 t2 : SV_Target2; float4 t3 : SV_Target3;
  float4 t4 : SV_Target4; float4 t5 : SV_Target5; float4 t6 : SV_Target6; float4 t7 : SV_Target7;
};
)";

// Draws a covering triangle with the given pixel function (body of "Out PS()") into eight
// targets and gives the centre pixel of each.
std::vector<Pixel> Read(const std::string& body) {
  // The pixel body is spliced in after "Out o;" so it can fill every target. The same source,
  // declarations included, is then compiled twice: once with VS as the entry point and once with
  // PS.
  const std::string source = std::string(kDeclarations) + "Out PS(float4 p : SV_POSITION)\n{\n  Out o;\n" + body +
                             "  return o;\n}\n";
  gfx::Blob* vs_code = nullptr;
  gfx::Blob* ps_code = nullptr;
  gfx::Blob* messages = nullptr;
  EXPECT_TRUE(gfx::Succeeded(gfx::CompileFromMemory(source, "read.fx", "VS", "vs_4_0", 0x808, &vs_code, &messages)));
  EXPECT_EQ(messages, nullptr);
  EXPECT_TRUE(gfx::Succeeded(gfx::CompileFromMemory(source, "read.fx", "PS", "ps_4_0", 0x808, &ps_code, &messages)));
  // Any pixel-shader compile messages are reported as a failure carrying their text, then
  // released.
  if (messages != nullptr) {
    ADD_FAILURE() << static_cast<const char*>(messages->GetBufferPointer());
    messages->Release();
  }
  gfx::VertexShader* vs = nullptr;
  gfx::PixelShader* ps = nullptr;
  // Both shaders are created from the compiled bytecode with no class linkage. The vertex shader
  // passes each position through unchanged.
  GraphicsDevice()->CreateVertexShader(vs_code->GetBufferPointer(), vs_code->GetBufferSize(), nullptr, &vs);
  GraphicsDevice()->CreatePixelShader(ps_code->GetBufferPointer(), ps_code->GetBufferSize(), nullptr, &ps);
  // Called here and again just before returning, so it brackets the shaders, states and buffers
  // this draw binds.
  ForgetBindings();
  // The values come through unblended.
  D3D11BlendState opaque;
  // Blending is off so each target keeps exactly what the shader wrote. The exact EXPECT_EQ
  // comparisons of the read-back floats depend on this.
  opaque.CreateFromJSON("{\"BlendEnable\": false}");
  opaque.Set();
  // A 2 by 2 target with eight render targets, matching SV_Target0 to SV_Target7 in the Out
  // struct.
  PixelTarget target(2, 2, 8);
  target.Bind();
  GraphicsContext()->VSSetShader(vs);
  GraphicsContext()->PSSetShader(ps);
  Vertex corners[3];
  // These three clip-space corners make one triangle that covers the whole -1 to 1 square. Every
  // pixel of the 2 by 2 target is therefore shaded, including the one read at (1, 1).
  const float positions[3][2] = {{-1, -1}, {-1, 3}, {3, -1}};
  for (int i = 0; i < 3; ++i) corners[i].position = XMFLOAT4(positions[i][0], positions[i][1], 0.5f, 1.0f);
  D3D11VertexBuffer triangle(VertexBufferType::Other);
  triangle.Create({corners[0], corners[1], corners[2]}, {0, 1, 2}, false);
  triangle.Set();
  GraphicsContext()->DrawIndexed(3, 0, 0);
  std::vector<Pixel> pixels;
  // Pixel (1, 1) of each target i, in target order, so pixels[i] holds what the body assigned to
  // o.ti.
  for (int i = 0; i < 8; ++i) pixels.push_back(target.Pixel(1, 1, i));
  vs->Release();
  ps->Release();
  vs_code->Release();
  ps_code->Release();
  ForgetBindings();
  return pixels;
}

// Fills m[r][c] with start + 4r + c. For example, Numbered(100) has m[1][2] = 106, so a read-back
// value shows both the matrix it came from and the element read.
math::XMFLOAT4X4 Numbered(const float& start) {
  math::XMFLOAT4X4 matrix;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix.m[r][c] = start + r * 4 + c;
  return matrix;
}

TEST(ConstantBuffer, TheShadersReadEveryFieldOfTheRecords) {
  GlobalBuffer global;
  global.time = 2.5f;
  global.view = Numbered(100);
  global.projection = Numbered(200);
  global.eye_position = XMFLOAT4(1, 2, 3, 4);
  global.inv_view_projection = Numbered(300);
  PerObjectBuffer object;
  object.world = Numbered(400);
  object.inv_world = Numbered(500);
  object.animation_coords = XMFLOAT4(5, 6, 7, 8);
  object.blend = math::XMFLOAT3(9, 10, 11);
  object.alpha = 12;
  object.material.diffuse = XMFLOAT4(13, 14, 15, 16);
  object.material.ambient = XMFLOAT4(17, 18, 19, 20);
  object.material.specular_power = 21;
  object.material.specular_intensity = 22;
  object.material.reflectivity = 23;
  object.material.normal_scale = 24;
  object.material.emissive = 25;
  LightBuffer light;
  light.light.translation = XMFLOAT4(26, 27, 28, 29);
  light.light.direction = XMFLOAT4(30, 31, 32, 33);
  light.light.colour = XMFLOAT4(34, 35, 36, 37);
  light.light.spot_angle = 38;
  light.light.radius = 39;
  light.light.type = 2;
  light.ambient = XMFLOAT4(40, 41, 42, 43);
  light.shadow = XMFLOAT4(44, 45, 46, 47);
  light.y_sign = 48;
  D3D11ConstantBuffer* buffers = D3D11ConstantBuffer::Instance();
  // The global and light records are updated first and the per-object record last, so that last
  // update binds all four buffers.
  buffers->UpdateGlobal(global);
  buffers->UpdateLight(light);
  // The last update binds all four buffers to both stages.
  buffers->UpdatePerObject(object);

  std::vector<Pixel> pixels = Read(R"(
  o.t0 = float4(Time, View[1][2], Projection[3][0], InvViewProjection[2][3]);
  o.t1 = EyePosition;
  o.t2 = float4(World[0][1], InvWorld[3][3], Alpha, 0);
  o.t3 = AnimationCoords;
  o.t4 = float4(Blend, 0);
  o.t5 = Material.Diffuse + Material.Ambient * 100;
  o.t6 = float4(Material.SpecularPower, Material.SpecularIntensity, Material.Reflectivity, Material.NormalScale);
  o.t7 = float4(Material.Emissive, 0, 0, 0);
)");
  // View[1][2] reads 106 (100 + 4 + 2), Projection[3][0] reads 212 (200 + 12) and
  // InvViewProjection[2][3] reads 311. This shows that the shader's [r][c] indexing reaches the
  // element stored at m[r][c].
  EXPECT_EQ(pixels[0], (Pixel{2.5f, 106, 212, 311}));
  EXPECT_EQ(pixels[1], (Pixel{1, 2, 3, 4}));
  // World[0][1] is 400 + 1 and InvWorld[3][3] is 500 + 15, so the per-object matrices follow the
  // same layout.
  EXPECT_EQ(pixels[2], (Pixel{401, 515, 12, 0}));
  EXPECT_EQ(pixels[3], (Pixel{5, 6, 7, 8}));
  EXPECT_EQ(pixels[4], (Pixel{9, 10, 11, 0}));
  // Writing Diffuse + Ambient * 100 into one target separates the two fields. For example, 13 + 17
  // * 100 = 1713, so a swapped or shifted field would show a different value.
  EXPECT_EQ(pixels[5], (Pixel{1713, 1814, 1915, 2016}));
  EXPECT_EQ(pixels[6], (Pixel{21, 22, 23, 24}));
  EXPECT_EQ(pixels[7], (Pixel{25, 0, 0, 0}));

  pixels = Read(R"(
  o.t0 = Light.Translation;
  o.t1 = Light.Direction;
  o.t2 = Light.Colour;
  o.t3 = float4(Light.SpotAngle, Light.Radius, Light.Type, 0);
  o.t4 = Ambient;
  o.t5 = Shadow;
  o.t6 = float4(YSign, 0, 0, 0);
  o.t7 = float4(0, 0, 0, 0);
)");
  EXPECT_EQ(pixels[0], (Pixel{26, 27, 28, 29}));
  EXPECT_EQ(pixels[1], (Pixel{30, 31, 32, 33}));
  EXPECT_EQ(pixels[2], (Pixel{34, 35, 36, 37}));
  // The int Type field arrives as 2 when converted into a float4 component. This shows the integer
  // follows Radius in the layout.
  EXPECT_EQ(pixels[3], (Pixel{38, 39, 2, 0}));
  EXPECT_EQ(pixels[4], (Pixel{40, 41, 42, 43}));
  EXPECT_EQ(pixels[5], (Pixel{44, 45, 46, 47}));
  EXPECT_EQ(pixels[6], (Pixel{48, 0, 0, 0}));
}

TEST(Uniforms, ValuesKeepTheSlotOfTheirFirstSet) {
  D3D11Uniforms uniforms;
  const float five[] = {5};
  const float counting[] = {1, 2, 3};
  const float pair[] = {7, 8};
  uniforms.SetUniform(1, "A", five);
  uniforms.SetUniform(3, "B", counting);
  // Setting A again with two values keeps its first slot. The new value replaces all four
  // components, leaving {7, 8, 0, 0}.
  uniforms.SetUniform(2, "A", pair);
  // A count below one leaves an entry as it was; a count above four takes four values.
  uniforms.SetUniform(0, "B", five);
  ASSERT_EQ(uniforms.uniforms().size(), 2u);
  EXPECT_EQ(uniforms.uniforms()[0].name, "A");
  EXPECT_EQ(std::vector<float>(uniforms.uniforms()[0].value, uniforms.uniforms()[0].value + 4),
            (std::vector<float>{7, 8, 0, 0}));
  EXPECT_EQ(std::vector<float>(uniforms.uniforms()[1].value, uniforms.uniforms()[1].value + 4),
            (std::vector<float>{1, 2, 3, 0}));
  // Apply packs each entry into b2 in slot order: A, set first, lands in First and B in Second.
  uniforms.Apply();
  const std::vector<Pixel> pixels = Read("  o.t0 = First; o.t1 = Second;\n"
                                         "  o.t2 = o.t3 = o.t4 = o.t5 = o.t6 = o.t7 = float4(0, 0, 0, 0);\n");
  EXPECT_EQ(pixels[0], (Pixel{7, 8, 0, 0}));
  EXPECT_EQ(pixels[1], (Pixel{1, 2, 3, 0}));

  const float many[] = {1, 2, 3, 4, 5, 6};
  // A six-value set of a new name takes a third slot and keeps only the first four values.
  uniforms.SetUniform(6, "C", many);
  EXPECT_EQ(std::vector<float>(uniforms.uniforms()[2].value, uniforms.uniforms()[2].value + 4),
            (std::vector<float>{1, 2, 3, 4}));
}

TEST(Uniforms, AListHoldsNoMoreThanTheBufferHasSlots) {
  D3D11Uniforms uniforms;
  const float one[] = {1};
  // Fills the list to exactly kUniformSlots distinct names, which are added in order, so "u1023"
  // sits at index 1023.
  for (int i = 0; i < D3D11ConstantBuffer::kUniformSlots; ++i) {
    uniforms.SetUniform(1, "u" + std::to_string(i), one);
  }
  // A new name beyond the limit is refused with a single error line, and the list stays at 1024
  // entries.
  const std::string log = Logged([&] { uniforms.SetUniform(1, "one too many", one); });
  EXPECT_EQ(LogLines(log),
            std::vector<std::string>{"! Could not add the uniform 'one too many', a list holds at most "
                                     "1024 uniforms"});
  EXPECT_EQ(uniforms.uniforms().size(), 1024u);
  // Names already there still change.
  const float two[] = {2};
  uniforms.SetUniform(1, "u1023", two);
  EXPECT_EQ(uniforms.uniforms()[1023].value[0], 2.0f);
  // Apply is run with every slot filled, which exercises packing a full list into the buffer.
  uniforms.Apply();
}

}  // namespace
}  // namespace moxtrell::test
