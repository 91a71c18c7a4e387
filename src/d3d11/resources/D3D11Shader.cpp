// HLSL shader files compiled through the graphics layer.
#include "d3d11/resources/D3D11Shader.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "content/ContentRef.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "files/RegularFile.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "files/RegularFile.h"
#include "gfx/Blob.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/PixelShader.h"
#include "gfx/shaders/ShaderCompiler.h"
#include "gfx/Unknown.h"
#include "gfx/VertexShader.h"

namespace moxtrell {

namespace {

// Strictness with row-major matrices: the engine uploads its row-major matrices unchanged.
constexpr std::uint32_t kCompileFlags = gfx::CompileFlag::EnableStrictness | gfx::CompileFlag::PackMatrixRowMajor;

std::map<std::string, std::string>& TextsWhenMissing() {
  static std::map<std::string, std::string> texts;
  return texts;
}

std::string MessageText(gfx::Blob* messages) {
  const char* text = static_cast<const char*>(messages->GetBufferPointer());
  return std::string(text, strnlen(text, messages->GetBufferSize()));
}

const char* const* g_builtin_sources = nullptr;

}  // namespace

void D3D11Shader::SetBuiltinSources(const char* const* sources) { g_builtin_sources = sources; }

D3D11Shader::D3D11Shader() : Content(ContentTypes::Shader) { ContentLife::Born(this); }

D3D11Shader::~D3D11Shader() {
  ContentLife::Died(this);
  gfx::ReleaseReference(vs_buffer_);
  gfx::ReleaseReference(ps_buffer_);
  if (valid_) {
    ReleaseHeld(vs_, "D3D11Shader::~D3D11Shader::vs_", __LINE__);
    ReleaseHeld(ps_, "D3D11Shader::~D3D11Shader::ps_", __LINE__);
  }
}

LoadResult D3D11Shader::Compile(const std::string& path, const char* function, const char* profile,
                                gfx::Blob** code) {
  gfx::Blob* messages = nullptr;
  const std::string full_path = GameDirectory::Path(path);
  const auto built_in = TextsWhenMissing().find(path);
  set_held_in_memory(built_in != TextsWhenMissing().end() && FileKindAt(full_path) == FileKind::Missing);
  // Includes are the game's files too: none may lead outside the game directory.
  const gfx::HRESULT result =
      held_in_memory()
          ? gfx::CompileFromMemory(built_in->second, path, function, profile, kCompileFlags, code, &messages)
          : gfx::CompileFromFile(full_path, function, profile, kCompileFlags, code, &messages, GameDirectory::Get());
  if (messages != nullptr) {
    Log(LogSeverity::Error, MessageText(messages));
    messages->Release();
    gfx::ReleaseReference(*code);
    return LoadResult::Refused();
  }
  if (gfx::Failed(result)) {
    // Deleted or unreadable while the game runs: the programs it has keep drawing.
    return FailedLoadCall(result, std::string("D3DX10CompileFromFileA::") + function, "D3D11Shader::Load::" + path,
                          path, __LINE__);
  }
  return LoadResult::Loaded();
}

void D3D11Shader::CompileAhead(const std::vector<std::string>& sources) {
  gfx::CompileAhead(sources, {{"VS", "vs_4_0"}, {"PS", "ps_4_0"}}, kCompileFlags);
}

void D3D11Shader::UseWhenMissing(const std::string& path, const std::string& text) {
  TextsWhenMissing()[path] = text;
}

LoadResult D3D11Shader::Load(const std::string& path) {
  // Compiled aside, and the new programs made before the old ones go: a reload that the
  // compiler or the driver refuses keeps drawing with what it had, and keeps the code that was
  // made from (the input layout is made from the vertex code).
  gfx::Blob* vs_code = nullptr;
  gfx::Blob* ps_code = nullptr;
  LoadResult compiled = Compile(path, "VS", "vs_4_0", &vs_code);
  if (compiled.outcome == LoadOutcome::Loaded) {
    compiled = Compile(path, "PS", "ps_4_0", &ps_code);
  }
  if (compiled.outcome != LoadOutcome::Loaded) {
    gfx::ReleaseReference(vs_code);
    gfx::ReleaseReference(ps_code);
    return compiled;
  }
  gfx::Device* device = GraphicsDevice();
  gfx::VertexShader* vs = nullptr;
  gfx::PixelShader* ps = nullptr;
  const gfx::HRESULT made_vs =
      device->CreateVertexShader(vs_code->GetBufferPointer(), vs_code->GetBufferSize(), nullptr, &vs);
  const gfx::HRESULT made_ps = gfx::Failed(made_vs) ? made_vs
                                                     : device->CreatePixelShader(ps_code->GetBufferPointer(),
                                                                                 ps_code->GetBufferSize(), nullptr, &ps);
  if (gfx::Failed(made_vs) || gfx::Failed(made_ps)) {
    gfx::ReleaseReference(vs);
    gfx::ReleaseReference(ps);
    gfx::ReleaseReference(vs_code);
    gfx::ReleaseReference(ps_code);
    // Code the compiler made that the driver refuses is a compile error of the file, as any other.
    if (made_vs == gfx::E_INVALIDARG || made_ps == gfx::E_INVALIDARG) {
      Log(LogSeverity::Error, gfx::DriverRefusal(GameDirectory::Path(path), made_vs == gfx::E_INVALIDARG ? "VS" : "PS",
                                                 gfx::Shader::last_refusal()));
      return LoadResult::Refused();
    }
    return gfx::Failed(made_vs)
               ? FailedLoadCall(made_vs, "CreateVertexShader", "D3D11Shader::Load::" + path, path, __LINE__)
               : FailedLoadCall(made_ps, "CreatePixelShader", "D3D11Shader::Load::" + path, path, __LINE__);
  }
  gfx::ReleaseReference(vs_buffer_);
  gfx::ReleaseReference(ps_buffer_);
  vs_buffer_ = vs_code;
  ps_buffer_ = ps_code;
  if (valid_) {
    // The pipeline may still hold the old programs; the record, seeing new ones, binds them next.
    gfx::ReleaseReference(vs_);
    gfx::ReleaseReference(ps_);
  }
  vs_ = vs;
  ps_ = ps;
  valid_ = true;
  // The compiler read the file just now; a file changed since is loaded again anyway.
  std::string text;
  builtin_source_ = nullptr;
  bool read = held_in_memory();
  if (read) {
    text = TextsWhenMissing()[path];
  } else {
    read = ReadRegularFile(GameDirectory::Path(path), &text);
  }
  if (g_builtin_sources != nullptr && read) {
    // The files are written with CR LF line ends, the sources held with LF.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    for (const char* const* source = g_builtin_sources; *source != nullptr && builtin_source_ == nullptr; ++source) {
      if (text == *source) builtin_source_ = *source;
    }
  }
  return LoadResult::Loaded();
}

void D3D11Shader::Set() {
  if (!valid_) {
    Log(LogSeverity::Warning, "Attempted to set an invalid shader");
    return;
  }
  GraphicsBound().BindShader(*this);
}

}  // namespace moxtrell
