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

// The built-in text as a file of it holds it, with CR LF line ends.
std::string OnDisk(const char* source) {
  std::string text;
  for (const char* c = source; *c != '\0'; ++c) {
    if (*c == '\n') text += '\r';
    text += *c;
  }
  return text;
}

// The bytes the shader's load will read: the game's own file, or the built-in text as it is
// written. A guess that turns out wrong only costs time.
std::string TextToBeLoaded(const BuiltinShader& shader) {
  std::string text;
  if (ReadRegularFile(GameDirectory::Path(shader.path), &text)) {
    return text;
  }
  return OnDisk(shader.source);
}

// Writes every file the game lacks. One that cannot be written (a read-only game, a full disk)
// is compiled from the engine's own text instead, and the log says so once, with the first
// reason: the game starts all the same.
void WriteMissingFiles() {
  IOManager* io = IOManager::Instance();
  std::string why;
  bool folder = io->DirectoryExists("shaders") || io->MakeDirectory("shaders", &why);
  std::vector<std::string> unwritten;
  for (std::size_t i = 0; i < D3D11BuiltinShaders::kCount; ++i) {
    const BuiltinShader& shader = D3D11BuiltinShaders::All()[i];
    if (io->Exists(shader.path)) {
      continue;
    }
    std::string failed;
    if (folder && io->Save(shader.path, shader.source, &failed)) {
      continue;
    }
    if (why.empty()) why = failed;
    D3D11Shader::UseWhenMissing(shader.path, OnDisk(shader.source));
    unwritten.push_back(shader.path);
  }
  if (unwritten.empty()) {
    return;
  }
  std::string names;
  for (const std::string& path : unwritten) names += (names.empty() ? "'" : ", '") + path + "'";
  Log(LogSeverity::Warning, "Could not write the built-in shaders " + names + " into the game directory: " + why +
                                ". The engine's own are used; a file the game ships under one of those names "
                                "still replaces it");
}

}  // namespace

void D3D11BuiltinShaders::WriteMissing() { WriteMissingFiles(); }

void D3D11BuiltinShaders::WriteAndLoad() {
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
  WriteMissingFiles();
  for (std::size_t i = 0; i < kCount; ++i) {
    ContentManager::Instance()->Process(ContentCommand::Load, ContentTypes::Shader, All()[i].path);
  }
}

}  // namespace moxtrell
