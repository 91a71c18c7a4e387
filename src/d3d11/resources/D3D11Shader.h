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

  // Any compiler message, a warning included, is logged as an error and ends the load before
  // programs are made: a reload that does not compile keeps the previous programs.
  void Load(const std::string& path) override;
  // Binds both programs unless this is the shader bound last.
  void Set();

  // Compiles the texts that shader files are about to hold, all at once on every core, so
  // that their loads that follow, in their usual order, find the code ready.
  static void CompileAhead(const std::vector<std::string>& sources);

  // The vertex code the current programs were made from (null while there are none).
  gfx::Blob* vs_buffer() const { return vs_buffer_; }
  gfx::VertexShader* vs() const { return vs_; }
  gfx::PixelShader* ps() const { return ps_; }
  // True once both programs have been made by some load.
  const bool& valid() const { return valid_; }

  // How the programs place a flat quad, when the file is one of the engine's sprite shaders
  // exactly as it ships (a game's copy changed in any way is None): placed by World then
  // Projection, or by World, View then Projection, each sampling every texture at the
  // interpolated coordinates under the animation's scale and offset, with no bias or level.
  enum class SpritePlacement { None, Screen, World };
  const SpritePlacement& sprite_placement() const { return sprite_placement_; }
  // The texts of those two shaders.
  static void SetSpriteSources(const char* screen, const char* world);

 private:
  // Compiles one function into code; false (after logging the messages) when the compiler
  // said anything.
  bool Compile(const std::string& path, const char* function, const char* profile, gfx::Blob** code);

  gfx::Blob* vs_buffer_ = nullptr;
  gfx::Blob* ps_buffer_ = nullptr;
  gfx::VertexShader* vs_ = nullptr;
  gfx::PixelShader* ps_ = nullptr;
  bool valid_ = false;
  SpritePlacement sprite_placement_ = SpritePlacement::None;
};

}  // namespace moxtrell
