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
  // Makes "shaders" when missing, writes each file in order when the game directory lacks it
  // (never overwriting one that exists), then loads each as a shader. A file that cannot be
  // written is compiled from the engine's own text, with one warning that names the files and
  // the reason.
  static void WriteAndLoad();
  // Only the writing half of WriteAndLoad.
  static void WriteMissing();
};

}  // namespace moxtrell
