// The immediate context's draws and clears: OpenGL brought up to date per draw (the merging of draws is in DeviceContextMerge.cpp).
#include "gfx/DeviceContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/Buffer.h"
#include "gfx/DepthStencilState.h"
#include "gfx/DepthStencilView.h"
#include "gfx/DeviceContextGl.h"
#include "gfx/GlEnums.h"
#include "gfx/Program.h"
#include "gfx/RasterizerState.h"
#include "gfx/RenderTargetView.h"
#include "gfx/SamplerState.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/Texture2D.h"

namespace moxtrell::gfx {
namespace {

// Used when no rasterizer or depth-stencil state is bound. The depth defaults are translated once,
// here, rather than at each draw.
const RasterizerDesc kDefaultRaster{};
const DepthStencilState::Gl kDefaultDepth = DepthStencilState::Translate(DepthStencilDesc{});

// ApplyBlend uses this single target for every render target when no blend state is bound.
BlendState::Target DefaultBlendTarget() {
  BlendState::Target targets[kMaxRenderTargets];
  BlendState::Translate(BlendDesc{}, targets);
  return targets[0];
}

// MOXTRELL_FULL_MIP_CHAIN set (to anything but 0) samples every draw through its texture's
// whole chain, for comparing pictures with the base-level choice and without it.
bool FullChainAsked() {
  // An empty value or "0" leaves the base-level choice on. For example, "1" or "no" turns it off.
  // BaseLevelUnits reads this once into a static, so later changes to the environment are not
  // seen.
  const char* value = std::getenv("MOXTRELL_FULL_MIP_CHAIN");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// Within this much of the magnification limit, a level chosen above 0 by rounding weighs less
// than a ten-thousandth against the base level, which changes no 8-bit colour by a whole step.
constexpr float kMagnifiedSlack = 1.0f + 1e-4f;

// Updates the mirror and reports whether it changed. The Apply functions call OpenGL only on true.
// Where the call is written as cond && Set(...), the mirror is left as it is while cond is false.
template <typename T>
bool Set(T& applied, const T& wanted) {
  if (applied == wanted) return false;
  applied = wanted;
  return true;
}

}  // namespace

// --- Clears ------------------------------------------------------------------------------

void DeviceContext::SetScissorTest(bool enabled) {
  // kRaster is always marked, so the next draw's ApplyRaster brings back the scissor setting of
  // the bound rasterizer state after a clear turns the test off.
  if (gl_.scissor_test != enabled) {
    Enable(GL_SCISSOR_TEST, enabled);
    gl_.scissor_test = enabled;
  }
  dirty_ |= kRaster;
}

// The run is issued first so that its draws land before the clear. A window buffer is either
// cleared right on the window's framebuffer (name 0) or has its picture taken into the texture
// first.
void DeviceContext::ClearRenderTargetView(RenderTargetView* view, const float colour[4]) {
  if (view == nullptr || colour == nullptr || !gl()) return;
  FlushPending();
  Texture2D* texture = view->texture();
  const bool window = texture->window_buffer() && DrawsIntoWindow(view);
  if (texture->window_buffer()) {
    if (window) {
      UseWindowDrawBuffer(true);
    } else {
      TakeFromWindow(texture);
    }
  }
  const GLuint framebuffer = window ? 0 : view->ClearFramebuffer(GL_COLOR_ATTACHMENT0);
  SetSrgbWrites(!window);
  SetScissorTest(false);
  // Clears are masked by the colour write mask, so attachment 0 is opened to all four channels.
  // kBlend lets the next draw put back the blend state's mask.
  if (gl_.blend[0].mask != 15) {
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.blend[0].mask = 15;
    dirty_ |= kBlend;
  }
  BindForClear(framebuffer);
  glClearBufferfv(GL_COLOR, 0, colour);
  // Back to the sRGB setting the current draws expect. After a window clear, the window now holds
  // the picture.
  SetSrgbWrites(!drawing_window_);
  if (window) texture->set_picture(Texture2D::Picture::InWindow);
  core()->Check("ClearRenderTargetView");
}

void DeviceContext::ClearDepthStencilView(DepthStencilView* view, std::uint32_t flags, float depth,
                                          std::uint8_t stencil) {
  if (view == nullptr || !gl()) return;
  // The stencil flag counts only if the view has stencil. A clear with nothing to do returns
  // before FlushPending, so it does not cut a run short.
  const bool clear_depth = (flags & ClearFlag::Depth) != 0;
  const bool clear_stencil = (flags & ClearFlag::Stencil) != 0 && view->has_stencil();
  if (!clear_depth && !clear_stencil) return;
  FlushPending();
  const GLuint framebuffer = view->ClearFramebuffer(view->attachment());
  SetScissorTest(false);
  // Depth and stencil write masks also limit clears, so they are opened fully here. kDepth makes
  // ApplyDepth restore them.
  if (clear_depth && !gl_.depth_write) {
    glDepthMask(GL_TRUE);
    gl_.depth_write = true;
    dirty_ |= kDepth;
  }
  if (clear_stencil && gl_.stencil_write != 0xFF) {
    glStencilMask(0xFF);
    gl_.stencil_write = 0xFF;
    dirty_ |= kDepth;
  }
  // For example, a depth of 1.5 clears to 1.0, and -0.2 to 0.0.
  depth = std::clamp(depth, 0.0f, 1.0f);
  BindForClear(framebuffer);
  if (clear_depth && clear_stencil) {
    glClearBufferfi(GL_DEPTH_STENCIL, 0, depth, stencil);
  } else if (clear_depth) {
    glClearBufferfv(GL_DEPTH, 0, &depth);
  } else {
    const GLint value = stencil;
    glClearBufferiv(GL_STENCIL, 0, &value);
  }
  core()->Check("ClearDepthStencilView");
}

void DeviceContext::BindForClear(std::uint32_t framebuffer) {
  // llvmpipe clears a framebuffer that is not bound for drawing on the calling thread, row
  // by row and at once (about 0.4 ms for 800 x 600); the bound one is cleared by its
  // rasteriser threads, tile by tile, with the draws that follow.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // The mirror is set to unknown rather than to this framebuffer. The kFramebuffer bit then makes
  // ApplyFramebuffer rebind the draw framebuffer even if its serial matches the old one.
  gl_.framebuffer = ~0ull;
  dirty_ |= kFramebuffer;
}

// --- Drawing -----------------------------------------------------------------------------

void DeviceContext::Draw(std::uint32_t vertex_count, std::uint32_t start_vertex) {
  // One instance, base instance 0 and base vertex 0 come from Draw_'s member defaults.
  Submit(Draw_{Draw_::Kind::Arrays, vertex_count, start_vertex});
}

void DeviceContext::DrawIndexed(std::uint32_t index_count, std::uint32_t start_index, std::int32_t base_vertex) {
  Submit(Draw_{Draw_::Kind::Indexed, index_count, start_index, base_vertex});
}

void DeviceContext::DrawIndexedInstanced(std::uint32_t index_count, std::uint32_t instance_count,
                                         std::uint32_t start_index, std::int32_t base_vertex,
                                         std::uint32_t start_instance) {
  // The brace order follows Draw_'s members: count, first, base_vertex, instances, base_instance.
  Submit(Draw_{Draw_::Kind::Indexed, index_count, start_index, base_vertex, instance_count, start_instance});
}

// Each block with bytes is bound to the record at record plus the offsets of every entry sharing
// its slot. For example, record 4096 with one entry of offset 256 gives 4352. Bindings already in
// the mirror are skipped.
void DeviceContext::BindRecordRanges(std::size_t record) {
  const GLuint ring = core()->ring().buffer();
  for (const Program::Block& block : program_->blocks()) {
    if (block.bytes == 0) continue;
    std::size_t offset = record;
    for (const Program::Entry& entry : program_->entries()) {
      if (entry.slot == block.slot) offset += entry.offset;
    }
    Applied::UniformRange& applied = gl_.uniforms[block.binding];
    if (applied.buffer == ring && applied.offset == offset && applied.size == block.bytes) continue;
    glBindBufferRange(GL_UNIFORM_BUFFER, block.binding, ring, static_cast<GLintptr>(offset), block.bytes);
    applied = {ring, offset, block.bytes};
  }
}

// Compared by serial, since OpenGL may reuse a deleted program's name.
void DeviceContext::UseProgram(std::uint64_t serial, std::uint32_t name) {
  if (gl_.program == serial) return;
  glUseProgram(name);
  gl_.program = serial;
}

void DeviceContext::IssueDraw(const Draw_& draw, std::uint32_t mode, std::uint32_t instances) {
  if (draw.kind == Draw_::Kind::Indexed) {
    const bool small = index_format_ == Format::R16_UINT;
    // The byte offset into the index buffer is index_offset_ plus first times the index size. For
    // example, R16_UINT with offset 64 and first 10 gives 64 + 20 = 84.
    const std::uintptr_t offset = index_offset_ + static_cast<std::uintptr_t>(draw.first) * (small ? 2 : 4);
    glDrawElementsInstancedBaseVertexBaseInstance(mode, static_cast<GLsizei>(draw.count),
                                                  small ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                                  reinterpret_cast<const void*>(offset),
                                                  static_cast<GLsizei>(instances), draw.base_vertex,
                                                  draw.base_instance);
  } else {
    glDrawArraysInstancedBaseInstance(mode, static_cast<GLint>(draw.first), static_cast<GLsizei>(draw.count),
                                      static_cast<GLsizei>(instances), draw.base_instance);
  }
  core()->Check("Draw");
}

bool DeviceContext::Prepare() {
  // A false return skips the draw: no live OpenGL, a missing shader, no program, or no complete
  // framebuffer. Dirty bits are kept until a later call gets through.
  if (!gl() || vs_ == nullptr || ps_ == nullptr) return false;
  if ((dirty_ & kProgram) != 0) {
    // The program comes first. ApplyFramebuffer reads its row dependence and output mask, and the
    // samplers depend on its sampler map, hence the extra bits.
    program_ = core()->GetProgram(vs_, ps_);
    dirty_ |= kDrawBuffers | kSamplers;
    dirty_ &= ~kProgram;
  }
  if (program_ == nullptr) return false;
  if ((dirty_ & (kFramebuffer | kDrawBuffers)) != 0) ApplyFramebuffer();
  if (framebuffer_ == nullptr || !framebuffer_->complete) return false;
  // Comes after ApplyFramebuffer, which decides whether this draw goes into the window.
  FetchWindowPicture();
  // ApplyFramebuffer may add kViewport and kScissor, so these tests follow it.
  if ((dirty_ & kVertexInput) != 0) ApplyVertexInput();
  if ((dirty_ & kRaster) != 0) ApplyRaster();
  if ((dirty_ & kDepth) != 0) ApplyDepth();
  if ((dirty_ & kBlend) != 0) ApplyBlend();
  if ((dirty_ & kViewport) != 0) ApplyViewports();
  if ((dirty_ & kScissor) != 0) ApplyScissors();
  // Which units sample their base level alone depends on the textures bound as well.
  const bool textures_changed = dirty_textures_ != 0;
  if (textures_changed) ApplyTextures();
  if ((dirty_ & kSamplers) != 0 || textures_changed) ApplySamplers();
  dirty_ = 0;
  return true;
}

void DeviceContext::ApplyFramebuffer() {
  // The program takes part in the choice: one that depends on which way rows run draws
  // the swap chain's buffer in the texture.
  drawn_window_ = nullptr;
  // drawn_window_ ends as the last target whose texture is the swap chain's buffer.
  for (std::uint32_t i = 0; i < target_count_; ++i) {
    if (targets_[i] != nullptr && targets_[i]->texture()->window_buffer()) drawn_window_ = targets_[i]->texture();
  }
  // The window is drawn into directly only with that buffer as the one target, no depth view, a
  // view that DrawsIntoWindow accepts, and a program that does not depend on row direction.
  drawing_window_ = drawn_window_ != nullptr && target_count_ == 1 && depth_view_ == nullptr &&
                    DrawsIntoWindow(targets_[0]) && !program_->reads_rows();
  if (drawing_window_) {
    framebuffer_ = core()->window_framebuffer();
  } else if ((dirty_ & kFramebuffer) != 0 || framebuffer_ == core()->window_framebuffer()) {
    framebuffer_ = target_count_ > 0 || depth_view_ != nullptr
                       ? core()->GetFramebuffer(targets_, target_count_, depth_view_)
                       : nullptr;
  }
  if (framebuffer_ == nullptr) return;
  if (gl_.framebuffer != framebuffer_->serial) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_->name);
    gl_.framebuffer = framebuffer_->serial;
  }
  // The window's rows run bottom up: its clip space is turned over, and so are the
  // viewports and scissors given from the top.
  window_height_ = drawing_window_ ? drawn_window_->desc().Height : 0;
  // When the origin or the window height changes, the applied viewports and scissors are spoiled
  // and marked dirty, so that they are set again with y recomputed. glClipControl is called only
  // when the origin flips.
  if (gl_.window_origin != drawing_window_ || gl_.window_height != window_height_) {
    if (gl_.window_origin != drawing_window_) {
      glClipControl(drawing_window_ ? GL_LOWER_LEFT : GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    }
    gl_.window_origin = drawing_window_;
    gl_.window_height = window_height_;
    for (Viewport& applied : gl_.viewports) applied.Width = -1.0f;
    for (Rect& applied : gl_.scissors) applied.left = -1, applied.right = -2;
    dirty_ |= kViewport | kScissor;
  }
  SetSrgbWrites(!drawing_window_);
  if (drawing_window_) {
    UseWindowDrawBuffer(program_->output_mask() & 1u);
    return;
  }
  // A target the pixel shader does not write keeps what it holds: it is no draw buffer.
  const std::uint32_t mask = framebuffer_->attached_mask & program_->output_mask();
  if (framebuffer_->draw_mask != mask) {
    GLenum buffers[kMaxRenderTargets];
    for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
      buffers[i] = (mask & (1u << i)) != 0 ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
    }
    glNamedFramebufferDrawBuffers(framebuffer_->name, kMaxRenderTargets, buffers);
    framebuffer_->draw_mask = mask;
  }
}

void DeviceContext::ApplyVertexInput() {
  // No layout means serial 0 and the core's empty vertex array, with no buffers to bind.
  const std::uint64_t layout = layout_ != nullptr ? layout_->serial() : 0;
  const GLuint vao = layout_ != nullptr ? layout_->vertex_array() : core()->empty_vertex_array();
  if (gl_.layout != layout) {
    glBindVertexArray(vao);
    gl_.layout = layout;
  }
  if (layout_ == nullptr) return;
  // Buffer bindings belong to the vertex array, so each layout keeps its own record in bound[].
  // Switching layouts back and forth rebinds nothing that layout already holds.
  for (std::uint32_t slot = 0; slot < InputLayout::kVertexSlots; ++slot) {
    const VertexSlot& wanted = vertex_[slot];
    InputLayout::Binding& bound = layout_->bound[slot];
    const std::uint64_t serial = wanted.buffer != nullptr ? wanted.buffer->serial() : 0;
    if (bound.buffer == serial && bound.offset == wanted.offset && bound.stride == wanted.stride) continue;
    glVertexArrayVertexBuffer(vao, slot, wanted.buffer != nullptr ? wanted.buffer->name() : 0, wanted.offset,
                              static_cast<GLsizei>(wanted.stride));
    bound = {serial, wanted.offset, wanted.stride};
  }
  const std::uint64_t index = index_buffer_ != nullptr ? index_buffer_->serial() : 0;
  if (layout_->bound_index_buffer != index) {
    glVertexArrayElementBuffer(vao, index_buffer_ != nullptr ? index_buffer_->name() : 0);
    layout_->bound_index_buffer = index;
  }
}

void DeviceContext::ApplyRaster() {
  const RasterizerDesc& desc = raster_ != nullptr ? raster_->desc() : kDefaultRaster;
  const bool cull = desc.CullMode != CullMode::None;
  if (Set(gl_.cull, cull)) Enable(GL_CULL_FACE, cull);
  const GLenum face = desc.CullMode == CullMode::Front ? GL_FRONT : GL_BACK;
  // The face is set only while culling is on, and its mirror is left unchanged otherwise. So it is
  // checked again when culling turns on.
  if (cull && Set(gl_.cull_face, face)) glCullFace(face);
  const GLenum front = desc.FrontCounterClockwise ? kCounterClockwise : kClockwise;
  if (Set(gl_.front_face, front)) glFrontFace(front);
  const GLenum fill = desc.FillMode == FillMode::Wireframe ? GL_LINE : GL_FILL;
  if (Set(gl_.polygon_mode, fill)) glPolygonMode(GL_FRONT_AND_BACK, fill);
  // Without depth clipping, depth is clamped to the viewport's range instead.
  if (Set(gl_.depth_clamp, !desc.DepthClipEnable)) Enable(GL_DEPTH_CLAMP, !desc.DepthClipEnable);
  if (Set(gl_.scissor_test, desc.ScissorEnable)) Enable(GL_SCISSOR_TEST, desc.ScissorEnable);
  // The polygon offset is on when either bias is non-zero. Its values are compared and set only
  // while it is on. DepthBias becomes the units and SlopeScaledDepthBias the factor.
  const bool offset = desc.DepthBias != 0 || desc.SlopeScaledDepthBias != 0.0f;
  if (Set(gl_.polygon_offset, offset)) {
    Enable(GL_POLYGON_OFFSET_FILL, offset);
    Enable(GL_POLYGON_OFFSET_LINE, offset);
  }
  const float units = static_cast<float>(desc.DepthBias);
  if (offset) {
    // Both recorded values are brought up to date, whichever of them changed.
    const bool factor = Set(gl_.offset_factor, desc.SlopeScaledDepthBias);
    const bool constant = Set(gl_.offset_units, units);
    if (factor || constant) glPolygonOffset(desc.SlopeScaledDepthBias, units);
  }
}

void DeviceContext::ApplyDepth() {
  const DepthStencilState::Gl& d = depth_ != nullptr ? depth_->gl_state() : kDefaultDepth;
  if (Set(gl_.depth_test, d.depth_test)) Enable(GL_DEPTH_TEST, d.depth_test);
  if (Set(gl_.depth_write, d.depth_write)) glDepthMask(d.depth_write ? GL_TRUE : GL_FALSE);
  if (Set(gl_.depth_func, d.depth_func)) glDepthFunc(d.depth_func);
  if (Set(gl_.stencil_test, d.stencil_test)) Enable(GL_STENCIL_TEST, d.stencil_test);
  // With the stencil test off, the stencil functions, operations and masks in OpenGL and in the
  // mirror are left as they were.
  if (!d.stencil_test) return;
  const bool reference = Set(gl_.stencil_reference, stencil_reference_);
  const bool read = Set(gl_.stencil_read, d.read_mask);
  const std::uint32_t front[4] = {d.front.fail, d.front.depth_fail, d.front.pass, d.front.func};
  const std::uint32_t back[4] = {d.back.fail, d.back.depth_fail, d.back.pass, d.back.func};
  const bool front_changed = std::memcmp(front, gl_.front_stencil, sizeof(front)) != 0;
  const bool back_changed = std::memcmp(back, gl_.back_stencil, sizeof(back)) != 0;
  // Each face's function is called again when its own operations, the reference or the read mask
  // changed, because they go to OpenGL in one call.
  if (front_changed || reference || read) glStencilFuncSeparate(GL_FRONT, d.front.func, static_cast<GLint>(stencil_reference_), d.read_mask);
  if (back_changed || reference || read) glStencilFuncSeparate(GL_BACK, d.back.func, static_cast<GLint>(stencil_reference_), d.read_mask);
  if (front_changed) glStencilOpSeparate(GL_FRONT, d.front.fail, d.front.depth_fail, d.front.pass);
  if (back_changed) glStencilOpSeparate(GL_BACK, d.back.fail, d.back.depth_fail, d.back.pass);
  std::memcpy(gl_.front_stencil, front, sizeof(front));
  std::memcpy(gl_.back_stencil, back, sizeof(back));
  if (Set(gl_.stencil_write, d.write_mask)) glStencilMask(d.write_mask);
}

void DeviceContext::ApplyBlend() {
  static const BlendState::Target kDefault = DefaultBlendTarget();
  bool all_same = true;
  // all_same stays true when no state is bound. Otherwise it is true only if all kMaxRenderTargets
  // targets equal target 0.
  for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
    const BlendState::Target& wanted = blend_ != nullptr ? blend_->target(i) : kDefault;
    if (blend_ != nullptr && wanted != blend_->target(0)) all_same = false;
  }
  for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
    const BlendState::Target& wanted = blend_ != nullptr ? blend_->target(i) : kDefault;
    BlendState::Target& applied = gl_.blend[i];
    if (applied == wanted) continue;
    // One call for every target when they all agree, the usual case.
    if (all_same) {
      Enable(GL_BLEND, wanted.enable);
      glBlendFuncSeparate(wanted.src, wanted.dst, wanted.src_alpha, wanted.dst_alpha);
      glBlendEquationSeparate(wanted.op, wanted.op_alpha);
      // Mask bits 1, 2, 4 and 8 are red, green, blue and alpha. For example, 5 writes red and blue
      // only.
      glColorMask((wanted.mask & 1) != 0, (wanted.mask & 2) != 0, (wanted.mask & 4) != 0, (wanted.mask & 8) != 0);
      for (BlendState::Target& target : gl_.blend) target = wanted;
      break;
    }
    if (applied.enable != wanted.enable) {
      if (wanted.enable) {
        glEnablei(GL_BLEND, i);
      } else {
        glDisablei(GL_BLEND, i);
      }
    }
    glBlendFuncSeparatei(i, wanted.src, wanted.dst, wanted.src_alpha, wanted.dst_alpha);
    glBlendEquationSeparatei(i, wanted.op, wanted.op_alpha);
    glColorMaski(i, (wanted.mask & 1) != 0, (wanted.mask & 2) != 0, (wanted.mask & 4) != 0, (wanted.mask & 8) != 0);
    applied = wanted;
  }
  // Alpha to coverage and the blend constant are compared apart from the targets, since they have
  // their own OpenGL calls.
  const bool coverage = blend_ != nullptr && blend_->alpha_to_coverage();
  if (Set(gl_.alpha_to_coverage, coverage)) Enable(GL_SAMPLE_ALPHA_TO_COVERAGE, coverage);
  if (std::memcmp(gl_.blend_factor, blend_factor_, sizeof(blend_factor_)) != 0) {
    glBlendColor(blend_factor_[0], blend_factor_[1], blend_factor_[2], blend_factor_[3]);
    std::memcpy(gl_.blend_factor, blend_factor_, sizeof(blend_factor_));
  }
}

void DeviceContext::ApplyViewports() {
  // Only the first viewport_count_ entries are set. Indices past it keep whatever OpenGL holds.
  for (std::uint32_t i = 0; i < viewport_count_; ++i) {
    const Viewport& v = viewports_[i];
    Viewport& applied = gl_.viewports[i];
    if (applied.TopLeftX != v.TopLeftX || applied.TopLeftY != v.TopLeftY || applied.Width != v.Width ||
        applied.Height != v.Height) {
      // The window's y counts from the bottom. For example, window height 600, TopLeftY 100 and
      // Height 200 give y = 600 - 100 - 200 = 300.
      const float y = gl_.window_origin ? static_cast<float>(window_height_) - v.TopLeftY - v.Height : v.TopLeftY;
      glViewportIndexedf(i, v.TopLeftX, y, v.Width, v.Height);
    }
    if (applied.MinDepth != v.MinDepth || applied.MaxDepth != v.MaxDepth) {
      glDepthRangeIndexed(i, v.MinDepth, v.MaxDepth);
    }
    applied = v;
  }
}

void DeviceContext::ApplyScissors() {
  for (std::uint32_t i = 0; i < scissor_count_; ++i) {
    const Rect& r = scissors_[i];
    Rect& applied = gl_.scissors[i];
    if (applied.left == r.left && applied.top == r.top && applied.right == r.right && applied.bottom == r.bottom) {
      continue;
    }
    // As for viewports: height 600, top 50 and bottom 150 give y = 450. An inverted rectangle gets
    // a size of 0.
    const int y = gl_.window_origin ? static_cast<int>(window_height_) - r.bottom : r.top;
    glScissorIndexed(i, r.left, y, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
    applied = r;
  }
}

void DeviceContext::ApplyTextures() {
  DeviceCore& core = *this->core();
  for (std::uint32_t unit = 0; unit < kTextureSlots; ++unit) {
    // Only units marked since the last apply are visited.
    if ((dirty_textures_ & (1u << unit)) == 0) continue;
    const ShaderResourceView* view = views_[unit];
    const GLenum target = view != nullptr ? view->target() : 0;
    // Every other kind of texture on the unit goes back to the zero texture, so a shader
    // that expects another kind than the one bound reads zeros too.
    struct Kind {
      GLenum target;
      std::uint64_t* applied;
      GLuint zero;
    } kinds[3] = {{GL_TEXTURE_2D, &gl_.texture_2d[unit], core.zero_texture_2d()},
                  {GL_TEXTURE_2D_ARRAY, &gl_.texture_array[unit], core.zero_texture_array()},
                  {GL_TEXTURE_CUBE_MAP, &gl_.texture_cube[unit], core.zero_texture_cube()}};
    for (Kind& kind : kinds) {
      // A view of a kind other than these three matches none, so all three get the zero texture.
      const bool mine = kind.target == target;
      const std::uint64_t wanted = mine ? view->serial() : 0;
      if (*kind.applied == wanted) continue;
      glBindTextureUnit(unit, mine ? view->name() : kind.zero);
      *kind.applied = wanted;
    }
  }
  dirty_textures_ = 0;
}

std::uint32_t DeviceContext::BaseLevelUnits() const {
  static const bool full_chain = FullChainAsked();
  // Nothing qualifies when the steps are unknown, the full chain is asked for, or no viewport is
  // set. A zero, negative or NaN size also fails the > test. Only viewport 0 is used.
  if (!sample_steps_known_ || full_chain || viewport_count_ == 0) return 0;
  const Viewport& viewport = viewports_[0];
  if (!(viewport.Width > 0.0f && viewport.Height > 0.0f)) return 0;
  // Normalized device coordinates span 2 across the viewport.
  const float across = 2.0f / viewport.Width;
  const float down = 2.0f / viewport.Height;
  // Steps per unit of normalized device coordinates become steps per pixel. For example, 0.5
  // across an 800-pixel viewport gives 0.5 * 2 / 800 = 0.00125.
  const float u_x = std::fabs(sample_steps_[0]) * across, v_x = std::fabs(sample_steps_[1]) * across;
  const float u_y = std::fabs(sample_steps_[2]) * down, v_y = std::fabs(sample_steps_[3]) * down;
  std::uint32_t units = 0;
  for (std::uint32_t unit = 0; unit < kTextureSlots; ++unit) {
    const ShaderResourceView* view = views_[unit];
    if (view == nullptr || view->target() != GL_TEXTURE_2D || view->levels() < 2) continue;
    // The sampler is found through the program's map from texture unit to sampler slot, not by the
    // unit number.
    const SamplerState* sampler = samplers_[program_->sampler_for_unit(unit)];
    if (sampler == nullptr || sampler->base_level_name() == 0) continue;
    // The texels per pixel along each screen axis, at their largest: the sum of the two
    // coordinates' steps bounds from above every measure OpenGL lets a driver take for the
    // level of detail, so at or below the limit no pixel is minified, however it rounds.
    const float w = view->base_width(), h = view->base_height();
    // Continuing the example: 0.00125 times a base width of 800 is 1 texel per pixel. If the
    // sampler's limit were 1, the unit passes, since 1 <= 1.0001.
    const float most = std::max(u_x * w + v_x * h, u_y * w + v_y * h);
    if (most <= sampler->magnified_up_to() * kMagnifiedSlack) units |= 1u << unit;
  }
  return units;
}

bool DeviceContext::StepsAsChosen() const {
  // True when both are unknown, or when both are known and bitwise equal.
  return sample_steps_known_ == chosen_steps_known_ &&
         (!sample_steps_known_ || std::memcmp(sample_steps_, chosen_steps_, sizeof(chosen_steps_)) == 0);
}

void DeviceContext::KeepStepsAsChosen() {
  chosen_steps_known_ = sample_steps_known_;
  std::memcpy(chosen_steps_, sample_steps_, sizeof(chosen_steps_));
}

void DeviceContext::ApplySamplers() {
  // The units are recomputed at every apply, and the steps they were chosen for are recorded with
  // them.
  base_level_units_ = BaseLevelUnits();
  KeepStepsAsChosen();
  for (std::uint32_t unit = 0; unit < kTextureSlots; ++unit) {
    const SamplerState* sampler = samplers_[program_->sampler_for_unit(unit)];
    const bool base_level = (base_level_units_ & (1u << unit)) != 0;
    // The twin is told apart by the top bit of its serial.
    const std::uint64_t wanted = sampler != nullptr ? sampler->serial() ^ (base_level ? 1ull << 63 : 0) : 0;
    if (gl_.sampler[unit] == wanted) continue;
    glBindSampler(unit, sampler == nullptr ? core()->default_sampler()
                                           : (base_level ? sampler->base_level_name() : sampler->name()));
    gl_.sampler[unit] = wanted;
  }
}

void DeviceContext::ApplyConstants() {
  const std::vector<Program::Block>& blocks = program_->blocks();
  UniformRing& ring = core()->ring();
  for (const Program::Block& block : blocks) {
    if (block.bytes == 0) continue;
    Buffer* buffer = block.pixel ? ps_buffers_[block.slot] : vs_buffers_[block.slot];
    Applied::UniformRange wanted;
    // A block with no buffer, or with a buffer that is not a constant buffer, reads the zero
    // uniform buffer, no longer than kZeroUniformBytes.
    if (buffer == nullptr || !buffer->is_constant()) {
      wanted = {core()->zero_uniform_buffer(), 0, std::min<std::size_t>(block.bytes, DeviceCore::kZeroUniformBytes)};
    } else {
      // One copy serves every block of the pair that reads this buffer.
      std::uint32_t bytes = block.bytes;
      for (const Program::Block& other : blocks) {
        Buffer* same = other.pixel ? ps_buffers_[other.slot] : vs_buffers_[other.slot];
        if (same == buffer) bytes = std::max(bytes, other.bytes);
      }
      Buffer::RingCopy& copy = buffer->ring_copy;
      // The ring copy lives on the buffer and is kept while its version is unchanged and it is big
      // enough. Unchanged buffers are not copied again at each draw.
      if (copy.version != buffer->version() || copy.bytes < bytes) {
        std::uint8_t* destination = nullptr;
        copy.offset = ring.Allocate(bytes, &destination);
        const std::uint32_t have = std::min(bytes, buffer->desc().ByteWidth);
        std::memcpy(destination, buffer->contents(), have);
        // Bytes a block reads past the buffer's end are zero. For example, a 256-byte block over a
        // 192-byte buffer gets 64 zero bytes.
        if (have < bytes) std::memset(destination + have, 0, bytes - have);
        copy.version = buffer->version();
        copy.bytes = bytes;
      }
      wanted = {ring.buffer(), copy.offset, block.bytes};
    }
    Applied::UniformRange& applied = gl_.uniforms[block.binding];
    // Only a binding that differs from the mirror reaches OpenGL. Each block binds just its own
    // size from the shared copy.
    if (applied.buffer == wanted.buffer && applied.offset == wanted.offset && applied.size == wanted.size) continue;
    glBindBufferRange(GL_UNIFORM_BUFFER, block.binding, wanted.buffer, static_cast<GLintptr>(wanted.offset),
                      static_cast<GLsizeiptr>(wanted.size));
    applied = wanted;
  }
}

}  // namespace moxtrell::gfx
