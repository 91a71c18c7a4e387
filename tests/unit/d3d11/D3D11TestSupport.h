// What the renderer's resource tests share: one engine set up on a hidden window with its
// render device in a fresh game directory, files in that directory, captured log output, and
// targets whose pixels can be read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentManager.h"
#include "d3d11/D3D11RenderDevice.h"
#include "gfx/Types.h"
#include "js/JSStateWrapper.h"
#include "js/JSWrapper.h"
#include "support/CapturedLog.h"
#include "support/LoadedContent.h"

namespace moxtrell::gfx {
class RenderTargetView;
class Texture2D;
}  // namespace moxtrell::gfx

namespace moxtrell::test {

// The game directory of this test run; the environment makes it before the device starts,
// with a game-supplied "shaders/ui.fx" whose text is kGameInterfaceShader.
const std::string& GameDirectory();
extern const char* const kGameInterfaceShader;

void WriteGameFile(const std::string& path, const std::string& text);
std::string ReadGameFile(const std::string& path);

// An uncompressed TGA image of width x height texels, top row first, every texel the same
// colour (8-bit r, g, b).
std::string TgaImage(const int& width, const int& height, const std::uint8_t (&rgb)[3]);

// Writes the file with this text and loads it as content of the type (reloads it when it is
// loaded already); gives the item and what was logged.
template <typename T>
T* LoadContentFile(const ContentTypes& type, const std::string& path, const std::string& text, std::string* log) {
  WriteGameFile(path, text);
  return LoadOrReload<T>(type, path, log);
}

// A render target of one or more RGBA float textures that draws can be read back from.
class PixelTarget {
 public:
  PixelTarget(const int& width, const int& height, const int& count = 1);
  ~PixelTarget();
  PixelTarget(const PixelTarget&) = delete;
  PixelTarget& operator=(const PixelTarget&) = delete;

  // Clears to (0, 0, 0, 0), binds the textures as targets and sets the viewport over them.
  void Bind();
  // Texel (x, y) of target index, row 0 at the top.
  std::vector<float> Pixel(const int& x, const int& y, const int& index = 0);

 private:
  int width_;
  int height_;
  std::vector<gfx::Texture2D*> textures_;
  std::vector<gfx::RenderTargetView*> views_;
};

// The texels of one subresource of a texture, tightly packed.
std::vector<std::uint8_t> ReadTexels(gfx::Texture2D* texture, const std::uint32_t& subresource);

// The engine object of a script's "var <name> = new <constructor>();", kept by that global.
template <typename T>
T* NewScriptObject(const std::string& name, const std::string& constructor) {
  JSStateWrapper* state = JSStateWrapper::Instance();
  v8::HandleScope scope(state->isolate());
  state->CompileRuntime("var " + name + " = new " + constructor + "();", name + ".js");
  v8::Local<v8::Value> value;
  if (!state->Global()->Get(state->context(), state->NewString(name)).ToLocal(&value)) return nullptr;
  return JSWrapper::GetPointer<T>(value);
}

// The device's frame record without a camera or target, for what a test binds outside a frame.
inline D3D11Frame DeviceFrame() { return D3D11RenderDevice::Instance()->MakeFrame(nullptr, nullptr); }

// Forgets every binding the record holds, so that a test starts from a clean record.
inline void ForgetBindings() { D3D11RenderDevice::Instance()->bound().Clear(); }

}  // namespace moxtrell::test
