// A shader content item: one HLSL file with the vertex function "VS" and the pixel function
// "PS", compiled when loaded and again in place when the file changes.
#pragma once

#include <string>
#include <vector>

#include "content/Content.h"
#include "d3d11/resources/D3D11BoundState.h"

namespace moxtrell::gfx {
class Blob;
class PixelShader;
class VertexShader;
}  // namespace moxtrell::gfx

namespace moxtrell {

class D3D11Shader : public Content, public D3D11Bindable {
 public:
  D3D11Shader();
  ~D3D11Shader() override;

  // Any compiler message, a warning included, is logged as an error and refuses the load before
  // programs are made: a reload that does not compile keeps the previous programs. A file that
  // cannot be read, or programs the driver does not make, fail the load (fatal when first).
  LoadResult Load(const std::string& path) override;
  // Binds both programs unless this is the shader bound last.
  void Set();

  // Compiles the texts that shader files are about to hold, all at once on every core, so
  // that their loads that follow, in their usual order, find the code ready.
  static void CompileAhead(const std::vector<std::string>& sources);
  // The text that the shader of path is compiled from whenever the game directory has no
  // readable file of that name: the render device hands over the built-in shaders it could
  // not write there, so a read-only game still draws. A file the game ships still wins.
  static void UseWhenMissing(const std::string& path, const std::string& text);

  // The vertex code the current programs were made from (null while there are none).
  gfx::Blob* vs_buffer() const { return vs_buffer_; }
  gfx::VertexShader* vs() const { return vs_; }
  gfx::PixelShader* ps() const { return ps_; }
  // True once both programs have been made by some load.
  const bool& valid() const { return valid_; }

  // The engine's own text that the file holds exactly as it ships (line ends aside), so that
  // what its programs do is known; null for any other file, a game's changed copy included.
  const char* builtin_source() const { return builtin_source_; }
  // The engine's own texts, null-terminated list, that loads compare their files with.
  static void SetBuiltinSources(const char* const* sources);

 private:
  // Compiles one function into code; refused (after logging the messages) when the compiler
  // said anything.
  LoadResult Compile(const std::string& path, const char* function, const char* profile, gfx::Blob** code);

  gfx::Blob* vs_buffer_ = nullptr;
  gfx::Blob* ps_buffer_ = nullptr;
  gfx::VertexShader* vs_ = nullptr;
  gfx::PixelShader* ps_ = nullptr;
  bool valid_ = false;
  const char* builtin_source_ = nullptr;
};

}  // namespace moxtrell
