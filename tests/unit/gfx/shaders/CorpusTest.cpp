// Shaders that other people wrote: the Direct3D 11 samples' vertex and pixel shaders, as a user
// porting them would bring them (the effect framework's techniques and state objects taken
// out, everything else as it stands). Each entry point compiles, the driver takes it and a
// pair draws once; a shader written for Direct3D 9's profiles may instead be refused, with its
// file and line. Nothing crashes and nothing hangs.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "unit/gfx/GfxHarness.h"
#include "support/TemporaryFolder.h"

namespace moxtrell::gfx::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kFlags = CompileFlag::EnableStrictness | CompileFlag::PackMatrixRowMajor;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where the block that opens at text[open] ('{') closes, or npos.
std::size_t Closing(const std::string& text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '{') ++depth;
    if (text[i] == '}' && --depth == 0) return i;
  }
  return std::string::npos;
}

// What a user porting an effect file takes out: techniques with their passes, and the blend,
// depth and rasterizer state objects that only the effect framework reads. Blanked rather than
// cut, so every line keeps its number. Sampler states and cbuffer defaults stay.
std::string WithoutEffectBlocks(std::string text) {
  const std::regex opening(R"(\b(technique|technique10|technique11|BlendState|DepthStencilState|RasterizerState)\s+\w+\s*\{)");
  std::smatch match;
  std::size_t from = 0;
  while (std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(from), text.cend(), match, opening)) {
    const std::size_t start = from + static_cast<std::size_t>(match.position(0));
    std::size_t end = Closing(text, start + static_cast<std::size_t>(match.length(0)) - 1);
    if (end == std::string::npos) break;
    if (end + 1 < text.size() && text[end + 1] == ';') ++end;
    for (std::size_t i = start; i <= end; ++i) {
      if (text[i] != '\n') text[i] = ' ';
    }
    from = end + 1;
  }
  return text;
}

struct Entry {
  std::string function;
  std::string profile;
  // A pixel shader's vertex shader: the one its pass names, else the file's first.
  std::string partner;
};

// The entry points a file names in its techniques ("CompileShader(vs_4_0, VS())", or Direct3D 9's
// "compile vs_2_0 VS()"); a file without techniques is a vertex or pixel shader source whose
// entry points are named by their stage (VS, VSMain, RenderScenePS, PSSolid...), in the file or
// in what it includes.
std::vector<Entry> EntriesOf(const std::string& text, const std::string& with_includes) {
  std::vector<Entry> entries;
  std::set<std::string> seen;
  std::string last_vertex;
  auto add = [&](const std::string& function, const std::string& profile) {
    if (seen.insert(function + " " + profile).second) entries.push_back({function, profile, last_vertex});
  };
  const std::regex named(R"(\b(?:CompileShader\s*\(|compile\s)\s*((?:vs|ps)_\d_\w+)\s*,?\s*(\w+)\s*\()");
  for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
    // In a technique, the vertex shader of the pass before.
    if ((*it)[1].str()[0] == 'v') last_vertex = (*it)[2];
    add((*it)[2], (*it)[1]);
  }
  if (!entries.empty()) return entries;
  const std::regex defined(R"((?:^|\n)[ \t]*\w+[ \t]+(\w+)[ \t]*\()");
  const std::regex stage(R"((?:^|[a-z_])(VS|PS)(?:[A-Z_]|$)|^(VS|PS))");
  for (std::sregex_iterator it(with_includes.begin(), with_includes.end(), defined), end; it != end; ++it) {
    const std::string function = (*it)[1];
    std::smatch which;
    if (!std::regex_search(function, which, stage)) continue;
    const std::string kind = which[1].matched ? which[1].str() : which[2].str();
    add(function, kind == "VS" ? "vs_4_0" : "ps_4_0");
  }
  return entries;
}

// The text of a file with the files it includes (for finding entry points only).
std::string WithIncludes(const fs::path& path, int depth = 0) {
  std::string text = ReadText(path);
  if (depth > 4) return text;
  const std::regex include(R"(#include\s+"([^"]+)\")");
  std::string all = text;
  for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
    all += "\n" + WithIncludes(path.parent_path() / (*it)[1].str(), depth + 1);
  }
  return all;
}

// Shader Model 2 and 3 are Direct3D 9's: its compiler takes them for vs_4_0 only in a
// compatibility mode the engine does not have.
bool Direct3D9Profile(const std::string& profile) { return profile[3] == '2' || profile[3] == '3'; }

std::string Text(Blob* blob) {
  return blob != nullptr ? std::string(static_cast<const char*>(blob->GetBufferPointer())) : std::string();
}

// Whether every error line of messages names a file of the corpus and a line in it.
bool EveryErrorPlaced(const std::string& messages, const std::string& folder) {
  std::istringstream lines(messages);
  std::string line;
  const std::regex placed("^" + std::regex_replace(folder, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                          R"(/[^:]+:\d+: error: .+)");
  bool any = false;
  while (std::getline(lines, line)) {
    if (line.find("error") == std::string::npos) continue;
    if (line.find("errors generated") != std::string::npos) continue;
    any = true;
    if (!std::regex_match(line, placed)) return false;
  }
  return any;
}

class CorpusTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h.ok()) << h.surface().error(); }

  // Feeds every input of the vertex code from one float4 per vertex and draws a triangle with
  // the pair; false when the driver does not link the two.
  bool DrawsOnce(Blob* vs_code, VertexShader* vs, PixelShader* ps) {
    ShaderCode code;
    if (!ShaderCode::Parse(vs_code->GetBufferPointer(), vs_code->GetBufferSize(), &code)) return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs->name());
    glAttachShader(program, ps->name());
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glDeleteProgram(program);
    if (linked != GL_TRUE) return false;
    // Semantic names without their indices ("TEXCOORD0": "TEXCOORD", 0), which the elements point at.
    std::vector<std::string> names;
    std::vector<std::uint32_t> indices;
    for (const ShaderCode::Input& input : code.inputs) {
      const std::size_t digits = input.semantic.find_first_of("0123456789");
      names.push_back(input.semantic.substr(0, digits));
      indices.push_back(digits == std::string::npos ? 0 : static_cast<std::uint32_t>(std::stoul(input.semantic.substr(digits))));
    }
    std::vector<InputElementDesc> elements;
    for (std::size_t i = 0; i < names.size(); ++i) {
      elements.push_back({names[i].c_str(), indices[i], Format::R32G32B32A32_FLOAT, 0, 0, InputClassification::PerVertexData, 0});
    }
    Ref<InputLayout> layout;
    if (!elements.empty() &&
        Failed(h.device->CreateInputLayout(elements.data(), static_cast<std::uint32_t>(elements.size()),
                                           vs_code->GetBufferPointer(), vs_code->GetBufferSize(), layout.put()))) {
      return false;
    }
    Target target = h.MakeTarget(8, 8, Format::R8G8B8A8_UNORM);
    RenderTargetView* views[] = {target.view.get()};
    h.context->OMSetRenderTargets(1, views, nullptr);
    h.SetViewport(8, 8);
    const float corners[3][4] = {{-1, -1, 0.5f, 1}, {3, -1, 0.5f, 1}, {-1, 3, 0.5f, 1}};
    Ref<Buffer> buffer = h.MakeBuffer(BindFlag::VertexBuffer, corners, sizeof(corners));
    Buffer* buffers[] = {buffer.get()};
    const std::uint32_t stride = 16, offset = 0;
    h.context->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
    h.context->IASetInputLayout(layout.get());
    h.context->IASetPrimitiveTopology(PrimitiveTopology::TriangleList);
    h.context->VSSetShader(vs, nullptr, 0);
    h.context->PSSetShader(ps, nullptr, 0);
    h.context->Draw(3, 0);
    h.Read(target.texture.get());
    return glGetError() == GL_NO_ERROR;
  }

  Harness h{16, 16};
};

TEST_F(CorpusTest, TheSamplesVertexAndPixelShadersCompileAndDraw) {
  const fs::path corpus = MOXTRELL_SHADER_CORPUS;
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  test::TemporaryFolder folder("moxtrell-shader-corpus");
  std::vector<fs::path> sources;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), corpus);
    const fs::path copy = fs::path(folder.path()) / relative;
    fs::create_directories(copy.parent_path());
    std::ofstream(copy, std::ios::binary) << WithoutEffectBlocks(ReadText(entry.path()));
    const std::string extension = entry.path().extension().string();
    if (extension == ".hlsl" || extension == ".fx") sources.push_back(relative);
  }
  std::sort(sources.begin(), sources.end());
  ASSERT_FALSE(sources.empty());

  std::size_t compiled = 0;
  for (const fs::path& relative : sources) {
    const fs::path path = fs::path(folder.path()) / relative;
    const std::vector<Entry> entries = EntriesOf(ReadText(corpus / relative), WithIncludes(corpus / relative));
    EXPECT_FALSE(entries.empty()) << relative << " names no vertex or pixel entry point";
    std::map<std::string, Ref<Blob>> vs_code;
    std::map<std::string, Ref<VertexShader>> vertex;
    std::vector<std::pair<std::string, Ref<PixelShader>>> pixel;
    std::string first_vertex;
    for (const Entry& entry : entries) {
      SCOPED_TRACE(relative.string() + " " + entry.function + " " + entry.profile);
      const bool legacy = Direct3D9Profile(entry.profile);
      const std::string profile = legacy ? entry.profile.substr(0, 3) + "4_0" : entry.profile;
      Ref<Blob> code, messages;
      const HRESULT result =
          CompileFromFile(path.string(), entry.function.c_str(), profile.c_str(), kFlags, code.put(), messages.put());
      const std::string said = Text(messages.get());
      if (legacy && Failed(result)) {
        EXPECT_TRUE(EveryErrorPlaced(said, folder.path())) << said;
        continue;
      }
      ASSERT_TRUE(Succeeded(result)) << said;
      EXPECT_EQ(said, "");
      ASSERT_TRUE(code);
      if (profile[0] == 'v') {
        Ref<VertexShader> vs;
        EXPECT_TRUE(Succeeded(h.device->CreateVertexShader(code->GetBufferPointer(), code->GetBufferSize(), nullptr, vs.put())));
        if (vs) {
          if (first_vertex.empty()) first_vertex = entry.function;
          vertex[entry.function] = std::move(vs);
          vs_code[entry.function] = std::move(code);
        }
      } else {
        Ref<PixelShader> ps;
        EXPECT_TRUE(Succeeded(h.device->CreatePixelShader(code->GetBufferPointer(), code->GetBufferSize(), nullptr, ps.put())));
        if (ps) pixel.emplace_back(entry.partner, std::move(ps));
      }
      ++compiled;
    }
    for (const auto& [partner, ps] : pixel) {
      const std::string vs = vertex.count(partner) != 0 ? partner : first_vertex;
      if (vs.empty()) continue;
      EXPECT_TRUE(DrawsOnce(vs_code[vs].get(), vertex[vs].get(), ps.get())) << relative << " " << vs;
    }
  }
  EXPECT_GT(compiled, 0u);
}

}  // namespace
}  // namespace moxtrell::gfx::testing
