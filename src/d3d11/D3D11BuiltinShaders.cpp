// The built-in shaders by path, and writing the missing ones into the game directory.
#include "d3d11/D3D11BuiltinShaders.h"

#include <string>
#include <vector>

// Written at build time from the files of d3d11/shaders/.
#include "BuiltinShaderTexts.h"
#include "content/ContentManager.h"
#include "content/IOManager.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "d3d11/resources/D3D11Shader.h"
#include "files/RegularFile.h"

namespace moxtrell {

namespace {

// In the order the render device writes and loads them.
constexpr BuiltinShader kShaders[D3D11BuiltinShaders::kCount] = {
    {"shaders/base.fx", builtin_shader_text::base},
    {"shaders/post_processing.fx", builtin_shader_text::post_processing},
    {"shaders/ui.fx", builtin_shader_text::ui},
    {"shaders/text.fx", builtin_shader_text::text},
    {"shaders/cube_map.fx", builtin_shader_text::cube_map},
    {"shaders/brush.fx", builtin_shader_text::brush},
    {"shaders/base_diffuse.fx", builtin_shader_text::base_diffuse},
    {"shaders/post_processing_diffuse.fx", builtin_shader_text::post_processing_diffuse},
};

}  // namespace

const BuiltinShader* D3D11BuiltinShaders::All() { return kShaders; }

const char* D3D11BuiltinShaders::Source(const std::string& path) {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (path == All()[i].path) {
      return All()[i].source;
    }
  }
  return nullptr;
}

namespace {

void WriteIfMissing(IOManager* io, const BuiltinShader& shader) {
  if (io->Exists(shader.path)) {
    return;
  }
  if (!io->Write(shader.path, shader.source)) {
    Log(LogSeverity::Error, std::string("Could not write the built-in shader '") + shader.path + "'");
  }
}

// The bytes the shader's load will read: the game's own file, or the built-in text as the I/O
// manager writes it (with CR LF line ends). A guess that turns out wrong only costs time.
std::string TextToBeLoaded(const BuiltinShader& shader) {
  std::string text;
  if (ReadRegularFile(GameDirectory::Path(shader.path), &text)) {
    return text;
  }
  for (const char* c = shader.source; *c != '\0'; ++c) {
    if (*c == '\n') text += '\r';
    text += *c;
  }
  return text;
}

void MakeShaderDirectory(IOManager* io) {
  if (!io->DirectoryExists("shaders")) {
    io->CreateDirectory("shaders");
  }
}

}  // namespace

void D3D11BuiltinShaders::WriteMissing() {
  IOManager* io = IOManager::Instance();
  MakeShaderDirectory(io);
  for (std::size_t i = 0; i < kCount; ++i) {
    WriteIfMissing(io, All()[i]);
  }
}

void D3D11BuiltinShaders::WriteAndLoad() {
  IOManager* io = IOManager::Instance();
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kCount; ++i) {
    texts.push_back(TextToBeLoaded(All()[i]));
  }
  D3D11Shader::CompileAhead(texts);
  // Loads tell the engine's own files from a game's.
  static const char* sources[kCount + 1] = {};
  for (std::size_t i = 0; i < kCount; ++i) {
    sources[i] = All()[i].source;
  }
  D3D11Shader::SetBuiltinSources(sources);
  MakeShaderDirectory(io);
  for (std::size_t i = 0; i < kCount; ++i) {
    WriteIfMissing(io, All()[i]);
    ContentManager::Instance()->Process(ContentCommand::Load, ContentTypes::Shader, All()[i].path);
  }
}

}  // namespace moxtrell
