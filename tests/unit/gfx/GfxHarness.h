// A hidden SDL window with an OpenGL 4.5 core context standing in for the engine's window,
// plus helpers for drawing through the graphics layer and reading pixels back. Shared by
// the layer's tests and benchmarks.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Blob.h"
#include "gfx/Buffer.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/InputLayout.h"
#include "gfx/PixelShader.h"
#include "gfx/RenderTargetView.h"
#include "gfx/shaders/ShaderCompiler.h"
#include "gfx/Surface.h"
#include "gfx/SwapChain.h"
#include "gfx/Texture2D.h"
#include "gfx/VertexShader.h"

namespace moxtrell::gfx::testing {

// Owns one reference to a layer object.
template <typename T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* object) : object_(object) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = other.object_;
      other.object_ = nullptr;
    }
    return *this;
  }
  ~Ref() { reset(); }
  void reset() {
    if (object_ != nullptr) object_->Release();
    object_ = nullptr;
  }
  T** put() {
    reset();
    return &object_;
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// The window side: what the engine's SDL window does for the layer.
class TestSurface : public Surface {
 public:
  TestSurface(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    window_ = SDL_CreateWindow("gfx", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) return;
    context_ = SDL_GL_CreateContext(window_);
  }
  ~TestSurface() override {
    ContextDestroyed();
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool ok() const { return context_ != nullptr; }
  std::string error() const { return SDL_GetError(); }

  bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
  void SwapBuffers() override {
    if (capture_) {
      // What the window is about to show, read before the buffers swap.
      int width = 0, height = 0;
      DrawableSize(width, height);
      window_pixels_.resize(static_cast<std::size_t>(width) * height * 4);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, window_pixels_.data());
      captured_width_ = width;
      captured_height_ = height;
      capture_ = false;
    }
    SDL_GL_SwapWindow(window_);
  }
  bool SetSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }
  void DrawableSize(int& width, int& height) const override { SDL_GL_GetDrawableSize(window_, &width, &height); }
  bool SetFullscreen(bool fullscreen) override {
    return SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  }

  // The next SwapBuffers keeps what the window's framebuffer held.
  void CaptureNextSwap() { capture_ = true; }
  // Pixel (x, y) of the captured window with y counted from the top of the window.
  const std::uint8_t* WindowPixel(int x, int y) const {
    return &window_pixels_[(static_cast<std::size_t>(captured_height_ - 1 - y) * captured_width_ + x) * 4];
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool capture_ = false;
  std::vector<std::uint8_t> window_pixels_;
  int captured_width_ = 0;
  int captured_height_ = 0;
};

// The engine's 76-byte vertex record.
struct Vertex {
  float position[4];
  float colour[4];
  float uv[2];
  float normal[3];
  float tangent[3];
  float bitangent[3];
};
static_assert(sizeof(Vertex) == 76, "the vertex record is 76 bytes");

// Each vertex in its colour, the vertices already in clip space.
inline constexpr const char* kColourShader = R"(
struct VSIn { float4 Position : POSITION; float4 Colour : COLOUR; float2 Tex : TEXCOORD0; };
struct PSIn { float4 Position : SV_POSITION; float4 Colour : COLOUR; float2 Tex : TEXCOORD0; };
PSIn VS(VSIn i) { PSIn o; o.Position = i.Position; o.Colour = i.Colour; o.Tex = i.Tex; return o; }
float4 PS(PSIn i) : SV_Target { return i.Colour; }
)";

inline Vertex MakeVertex(float x, float y, float z, float u = 0.0f, float v = 0.0f,
                         const float (&colour)[4] = {1.0f, 1.0f, 1.0f, 1.0f}) {
  Vertex vertex{};
  vertex.position[0] = x;
  vertex.position[1] = y;
  vertex.position[2] = z;
  vertex.position[3] = 1.0f;
  std::memcpy(vertex.colour, colour, sizeof(vertex.colour));
  vertex.uv[0] = u;
  vertex.uv[1] = v;
  vertex.normal[2] = 1.0f;
  return vertex;
}

inline const InputElementDesc* VertexElements() {
  static const InputElementDesc elements[] = {
      {"POSITION", 0, Format::R32G32B32A32_FLOAT, 0, 0, InputClassification::PerVertexData, 0},
      {"COLOUR", 0, Format::R32G32B32A32_FLOAT, 0, 16, InputClassification::PerVertexData, 0},
      {"TEXCOORD", 0, Format::R32G32_FLOAT, 0, 32, InputClassification::PerVertexData, 0},
      {"NORMAL", 0, Format::R32G32B32_FLOAT, 0, 40, InputClassification::PerVertexData, 0},
      {"TANGENT", 0, Format::R32G32B32_FLOAT, 0, 52, InputClassification::PerVertexData, 0},
      {"BITANGENT", 0, Format::R32G32B32_FLOAT, 0, 64, InputClassification::PerVertexData, 0},
  };
  return elements;
}
constexpr std::uint32_t kVertexElementCount = 6;

struct Program {
  Ref<VertexShader> vs;
  Ref<PixelShader> ps;
  Ref<Blob> vs_code;
  std::string messages;
};

struct Target {
  Ref<Texture2D> texture;
  Ref<RenderTargetView> view;
};

// A device on a hidden window, with the helpers the tests draw with.
class Harness {
  // First in, last out: every layer object below goes while the context still exists.
  TestSurface surface_;

 public:
  explicit Harness(int width = 64, int height = 64) : surface_(width, height) {
    if (!surface_.ok()) return;
    SwapChainDesc desc;
    desc.BufferDesc.Width = static_cast<std::uint32_t>(width);
    desc.BufferDesc.Height = static_cast<std::uint32_t>(height);
    desc.BufferDesc.Format = Format::R8G8B8A8_UNORM;
    desc.OutputWindow = &surface_;
    desc.Flags = SwapChainFlag::AllowModeSwitch;
    created_ = CreateDeviceAndSwapChain(&desc, 0, swap_chain.put(), device.put(), context.put());
  }

  bool ok() const { return surface_.ok() && Succeeded(created_); }
  TestSurface& surface() { return surface_; }

  // Both stages of an HLSL source ("VS" and "PS", row-major); messages keep what the
  // compiler said. Empty shaders when either stage failed.
  Program Compile(const std::string& source) {
    Program program;
    Ref<Blob> messages;
    Ref<Blob> ps_code;
    if (Succeeded(CompileFromMemory(source, "test.fx", "VS", "vs_4_0", CompileFlag::EnableStrictness |
                                        CompileFlag::PackMatrixRowMajor,
                                    program.vs_code.put(), messages.put()))) {
      device->CreateVertexShader(program.vs_code->GetBufferPointer(), program.vs_code->GetBufferSize(), nullptr,
                                 program.vs.put());
    }
    if (messages) program.messages += static_cast<const char*>(messages->GetBufferPointer());
    if (Succeeded(CompileFromMemory(source, "test.fx", "PS", "ps_4_0",
                                    CompileFlag::EnableStrictness | CompileFlag::PackMatrixRowMajor, ps_code.put(),
                                    messages.put()))) {
      device->CreatePixelShader(ps_code->GetBufferPointer(), ps_code->GetBufferSize(), nullptr, program.ps.put());
    }
    if (messages) program.messages += static_cast<const char*>(messages->GetBufferPointer());
    return program;
  }

  // Binds the program with an input layout made from its vertex code.
  void Use(const Program& program) {
    layout_.reset();
    device->CreateInputLayout(VertexElements(), kVertexElementCount, program.vs_code->GetBufferPointer(),
                              program.vs_code->GetBufferSize(), layout_.put());
    context->IASetInputLayout(layout_.get());
    context->VSSetShader(program.vs.get());
    context->PSSetShader(program.ps.get());
  }

  Target MakeTarget(std::uint32_t width, std::uint32_t height, Format format = Format::R8G8B8A8_UNORM) {
    Target target;
    Texture2DDesc desc;
    desc.Width = width;
    desc.Height = height;
    desc.Format = format;
    desc.BindFlags = BindFlag::RenderTarget | BindFlag::ShaderResource;
    device->CreateTexture2D(&desc, nullptr, target.texture.put());
    device->CreateRenderTargetView(target.texture.get(), nullptr, target.view.put());
    return target;
  }

  Ref<Buffer> MakeBuffer(std::uint32_t bind, const void* data, std::uint32_t bytes,
                         std::uint32_t access = CpuAccess::Write) {
    BufferDesc desc;
    desc.ByteWidth = bytes;
    desc.Usage = Usage::Dynamic;
    desc.BindFlags = bind;
    desc.CPUAccessFlags = access;
    SubresourceData initial{data, 0, 0};
    Ref<Buffer> buffer;
    device->CreateBuffer(&desc, data != nullptr ? &initial : nullptr, buffer.put());
    return buffer;
  }

  // Writes a constant buffer the way the engine does: Map with WRITE_DISCARD, copy, Unmap.
  void Write(Buffer* buffer, const void* data, std::size_t bytes) {
    MappedSubresource mapped;
    if (Succeeded(context->Map(buffer, 0, MapType::WriteDiscard, 0, &mapped))) {
      std::memcpy(mapped.pData, data, bytes);
      context->Unmap(buffer, 0);
    }
  }

  // Draws the vertices as a triangle list (indices 0..n-1 unless given).
  void DrawTriangles(const std::vector<Vertex>& vertices, std::vector<std::uint32_t> indices = {}) {
    if (indices.empty()) {
      for (std::uint32_t i = 0; i < vertices.size(); ++i) indices.push_back(i);
    }
    Ref<Buffer> vb = MakeBuffer(BindFlag::VertexBuffer, vertices.data(),
                                static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex)));
    Ref<Buffer> ib = MakeBuffer(BindFlag::IndexBuffer, indices.data(),
                                static_cast<std::uint32_t>(indices.size() * sizeof(std::uint32_t)));
    Buffer* vbs[] = {vb.get()};
    const std::uint32_t stride = sizeof(Vertex), offset = 0;
    context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
    context->IASetIndexBuffer(ib.get(), Format::R32_UINT, 0);
    context->IASetPrimitiveTopology(PrimitiveTopology::TriangleList);
    context->DrawIndexed(static_cast<std::uint32_t>(indices.size()), 0, 0);
  }

  // A rectangle in clip space, (x0, y0) to (x1, y1), texture coordinates (0, 0) to (1, 1)
  // from its top-left corner, wound clockwise on screen.
  void DrawRect(float x0, float y0, float x1, float y1, float z = 0.0f,
                const float (&colour)[4] = {1.0f, 1.0f, 1.0f, 1.0f}) {
    DrawTriangles({MakeVertex(x0, y1, z, 0, 0, colour), MakeVertex(x1, y1, z, 1, 0, colour),
                   MakeVertex(x1, y0, z, 1, 1, colour), MakeVertex(x0, y0, z, 0, 1, colour)},
                  {0, 1, 2, 0, 2, 3});
  }

  void SetViewport(float width, float height) {
    Viewport viewport{0.0f, 0.0f, width, height, 0.0f, 1.0f};
    context->RSSetViewports(1, &viewport);
  }

  // Level 0 of a texture, read back through a staging copy; rows from row 0.
  std::vector<std::uint8_t> Read(Texture2D* texture) {
    Texture2DDesc desc;
    texture->GetDesc(&desc);
    desc.Usage = Usage::Staging;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = CpuAccess::Read;
    desc.MiscFlags = 0;
    Ref<Texture2D> staging;
    device->CreateTexture2D(&desc, nullptr, staging.put());
    context->CopyResource(staging.get(), texture);
    MappedSubresource mapped;
    std::vector<std::uint8_t> texels;
    if (Succeeded(context->Map(staging.get(), 0, MapType::Read, 0, &mapped))) {
      const auto* bytes = static_cast<const std::uint8_t*>(mapped.pData);
      texels.assign(bytes, bytes + mapped.DepthPitch);
      context->Unmap(staging.get(), 0);
    }
    return texels;
  }

  // What a buffer holds, read back through a staging copy.
  std::vector<std::uint8_t> Read(Buffer* buffer) {
    BufferDesc desc;
    buffer->GetDesc(&desc);
    desc.Usage = Usage::Staging;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = CpuAccess::Read;
    Ref<Buffer> staging;
    device->CreateBuffer(&desc, nullptr, staging.put());
    context->CopyResource(staging.get(), buffer);
    MappedSubresource mapped;
    std::vector<std::uint8_t> bytes;
    if (Succeeded(context->Map(staging.get(), 0, MapType::Read, 0, &mapped))) {
      const auto* data = static_cast<const std::uint8_t*>(mapped.pData);
      bytes.assign(data, data + desc.ByteWidth);
      context->Unmap(staging.get(), 0);
    }
    return bytes;
  }

  Ref<Device> device;
  Ref<DeviceContext> context;
  Ref<SwapChain> swap_chain;

 private:
  HRESULT created_ = E_FAIL;
  Ref<InputLayout> layout_;
};

// A device on a window that the test closes when it chooses, as the engine's shutdown closes
// its window before the last objects go.
struct WindowedDevice {
  WindowedDevice(int width, int height) : surface(std::make_unique<TestSurface>(width, height)) {
    if (!surface->ok()) return;
    SwapChainDesc desc;
    desc.OutputWindow = surface.get();
    created = CreateDeviceAndSwapChain(&desc, 0, chain.put(), device.put(), context.put());
  }
  bool ok() const { return surface != nullptr && surface->ok() && Succeeded(created); }

  std::unique_ptr<TestSurface> surface;
  HRESULT created = E_FAIL;
  Ref<SwapChain> chain;
  Ref<Device> device;
  Ref<DeviceContext> context;
};

}  // namespace moxtrell::gfx::testing
