// What every object of one device shares: the OpenGL context's life, and the objects and
// caches that belong to the context rather than to one resource.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "gfx/merge/JoinedGeometry.h"
#include "gfx/merge/RepeatedGeometry.h"
#include "gfx/merge/UniformRing.h"

namespace moxtrell::gfx {

class Surface;
class Program;
class VertexShader;
class PixelShader;
class RenderTargetView;
class DepthStencilView;
class DeviceContext;
class Texture2D;

// Held by the device and by every object made from it, so that an object released after
// the device still knows whether its context exists. Not part of the engine-facing API.
class DeviceCore {
 public:
  static constexpr std::uint32_t kTextureSlots = 16;
  static constexpr std::uint32_t kConstantBufferSlots = 14;
  // Uniform-block bindings: vertex-stage register bN is binding N, pixel-stage 16 + N.
  static constexpr std::uint32_t kPixelBlockBase = 16;

  struct Framebuffer {
    std::uint64_t colour[8] = {};
    std::uint64_t depth = 0;
    std::uint32_t name = 0;
    std::uint64_t serial = 0;
    std::uint32_t colour_count = 0;
    std::uint32_t attached_mask = 0;
    // Colour attachments currently enabled as draw buffers.
    std::uint32_t draw_mask = 0;
    bool complete = false;
  };

  // Makes the surface's context current and sets the conventions every draw relies on;
  // null when the context is not OpenGL 4.5 core.
  static DeviceCore* Create(Surface* surface, std::uint32_t flags);

  void AddRef() { ++references_; }
  void Release();

  bool alive() const { return alive_; }
  bool debug() const { return debug_; }
  Surface* surface() const { return surface_; }
  static std::uint64_t NextSerial();

  // Reports OpenGL errors on standard error when the device was created for debugging.
  void Check(const char* where) const {
    if (debug_) ReportErrors(where);
  }

  void ContextLost();

  // The immediate context, told to issue the draws it holds back before anything else
  // touches OpenGL resources (uploads, read-backs).
  void set_immediate(DeviceContext* context) { immediate_ = context; }
  void FlushDraws();

  UniformRing& ring() { return ring_; }
  // The ring as a buffer texture of four floats a texel, which merged draws read their
  // records from.
  std::uint32_t records_texture() const { return records_texture_; }
  RepeatedGeometry& repeated() { return repeated_; }
  JoinedGeometry& joined() { return joined_; }
  // Merged runs may join draws of different buffers (JoinedGeometry).
  bool joins_draws() const { return joins_draws_; }
  std::uint32_t uniform_alignment() const { return uniform_alignment_; }
  std::uint32_t max_uniform_block() const { return max_uniform_block_; }
  std::uint32_t zero_texture_2d() const { return zero_2d_; }
  std::uint32_t zero_texture_array() const { return zero_array_; }
  std::uint32_t zero_texture_cube() const { return zero_cube_; }
  std::uint32_t zero_uniform_buffer() const { return zero_uniforms_; }
  static constexpr std::uint32_t kZeroUniformBytes = 65536;
  std::uint32_t default_sampler() const { return default_sampler_; }
  std::uint32_t empty_vertex_array() const { return empty_vao_; }

  // The framebuffer with exactly these attachments, made on first use.
  Framebuffer* GetFramebuffer(RenderTargetView* const* colour, std::uint32_t count, DepthStencilView* depth);
  // The window's own framebuffer, as one with a single colour target.
  Framebuffer* window_framebuffer() { return &window_framebuffer_; }
  // The window's framebuffer keeps 8 bits of each channel, alpha too, like the swap chain's
  // buffer, so that drawing into either gives the same picture.
  bool window_drawable() const { return window_drawable_; }
  // The swap chain's buffer, while there is one.
  Texture2D* window_texture() const { return window_texture_; }
  void set_window_texture(Texture2D* texture) { window_texture_ = texture; }
  void ForgetView(std::uint64_t serial);

  // The linked program of a shader pair, made on first use; null when linking failed.
  Program* GetProgram(VertexShader* vs, PixelShader* ps);
  void ForgetShader(std::uint64_t serial);

 private:
  DeviceCore() = default;
  ~DeviceCore();
  bool Initialise(Surface* surface, std::uint32_t flags);
  void ReportErrors(const char* where) const;
  void DeleteObjects();

  std::uint32_t references_ = 1;
  Surface* surface_ = nullptr;
  bool alive_ = false;
  bool debug_ = false;
  UniformRing ring_;
  std::uint32_t records_texture_ = 0;
  RepeatedGeometry repeated_;
  JoinedGeometry joined_;
  bool joins_draws_ = false;
  std::uint32_t uniform_alignment_ = 256;
  std::uint32_t max_uniform_block_ = 16384;
  // Shaders can read their draw's base instance, which merged draws need.
  bool draw_parameters_ = false;
  DeviceContext* immediate_ = nullptr;
  std::uint32_t zero_2d_ = 0;
  std::uint32_t zero_array_ = 0;
  std::uint32_t zero_cube_ = 0;
  std::uint32_t zero_uniforms_ = 0;
  std::uint32_t default_sampler_ = 0;
  std::uint32_t empty_vao_ = 0;
  std::vector<Framebuffer*> framebuffers_;
  Framebuffer window_framebuffer_;
  bool window_drawable_ = false;
  Texture2D* window_texture_ = nullptr;
  std::map<std::pair<std::uint64_t, std::uint64_t>, Program*> programs_;
};

}  // namespace moxtrell::gfx
