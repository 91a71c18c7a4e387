// The engine's eight built-in HLSL files, written into the game's "shaders/" folder when it
// lacks them (a game replaces one by shipping its own file) and loaded as shader content.
#pragma once

#include <cstddef>
#include <string>

namespace moxtrell {

struct BuiltinShader {
  // Relative to the game directory, as the shader content is named.
  const char* path;
  const char* source;
};

class D3D11BuiltinShaders {
 public:
  static constexpr std::size_t kCount = 8;

  // In the order the render device writes and loads them.
  static const BuiltinShader* All();
  // The built-in source of a path, null for any other path.
  static const char* Source(const std::string& path);
  // Makes "shaders" when missing, then for each file in order: writes it when the game
  // directory lacks it (never overwriting one that exists) and loads it as a shader.
  static void WriteAndLoad();
  // Only the writing half of WriteAndLoad.
  static void WriteMissing();
};

}  // namespace moxtrell
