// The immediate context's recorded bindings, kept until a draw needs them, and its commands on resources.
#include "gfx/DeviceContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "gfx/Buffer.h"
#include "gfx/DepthStencilState.h"
#include "gfx/DepthStencilView.h"
#include "gfx/DeviceContextGl.h"
#include "gfx/PixelShader.h"
#include "gfx/RasterizerState.h"
#include "gfx/RenderTargetView.h"
#include "gfx/SamplerState.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/Texture2D.h"
#include "gfx/VertexShader.h"

namespace moxtrell::gfx {
namespace {

// Sentinel for the mirrored texture and sampler slots, matching the ~0 defaults of the other
// Applied fields. It differs from 0, the serial wanted for an empty unit, so even an empty unit
// gets bound the first time it is applied.
constexpr std::uint64_t kUnknown = ~0ull;

}  // namespace

// The nothrow allocation gives null instead of throwing. The OpenGL calls below set each piece of
// state to the value the constructor writes into the mirror gl_, so the two agree from the start.
// When the core is not alive the calls are skipped and the mirror keeps those defaults.
DeviceContext* DeviceContext::Create(DeviceCore* core) {
  auto* context = new (std::nothrow) DeviceContext(core);
  if (context == nullptr) return nullptr;
  // Put OpenGL into the state the mirror starts from.
  if (core->alive()) {
    // Each value here must stay equal to its counterpart in the constructor or in Applied's
    // initialisers: culling off, back face, clockwise front, fill, depth function less, depth and
    // stencil writes on, blend ONE/ZERO with ADD, all channels written, blend colour all ones. If
    // they disagree, Set() sees no change and a needed OpenGL call is skipped.
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(kClockwise);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_CLAMP);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(0.0f, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glBlendColor(1.0f, 1.0f, 1.0f, 1.0f);
    glUseProgram(0);
  }
  // Registers this context with the core as its immediate context. The destructor undoes this with
  // nullptr before dropping its bindings.
  core->set_immediate(context);
  return context;
}

// Applied gives no initialiser to its per-unit texture and sampler arrays, so this loop is what
// gives them a defined value.
DeviceContext::DeviceContext(DeviceCore* core) : DeviceChild(core) {
  for (std::uint32_t u = 0; u < kTextureSlots; ++u) {
    gl_.texture_2d[u] = gl_.texture_array[u] = gl_.texture_cube[u] = kUnknown;
    gl_.sampler[u] = kUnknown;
  }
  gl_.cull = false;
  gl_.cull_face = GL_BACK;
  gl_.front_face = kClockwise;
  gl_.polygon_mode = GL_FILL;
  gl_.depth_func = GL_LESS;
  // Blend target matching what Create gives OpenGL: blending off, source ONE, destination ZERO,
  // ADD for colour and alpha. Mask 15 sets bits 1, 2, 4 and 8, the red, green, blue and alpha
  // writes as ApplyBlend reads them.
  BlendState::Target initial;
  initial.enable = false;
  initial.src = initial.src_alpha = GL_ONE;
  initial.dst = initial.dst_alpha = GL_ZERO;
  initial.op = initial.op_alpha = GL_FUNC_ADD;
  initial.mask = 15;
  for (BlendState::Target& target : gl_.blend) target = initial;
  // Negative sizes are values a caller's viewport or rectangle of positive size does not equal.
  // ApplyViewports and ApplyScissors therefore issue the OpenGL call for each entry the first
  // time.
  for (Viewport& viewport : gl_.viewports) viewport = Viewport{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  for (Rect& rect : gl_.scissors) rect = Rect{-1, -1, -1, -1};
}

// The order matters. The held-back run is issued first, while the bindings it reads still hold
// their references. Then the core forgets this context. Only then are the references dropped.
DeviceContext::~DeviceContext() {
  FlushPending();
  core()->set_immediate(nullptr);
  ReleaseBindings();
}

// Every bound object loses the reference this context took on it. program_ and framebuffer_ are
// assigned directly from the core's caches in Prepare and ApplyFramebuffer, with no reference, so
// they are only cleared. views_changed_ forces the next draw to recheck whether a view shows the
// window texture.
void DeviceContext::ReleaseBindings() {
  ReleaseReference(layout_);
  for (VertexSlot& slot : vertex_) ReleaseReference(slot.buffer);
  ReleaseReference(index_buffer_);
  ReleaseReference(vs_);
  ReleaseReference(ps_);
  for (Buffer*& buffer : vs_buffers_) ReleaseReference(buffer);
  for (Buffer*& buffer : ps_buffers_) ReleaseReference(buffer);
  for (ShaderResourceView*& view : views_) ReleaseReference(view);
  views_changed_ = true;
  for (SamplerState*& sampler : samplers_) ReleaseReference(sampler);
  for (RenderTargetView*& target : targets_) ReleaseReference(target);
  ReleaseReference(depth_view_);
  ReleaseReference(blend_);
  ReleaseReference(depth_);
  ReleaseReference(raster_);
  program_ = nullptr;
  framebuffer_ = nullptr;
  drawn_window_ = nullptr;
  drawing_window_ = false;
}

// The run is issued before anything is unbound, so it draws with the old bindings. ReleaseBindings
// changes bindings without marking them dirty. Setting dirty_ to kAll and every texture unit bit
// makes the next draw reapply all state. For example, with 16 units the texture mask is 0xFFFF.
void DeviceContext::ClearState() {
  FlushPending();
  ReleaseBindings();
  topology_ = PrimitiveTopology::Undefined;
  target_count_ = 0;
  for (float& f : blend_factor_) f = 1.0f;
  stencil_reference_ = 0;
  viewport_count_ = 0;
  scissor_count_ = 0;
  dirty_ = kAll;
  dirty_textures_ = (1u << kTextureSlots) - 1;
}

// The held-back run reaches OpenGL before glFlush, so the flush covers it too.
void DeviceContext::Flush() {
  FlushPending();
  if (gl()) glFlush();
}

// --- Input assembler -------------------------------------------------------------------

void DeviceContext::IASetPrimitiveTopology(PrimitiveTopology topology) {
  // Setting the same topology again returns before FlushPending, so a repeated call between draws
  // does not cut a run short. A real change issues the run first, because its draws were recorded
  // with the old topology.
  if (topology == topology_) return;
  FlushPending();
  topology_ = topology;
}

void DeviceContext::IASetInputLayout(InputLayout* layout) {
  if (layout == layout_) return;
  FlushPending();
  // A new layout always issues the run; only buffer changes may join geometry. kVertexInput makes
  // the next draw bind the layout's vertex array.
  ReplaceReference(layout_, layout);
  dirty_ |= kVertexInput;
}

void DeviceContext::IASetVertexBuffers(std::uint32_t start, std::uint32_t count, Buffer* const* buffers,
                                       const std::uint32_t* strides, const std::uint32_t* offsets) {
  // Slots past InputLayout::kVertexSlots are dropped without notice. Null arrays act as null
  // buffers and zero strides and offsets. Only a slot whose buffer, stride or offset differs
  // touches the run.
  for (std::uint32_t i = 0; i < count && start + i < InputLayout::kVertexSlots; ++i) {
    VertexSlot& slot = vertex_[start + i];
    Buffer* buffer = buffers != nullptr ? buffers[i] : nullptr;
    const std::uint32_t stride = strides != nullptr ? strides[i] : 0;
    const std::uint32_t offset = offsets != nullptr ? offsets[i] : 0;
    if (slot.buffer == buffer && slot.stride == stride && slot.offset == offset) continue;
    // Called instead of FlushPending: the run may go on with geometry joined from other buffers.
    // Its result is not needed, because when the run cannot keep its geometry it has already been
    // issued.
    KeepRunThroughGeometryChange();
    ReplaceReference(slot.buffer, buffer);
    slot.stride = stride;
    slot.offset = offset;
    dirty_ |= kVertexInput;
  }
}

void DeviceContext::IASetIndexBuffer(Buffer* buffer, Format format, std::uint32_t offset) {
  // A change of format or offset alone leaves kVertexInput clear. Only the buffer is part of the
  // vertex array's state, while IssueDraw reads the format and offset at draw time.
  if (buffer == index_buffer_ && format == index_format_ && offset == index_offset_) return;
  KeepRunThroughGeometryChange();
  if (buffer != index_buffer_) {
    ReplaceReference(index_buffer_, buffer);
    dirty_ |= kVertexInput;
  }
  index_format_ = format;
  index_offset_ = offset;
}

// --- Shaders and their resources ---------------------------------------------------------

void DeviceContext::VSSetShader(VertexShader* shader, ClassInstance* const*, std::uint32_t) {
  // A new vertex shader ends the run. kProgram makes Prepare fetch the linked program for the new
  // pair.
  if (shader == vs_) return;
  FlushPending();
  ReplaceReference(vs_, shader);
  dirty_ |= kProgram;
}

void DeviceContext::PSSetShader(PixelShader* shader, ClassInstance* const*, std::uint32_t) {
  if (shader == ps_) return;
  FlushPending();
  ReplaceReference(ps_, shader);
  dirty_ |= kProgram;
}

void DeviceContext::VSSetConstantBuffers(std::uint32_t start, std::uint32_t count, Buffer* const* buffers) {
  // Neither the run nor any dirty bit is touched. Each draw's constants are copied into the ring
  // when it is submitted, so draws of one run may read different buffers here. Slots past
  // kBufferSlots are dropped.
  for (std::uint32_t i = 0; i < count && start + i < kBufferSlots; ++i) {
    ReplaceReference(vs_buffers_[start + i], buffers != nullptr ? buffers[i] : nullptr);
  }
}

void DeviceContext::PSSetConstantBuffers(std::uint32_t start, std::uint32_t count, Buffer* const* buffers) {
  for (std::uint32_t i = 0; i < count && start + i < kBufferSlots; ++i) {
    ReplaceReference(ps_buffers_[start + i], buffers != nullptr ? buffers[i] : nullptr);
  }
}

void DeviceContext::PSSetShaderResources(std::uint32_t start, std::uint32_t count,
                                         ShaderResourceView* const* views) {
  // Each slot that really changes issues the run and sets its own unit bit. For example, start 3
  // and count 2 set bits 3 and 4 (0x18), so ApplyTextures revisits only those units.
  for (std::uint32_t i = 0; i < count && start + i < kTextureSlots; ++i) {
    ShaderResourceView* view = views != nullptr ? views[i] : nullptr;
    if (views_[start + i] == view) continue;
    FlushPending();
    ReplaceReference(views_[start + i], view);
    // A new view may show the window texture, so the next draw must recheck.
    views_changed_ = true;
    dirty_textures_ |= 1u << (start + i);
  }
}

// Slots past kTextureSlots come back null. The caller's array must hold count entries and must
// release each non-null view it receives.
void DeviceContext::PSGetShaderResources(std::uint32_t start, std::uint32_t count, ShaderResourceView** views) {
  if (views == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    views[i] = start + i < kTextureSlots ? views_[start + i] : nullptr;
    if (views[i] != nullptr) views[i]->AddRef();
  }
}

void DeviceContext::PSSetSamplers(std::uint32_t start, std::uint32_t count, SamplerState* const* samplers) {
  // Any sampler change sets the single kSamplers bit. ApplySamplers then rebinds every unit,
  // because the base-level choice looks at all units together.
  for (std::uint32_t i = 0; i < count && start + i < kTextureSlots; ++i) {
    SamplerState* sampler = samplers != nullptr ? samplers[i] : nullptr;
    if (samplers_[start + i] == sampler) continue;
    FlushPending();
    ReplaceReference(samplers_[start + i], sampler);
    dirty_ |= kSamplers;
  }
}

// Null forgets the steps. sample_steps_changed_ is set only if steps were known before. Nothing is
// flushed here: a draw made after the call takes the new steps.
void DeviceContext::SetSampleSteps(const float* steps) {
  if (steps == nullptr) {
    sample_steps_changed_ |= sample_steps_known_;
    sample_steps_known_ = false;
    return;
  }
  // memcmp compares the float bits, so for instance -0.0 and 0.0 count as different steps.
  if (sample_steps_known_ && std::memcmp(sample_steps_, steps, sizeof(sample_steps_)) == 0) return;
  std::memcpy(sample_steps_, steps, sizeof(sample_steps_));
  sample_steps_known_ = true;
  sample_steps_changed_ = true;
}

void DeviceContext::PSGetSamplers(std::uint32_t start, std::uint32_t count, SamplerState** samplers) {
  if (samplers == nullptr) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Like PSGetShaderResources: null past the range, and one reference for the caller on each
    // non-null sampler.
    samplers[i] = start + i < kTextureSlots ? samplers_[start + i] : nullptr;
    if (samplers[i] != nullptr) samplers[i]->AddRef();
  }
}

// --- Output merger and rasterizer --------------------------------------------------------

void DeviceContext::OMSetRenderTargets(std::uint32_t count, RenderTargetView* const* views, DepthStencilView* depth) {
  // count is cut to kMaxRenderTargets. The comparison runs over every slot, and slots at or past
  // count are expected to be null. So 2 targets followed by a call with count 1 and the same first
  // view counts as a change, and the second target is released below.
  count = std::min(count, kMaxRenderTargets);
  bool changed = count != target_count_ || depth != depth_view_;
  for (std::uint32_t i = 0; i < kMaxRenderTargets && !changed; ++i) {
    changed = targets_[i] != (i < count && views != nullptr ? views[i] : nullptr);
  }
  if (!changed) return;
  FlushPending();
  for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
    ReplaceReference(targets_[i], i < count && views != nullptr ? views[i] : nullptr);
  }
  ReplaceReference(depth_view_, depth);
  target_count_ = count;
  dirty_ |= kFramebuffer;
}

// A null factor is compared and stored as (1, 1, 1, 1). A change in either the state or the factor
// issues the run and marks kBlend. The sample mask takes no part.
void DeviceContext::OMSetBlendState(BlendState* state, const float factor[4], std::uint32_t) {
  const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  const float* wanted = factor != nullptr ? factor : one;
  if (state == blend_ && std::memcmp(wanted, blend_factor_, sizeof(blend_factor_)) == 0) return;
  FlushPending();
  ReplaceReference(blend_, state);
  std::memcpy(blend_factor_, wanted, sizeof(blend_factor_));
  dirty_ |= kBlend;
}

void DeviceContext::OMSetDepthStencilState(DepthStencilState* state, std::uint32_t stencil_reference) {
  // The stencil reference is part of the comparison, since ApplyDepth passes stencil_reference_ to
  // OpenGL.
  if (state == depth_ && stencil_reference == stencil_reference_) return;
  FlushPending();
  ReplaceReference(depth_, state);
  stencil_reference_ = stencil_reference;
  dirty_ |= kDepth;
}

void DeviceContext::RSSetState(RasterizerState* state) {
  if (state == raster_) return;
  FlushPending();
  ReplaceReference(raster_, state);
  dirty_ |= kRaster;
}

void DeviceContext::RSSetViewports(std::uint32_t count, const Viewport* viewports) {
  // A null array means no viewports. count is cut to kViewports. Entries past the new count keep
  // their old bytes, but ApplyViewports only goes up to viewport_count_.
  if (viewports == nullptr) count = 0;
  count = std::min(count, kViewports);
  if (count == viewport_count_ && std::memcmp(viewports_, viewports, count * sizeof(Viewport)) == 0) return;
  FlushPending();
  viewport_count_ = count;
  for (std::uint32_t i = 0; i < viewport_count_; ++i) viewports_[i] = viewports[i];
  // The sample steps are per unit of the device's coordinates: pixels follow the viewport.
  dirty_ |= kViewport | kSamplers;
}

// A null viewports array asks only for the count. Otherwise up to *count entries are copied, and
// the held count is written back whatever its size.
void DeviceContext::RSGetViewports(std::uint32_t* count, Viewport* viewports) const {
  if (count == nullptr) return;
  if (viewports != nullptr) {
    for (std::uint32_t i = 0; i < std::min(*count, viewport_count_); ++i) viewports[i] = viewports_[i];
  }
  *count = viewport_count_;
}

void DeviceContext::RSSetScissorRects(std::uint32_t count, const Rect* rects) {
  // Scissor rectangles share the kViewports limit with viewports, one rectangle per viewport
  // index.
  if (rects == nullptr) count = 0;
  count = std::min(count, kViewports);
  if (count == scissor_count_ && std::memcmp(scissors_, rects, count * sizeof(Rect)) == 0) return;
  FlushPending();
  scissor_count_ = count;
  for (std::uint32_t i = 0; i < scissor_count_; ++i) scissors_[i] = rects[i];
  dirty_ |= kScissor;
}

// --- Resources ---------------------------------------------------------------------------

HRESULT DeviceContext::Map(Resource* resource, std::uint32_t subresource, MapType type, std::uint32_t,
                           MappedSubresource* mapped) {
  // *mapped is zeroed before any work, so a failed map leaves null data and zero pitches. Anything
  // that is not a buffer is treated as a Texture2D.
  if (resource == nullptr || mapped == nullptr) return E_INVALIDARG;
  *mapped = MappedSubresource{};
  if (resource->dimension() == ResourceDimension::Buffer) {
    auto* buffer = static_cast<Buffer*>(resource);
    // Buffers have only subresource 0. Both pitches report the whole byte width, whatever the map
    // returned.
    if (subresource != 0) return E_INVALIDARG;
    const HRESULT result = buffer->Map(type, &mapped->pData);
    mapped->RowPitch = mapped->DepthPitch = buffer->desc().ByteWidth;
    return result;
  }
  return static_cast<Texture2D*>(resource)->Map(subresource, type, mapped);
}

void DeviceContext::Unmap(Resource* resource, std::uint32_t subresource) {
  if (resource == nullptr) return;
  // Dispatches the same way as Map, by the resource's dimension.
  if (resource->dimension() == ResourceDimension::Buffer) {
    static_cast<Buffer*>(resource)->Unmap();
  } else {
    static_cast<Texture2D*>(resource)->Unmap(subresource);
  }
}

void DeviceContext::UpdateSubresource(Resource* resource, std::uint32_t subresource, const Box* box,
                                      const void* data, std::uint32_t row_pitch, std::uint32_t) {
  if (resource == nullptr || data == nullptr) return;
  if (resource->dimension() == ResourceDimension::Buffer) {
    auto* buffer = static_cast<Buffer*>(resource);
    // For buffers the box's left and right are byte positions. For example, left 16 and right 48
    // write 32 bytes at offset 16. With no box the whole ByteWidth is written from 0.
    const std::uint32_t offset = box != nullptr ? box->left : 0;
    const std::uint32_t bytes = box != nullptr ? box->right - box->left : buffer->desc().ByteWidth;
    buffer->Update(data, offset, bytes);
  } else {
    auto* texture = static_cast<Texture2D*>(resource);
    // A window buffer's picture is first brought into the texture, so the upload lands on the
    // current picture.
    if (texture->window_buffer()) TakeFromWindow(texture);
    texture->Upload(subresource, data, row_pitch, box);
  }
}

void DeviceContext::CopyResource(Resource* destination, Resource* source) {
  // Null or self copies return before flushing. Any other pair issues the run before resources are
  // read, even if the checks below then reject the copy.
  if (destination == nullptr || source == nullptr || destination == source) return;
  FlushPending();
  if (destination->dimension() != source->dimension()) return;
  if (source->dimension() == ResourceDimension::Buffer) {
    static_cast<Buffer*>(destination)->CopyFrom(static_cast<Buffer*>(source));
    return;
  }
  auto* to = static_cast<Texture2D*>(destination);
  auto* from = static_cast<Texture2D*>(source);
  const Texture2DDesc& a = to->desc();
  const Texture2DDesc& b = from->desc();
  // Mismatched width, height, mip count or array size make the copy a silent no-op.
  if (a.Width != b.Width || a.Height != b.Height || a.MipLevels != b.MipLevels || a.ArraySize != b.ArraySize) return;
  if (from->window_buffer()) TakeFromWindow(from);
  // The whole texture is written: the picture is the texture's from now on.
  if (to->window_buffer()) to->set_picture(Texture2D::Picture::InTexture);
  for (std::uint32_t s = 0; s < to->subresources(); ++s) {
    if (to->staging()) {
      from->ReadBack(s, to->memory(s));
    } else if (from->staging()) {
      to->Upload(s, from->memory(s).data(), 0, nullptr);
    } else if (gl()) {
      // Subresources are numbered level first: s = slice * MipLevels + level. With 3 levels, s = 7
      // is level 1 of slice 2.
      const std::uint32_t level = s % a.MipLevels, slice = s / a.MipLevels;
      glCopyImageSubData(from->name(), from->target(), level, 0, 0, slice, to->name(), to->target(), level, 0, 0,
                         slice, from->LevelWidth(level), from->LevelHeight(level), 1);
    }
  }
}

// The run is issued even for a null view. The texture's picture is taken from the window before
// its lower levels are built from it.
void DeviceContext::GenerateMips(ShaderResourceView* view) {
  FlushPending();
  if (view == nullptr || !gl()) return;
  if (view->texture()->window_buffer()) TakeFromWindow(view->texture());
  glGenerateTextureMipmap(view->texture()->name());
}

}  // namespace moxtrell::gfx
