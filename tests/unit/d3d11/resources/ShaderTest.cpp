// Shader content: compiler messages fail a load, a failed reload keeps drawing with the old
// programs, and a fixed file reloads into the same object.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentManager.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "gfx/Blob.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

std::string SolidShader(const std::string& colour) {
  return "float4 VS(float4 position : POSITION) : SV_POSITION { return position; }\n"
         "float4 PS(float4 position : SV_POSITION) : SV_TARGET { return float4(" +
         colour + "); }\n";
}

// Covers the whole target.
void DrawCovering(D3D11Shader* shader) {
  Vertex corners[3];
  const float positions[3][2] = {{-1, -1}, {-1, 3}, {3, -1}};
  for (int i = 0; i < 3; ++i) {
    corners[i].position = math::XMFLOAT4(positions[i][0], positions[i][1], 0.5f, 1.0f);
  }
  D3D11VertexBuffer triangle(VertexBufferType::Other);
  triangle.Create({corners[0], corners[1], corners[2]}, {0, 1, 2}, false);
  shader->Set();
  triangle.Set();
  triangle.Draw();
}

D3D11Shader* LoadShader(const std::string& path, std::string* log) {
  *log = Logged([&] { ContentManager::Instance()->Load(ContentTypes::Shader, path); });
  return ContentManager::Instance()->Get<D3D11Shader>(path);
}

bool HasErrorNaming(const std::string& log, const std::string& text) {
  for (const std::string& line : LogLines(log)) {
    if (line.rfind("! ", 0) == 0 && line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(Shader, ACompileErrorLeavesTheShaderWithoutPrograms) {
  WriteGameFile("shaders/broken_vs.fx",
                "float4 VS(float4 position : POSITION) : SV_POSITION { return undeclared; }\n"
                "float4 PS() : SV_TARGET { return also_undeclared; }\n");
  std::string log;
  D3D11Shader* shader = LoadShader("shaders/broken_vs.fx", &log);
  ASSERT_NE(shader, nullptr);
  EXPECT_TRUE(HasErrorNaming(log, "undeclared")) << log;
  // The compiler reads the whole file; the pixel function is not compiled after the vertex
  // function failed, so its messages come once.
  const std::string message = "'undeclared' : unknown variable";
  const std::size_t first = log.find(message);
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(message, first + 1), std::string::npos) << log;
  EXPECT_FALSE(shader->valid());
  EXPECT_TRUE(shader->is_valid());
  EXPECT_EQ(shader->vs_buffer(), nullptr);
  EXPECT_EQ(Logged([&] { shader->Set(); }), "? Attempted to set an invalid shader\n");
}

TEST(Shader, AWarningAloneFailsTheLoadToo) {
  WriteGameFile("shaders/warned.fx", "[unknown_attribute]\n" + SolidShader("1, 0, 0, 1"));
  std::string log;
  D3D11Shader* shader = LoadShader("shaders/warned.fx", &log);
  ASSERT_NE(shader, nullptr);
  EXPECT_TRUE(HasErrorNaming(log, "warning")) << log;
  EXPECT_FALSE(shader->valid());
}

TEST(Shader, AFailedReloadKeepsDrawingWithTheOldPrograms) {
  ForgetBindings();
  PixelTarget target(4, 4);
  WriteGameFile("shaders/solid.fx", SolidShader("1, 0, 0, 1"));
  std::string log;
  D3D11Shader* shader = LoadShader("shaders/solid.fx", &log);
  ASSERT_NE(shader, nullptr);
  ASSERT_TRUE(shader->valid()) << log;
  target.Bind();
  DrawCovering(shader);
  EXPECT_EQ(target.Pixel(2, 2), (std::vector<float>{1, 0, 0, 1}));

  WriteGameFile("shaders/solid.fx", SolidShader("0, 1, 0"));
  log = Logged([] { ContentManager::Instance()->Reload(ContentTypes::Shader, "shaders/solid.fx"); });
  EXPECT_TRUE(HasErrorNaming(log, "solid.fx")) << log;
  EXPECT_TRUE(shader->valid());
  EXPECT_EQ(ContentManager::Instance()->Get<D3D11Shader>("shaders/solid.fx"), shader);
  target.Bind();
  DrawCovering(shader);
  EXPECT_EQ(target.Pixel(2, 2), (std::vector<float>{1, 0, 0, 1}));

  // Fixed, the file reloads into the same object; the shader was bound last, and still the
  // new programs are bound.
  WriteGameFile("shaders/solid.fx", SolidShader("0, 1, 0, 1"));
  log = Logged([] { ContentManager::Instance()->Reload(ContentTypes::Shader, "shaders/solid.fx"); });
  EXPECT_FALSE(HasErrorNaming(log, "solid.fx")) << log;
  target.Bind();
  DrawCovering(shader);
  EXPECT_EQ(target.Pixel(2, 2), (std::vector<float>{0, 1, 0, 1}));
  EXPECT_EQ(D3D11RenderDevice::Instance()->bound().shader(), shader);
  ForgetBindings();
}

std::string Code(gfx::Blob* code) {
  return code == nullptr ? std::string()
                         : std::string(static_cast<const char*>(code->GetBufferPointer()), code->GetBufferSize());
}

// The vertex code stays the code of the programs that draw: a reload the compiler refuses,
// whether in the vertex function or only in the pixel function after a vertex function that
// compiles, keeps the code loaded before; one that compiles brings its own.
TEST(Shader, AFailedReloadKeepsTheCodeOfTheProgramsItKeeps) {
  WriteGameFile("shaders/kept_code.fx", SolidShader("1, 0, 0, 1"));
  std::string log;
  D3D11Shader* shader = LoadShader("shaders/kept_code.fx", &log);
  ASSERT_NE(shader, nullptr);
  ASSERT_TRUE(shader->valid()) << log;
  const std::string loaded = Code(shader->vs_buffer());
  ASSERT_FALSE(loaded.empty());
  const std::string doubled_vs = "float4 VS(float4 position : POSITION) : SV_POSITION { return position * 2.0; }\n";
  const struct {
    const char* refused;
    std::string text;
  } cases[] = {
      {"the vertex function",
       "float4 VS(float4 position : POSITION) : SV_POSITION { return undeclared; }\n"
       "float4 PS(float4 position : SV_POSITION) : SV_TARGET { return float4(0, 1, 0, 1); }\n"},
      {"only the pixel function", doubled_vs + "float4 PS() : SV_TARGET { return undeclared; }\n"},
  };
  for (const auto& c : cases) {
    WriteGameFile("shaders/kept_code.fx", c.text);
    log = Logged([] { ContentManager::Instance()->Reload(ContentTypes::Shader, "shaders/kept_code.fx"); });
    EXPECT_TRUE(HasErrorNaming(log, "Failed to hot reload file 'shaders/kept_code.fx'")) << c.refused << "\n" << log;
    EXPECT_TRUE(shader->valid()) << c.refused;
    EXPECT_EQ(Code(shader->vs_buffer()), loaded) << c.refused;
  }
  WriteGameFile("shaders/kept_code.fx",
                doubled_vs + "float4 PS(float4 position : SV_POSITION) : SV_TARGET { return float4(0, 1, 0, 1); }\n");
  log = Logged([] { ContentManager::Instance()->Reload(ContentTypes::Shader, "shaders/kept_code.fx"); });
  EXPECT_FALSE(HasErrorNaming(log, "kept_code.fx")) << log;
  EXPECT_FALSE(Code(shader->vs_buffer()).empty());
  EXPECT_NE(Code(shader->vs_buffer()), loaded);
}

}  // namespace
}  // namespace moxtrell::test
