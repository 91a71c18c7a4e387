// The device's shared OpenGL objects, its framebuffer and program caches, and the
// conventions set once on the context.
#include "gfx/DeviceCore.h"

#include <epoxy/gl.h>
#if defined(__GLIBC__)
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gfx/DepthStencilView.h"
#include "gfx/DeviceContext.h"
#include "gfx/PixelShader.h"
#include "gfx/Program.h"
#include "gfx/RenderTargetView.h"
#include "gfx/SamplerState.h"
#include "gfx/Surface.h"
#include "gfx/VertexShader.h"

namespace moxtrell::gfx {
namespace {

// Eight segments of 512 KiB: a frame of 10,000 merged draws fills about half of it, so the
// segment a frame enters was last used two frames ago and its fence is long signalled.
constexpr std::size_t kRingBytes = 4u << 20;

// Notifications are dropped. Other messages go to standard error, labelled "error" only for
// GL_DEBUG_TYPE_ERROR.
void GLAPIENTRY DebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei, const GLchar* message,
                             const void*) {
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
  std::fprintf(stderr, "gfx: OpenGL %s: %s\n", type == GL_DEBUG_TYPE_ERROR ? "error" : "message", message);
}

}  // namespace

// A process-wide atomic counter, incremented before it is returned, so the first serial is 1. 0 is
// never handed out here, and GetFramebuffer uses 0 for an empty slot.
std::uint64_t DeviceCore::NextSerial() {
  static std::atomic<std::uint64_t> serial{0};
  return ++serial;
}

// On a failed Initialise, Release drops the single starting reference, which deletes the core.
DeviceCore* DeviceCore::Create(Surface* surface, std::uint32_t flags) {
  if (surface == nullptr || !surface->MakeCurrent()) return nullptr;
  auto* core = new DeviceCore();
  if (!core->Initialise(surface, flags)) {
    core->Release();
    return nullptr;
  }
  return core;
}

bool DeviceCore::Initialise(Surface* surface, std::uint32_t flags) {
  // epoxy reports versions as major*10+minor, so 4.5 is 45; anything below 4.5, or a GL ES
  // context, is refused.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 45) return false;
  surface_ = surface;
  // A surface links to one core. A previous core loses its surface, so its destructor leaves the
  // new link alone.
  if (surface->core_ != nullptr) surface->core_->surface_ = nullptr;
  surface->core_ = this;
  alive_ = true;
  const char* debug = std::getenv("MOXTRELL_GFX_DEBUG");
  // Debugging is on with flag bit 0x2 or an environment value starting with '1', such as "1" or
  // "10".
  debug_ = (flags & 0x2u) != 0 || (debug != nullptr && debug[0] == '1');
  if (debug_ && epoxy_has_gl_extension("GL_KHR_debug")) {
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output runs the callback inside the failing call, on the calling thread.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(DebugMessage, nullptr);
  }

  // Direct3D's clip space: depth 0..1, and clip y = +1 on row 0 of the target.
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  glEnable(GL_FRAMEBUFFER_SRGB);
  // Rows are packed without padding, matching RowPitch, which adds none.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glBlendColor(1.0f, 1.0f, 1.0f, 1.0f);

  GLint alignment = 256;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
  // Clamped to at least 16 bytes; a driver reporting 4 gives 16.
  uniform_alignment_ = static_cast<std::uint32_t>(alignment < 16 ? 16 : alignment);
  GLint block = 16384;
  glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &block);
  max_uniform_block_ = static_cast<std::uint32_t>(block < 16384 ? 16384 : block);
  draw_parameters_ = epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_shader_draw_parameters");
  if (!ring_.Create(kRingBytes, uniform_alignment_)) return false;
  // Merged draws find their records in the ring as texels; a driver whose buffer textures
  // cannot span it draws every draw on its own.
  GLint texels = 0;
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
  // 4 MiB / 16 bytes per RGBA32F texel needs 262,144 texels. A smaller limit turns off draw
  // parameters, and with them joined draws and the flag given to Program::Link.
  if (static_cast<std::size_t>(texels) < kRingBytes / 16) draw_parameters_ = false;
  glCreateTextures(GL_TEXTURE_BUFFER, 1, &records_texture_);
  glTextureBuffer(records_texture_, GL_RGBA32F, ring_.buffer());
  // A joined run reads each vertex's place in the run from an attribute and a binding past
  // those of the shaders' own inputs.
  GLint attributes = 0, bindings = 0;
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
  glGetIntegerv(GL_MAX_VERTEX_ATTRIB_BINDINGS, &bindings);
  // Joining needs draw parameters plus one attribute location and one binding beyond
  // JoinedGeometry's place slots.
  joins_draws_ = draw_parameters_ && attributes > static_cast<GLint>(JoinedGeometry::kPlaceLocation) &&
                 bindings > static_cast<GLint>(JoinedGeometry::kPlaceBinding);

  // An empty slot samples (0, 0, 0, 0), whatever kind of texture the shader expects there.
  const std::uint8_t zero[4] = {0, 0, 0, 0};
  glCreateTextures(GL_TEXTURE_2D, 1, &zero_2d_);
  glTextureStorage2D(zero_2d_, 1, GL_RGBA8, 1, 1);
  glTextureSubImage2D(zero_2d_, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, zero);
  glCreateTextures(GL_TEXTURE_2D_ARRAY, 1, &zero_array_);
  glTextureStorage3D(zero_array_, 1, GL_RGBA8, 1, 1, 1);
  glTextureSubImage3D(zero_array_, 0, 0, 0, 0, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, zero);
  glCreateTextures(GL_TEXTURE_CUBE_MAP, 1, &zero_cube_);
  glTextureStorage2D(zero_cube_, 1, GL_RGBA8, 1, 1);
  // Each of the six cube faces is written as layer zoffset = face of the cube texture.
  for (int face = 0; face < 6; ++face) {
    glTextureSubImage3D(zero_cube_, 0, 0, 0, face, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, zero);
  }
  // An empty constant-buffer slot reads zeros.
  const std::vector<std::uint8_t> zeros(kZeroUniformBytes, 0);
  glCreateBuffers(1, &zero_uniforms_);
  // Flags 0 make the zero block immutable; it is never updated after this upload.
  glNamedBufferStorage(zero_uniforms_, kZeroUniformBytes, zeros.data(), 0);
  glCreateSamplers(1, &default_sampler_);
  SamplerState::Apply(default_sampler_, SamplerDesc{});
  glCreateVertexArrays(1, &empty_vao_);

  GLint sizes[4] = {};
  const GLenum channels[4] = {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                              GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
  for (int i = 0; i < 4; ++i) {
    glGetNamedFramebufferAttachmentParameteriv(0, GL_BACK_LEFT, channels[i], &sizes[i]);
  }
  // A back buffer of 8,8,8,0 bits (no alpha) gives false. DrawsIntoWindow then refuses every view,
  // and the picture stays in the texture.
  window_drawable_ = sizes[0] == 8 && sizes[1] == 8 && sizes[2] == 8 && sizes[3] == 8;
  // The window entry keeps name 0, the default framebuffer, with one colour target enabled as its
  // draw buffer.
  window_framebuffer_.serial = NextSerial();
  window_framebuffer_.colour_count = 1;
  window_framebuffer_.attached_mask = 1;
  window_framebuffer_.draw_mask = 1;
  window_framebuffer_.complete = true;
  // An error left behind by any setup call fails initialisation.
  return glGetError() == GL_NO_ERROR;
}

// While the context lives, DeleteObjects frees GL objects and empties both caches. After a context
// loss, only the CPU-side records remain to be freed.
DeviceCore::~DeviceCore() {
  if (alive_) DeleteObjects();
  for (auto& entry : programs_) entry.second->Destroy(false);
  for (Framebuffer* framebuffer : framebuffers_) delete framebuffer;
  if (surface_ != nullptr && surface_->core_ == this) surface_->core_ = nullptr;
}

void DeviceCore::Release() {
  // The count starts at 1 for the creator; the final Release deletes the core.
  if (--references_ == 0) delete this;
}

void DeviceCore::DeleteObjects() {
  glDeleteTextures(1, &records_texture_);
  ring_.Destroy(true);
  repeated_.Destroy(true);
  joined_.Destroy(true);
  const GLuint textures[3] = {zero_2d_, zero_array_, zero_cube_};
  glDeleteTextures(3, textures);
  glDeleteBuffers(1, &zero_uniforms_);
  glDeleteSamplers(1, &default_sampler_);
  glDeleteVertexArrays(1, &empty_vao_);
  for (auto& entry : programs_) entry.second->Destroy(true);
  programs_.clear();
  for (Framebuffer* framebuffer : framebuffers_) {
    glDeleteFramebuffers(1, &framebuffer->name);
    delete framebuffer;
  }
  framebuffers_.clear();
}

// The context's objects are already gone with it. The names are dropped without GL calls, and
// alive_ false keeps the destructor and ForgetView from touching GL.
void DeviceCore::ContextLost() {
  if (!alive_) return;
  alive_ = false;
  surface_ = nullptr;
  records_texture_ = 0;
  ring_.Destroy(false);
  repeated_.Destroy(false);
  joined_.Destroy(false);
  for (auto& entry : programs_) entry.second->Destroy(false);
  programs_.clear();
  for (Framebuffer* framebuffer : framebuffers_) delete framebuffer;
  framebuffers_.clear();
}

void DeviceCore::FlushDraws() {
  if (immediate_ != nullptr) immediate_->FlushPending();
}

void DeviceCore::ReportErrors(const char* where) const {
  if (!alive_) return;
  // Drains every queued error, printing each as four hex digits.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    std::fprintf(stderr, "gfx: OpenGL error 0x%04X in %s\n", error, where);
  }
}

// Looked up by the serials of up to 8 colour views plus the depth view, with 0 for a missing one,
// by a linear search. Colour {A, null, B} gives key {sA, 0, sB, 0, ...}, attached_mask 0b101,
// colour_count 3 and draw buffers {ATT0, NONE, ATT2, NONE, ...}.
DeviceCore::Framebuffer* DeviceCore::GetFramebuffer(RenderTargetView* const* colour, std::uint32_t count,
                                                    DepthStencilView* depth) {
  std::uint64_t key[8] = {};
  for (std::uint32_t i = 0; i < count && i < 8; ++i) key[i] = colour[i] != nullptr ? colour[i]->serial() : 0;
  const std::uint64_t depth_key = depth != nullptr ? depth->serial() : 0;
  for (Framebuffer* framebuffer : framebuffers_) {
    bool same = framebuffer->depth == depth_key;
    for (int i = 0; same && i < 8; ++i) same = framebuffer->colour[i] == key[i];
    if (same) return framebuffer;
  }
  auto* framebuffer = new Framebuffer();
  for (int i = 0; i < 8; ++i) framebuffer->colour[i] = key[i];
  framebuffer->depth = depth_key;
  framebuffer->serial = NextSerial();
  glCreateFramebuffers(1, &framebuffer->name);
  for (std::uint32_t i = 0; i < count && i < 8; ++i) {
    if (colour[i] == nullptr) continue;
    colour[i]->Attach(framebuffer->name, GL_COLOR_ATTACHMENT0 + i);
    framebuffer->attached_mask |= 1u << i;
    framebuffer->colour_count = i + 1;
  }
  if (depth != nullptr) depth->Attach(framebuffer->name, depth->attachment());
  GLenum buffers[8];
  for (std::uint32_t i = 0; i < 8; ++i) {
    buffers[i] = (framebuffer->attached_mask & (1u << i)) != 0 ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
  }
  glNamedFramebufferDrawBuffers(framebuffer->name, 8, buffers);
  framebuffer->draw_mask = framebuffer->attached_mask;
  // Completeness is only recorded here; callers decide what an incomplete framebuffer means.
  framebuffer->complete =
      glCheckNamedFramebufferStatus(framebuffer->name, GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  framebuffers_.push_back(framebuffer);
  return framebuffer;
}

// Drops every cached framebuffer that uses the serial as colour or depth. The index advances only
// past kept entries, since erase shifts the rest down.
void DeviceCore::ForgetView(std::uint64_t serial) {
  for (std::size_t i = 0; i < framebuffers_.size();) {
    Framebuffer* framebuffer = framebuffers_[i];
    bool uses = framebuffer->depth == serial;
    for (int c = 0; !uses && c < 8; ++c) uses = framebuffer->colour[c] == serial;
    if (!uses) {
      ++i;
      continue;
    }
    if (alive_) glDeleteFramebuffers(1, &framebuffer->name);
    delete framebuffer;
    framebuffers_.erase(framebuffers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Failed links are not cached, so a failing pair is linked again on every call.
Program* DeviceCore::GetProgram(VertexShader* vs, PixelShader* ps) {
  const auto key = std::make_pair(vs->serial(), ps->serial());
  auto found = programs_.find(key);
  if (found != programs_.end()) return found->second;
  Program* program = Program::Link(*vs, *ps, uniform_alignment_, draw_parameters_);
  if (program != nullptr) programs_[key] = program;
  return program;
}

void DeviceCore::ForgetShader(std::uint64_t serial) {
  for (auto it = programs_.begin(); it != programs_.end();) {
    if (it->first.first == serial || it->first.second == serial) {
      // Destroy is told whether the context still exists, so GL names are freed only while it
      // does.
      it->second->Destroy(alive_);
      it = programs_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace moxtrell::gfx
