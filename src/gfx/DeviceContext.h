// The immediate context: binds resources and states, clears, maps and draws.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/BlendState.h"
#include "gfx/DeviceChild.h"
#include "gfx/DeviceCore.h"
#include "gfx/InputLayout.h"
#include "gfx/merge/JoinedGeometry.h"
#include "gfx/Result.h"
#include "gfx/Types.h"

namespace moxtrell::gfx {

class Buffer;
class ClassInstance;
class DepthStencilState;
class DepthStencilView;
class PixelShader;
class Program;
class RasterizerState;
class RenderTargetView;
class Resource;
class SamplerState;
class ShaderResourceView;
class Texture2D;
class VertexShader;

// Set* calls only record what is wanted (taking a reference on each bound object, dropped
// when it is unbound); a draw brings OpenGL up to date with what changed since the last
// draw and nothing else.
//
// Consecutive draws that differ only in the contents of their constant buffers are merged:
// each draw's constants are copied into a record in the uniform ring when it is submitted,
// and the run goes to OpenGL as one instanced draw whose shaders read each instance's
// record from the ring, bound once as a buffer texture. A run of small geometry in lists
// goes instead as one plain draw over copies of its vertices (RepeatedGeometry), each draw's
// record found by vertex. Draws that read other vertex and index buffers (or other ranges of
// them) still run merged when nothing else differs: their geometry is joined into one buffer
// (JoinedGeometry) and drawn as one plain draw. Draws are drawn in order, so blending and depth give what the
// separate draws would. A run is issued before any state changes and before anything else
// reads or writes OpenGL resources, so callers never see the difference.
class DeviceContext : public DeviceChild {
 public:
  static constexpr std::uint32_t kViewports = 16;

  void IASetPrimitiveTopology(PrimitiveTopology topology);
  void IAGetPrimitiveTopology(PrimitiveTopology* topology) const { *topology = topology_; }
  void IASetInputLayout(InputLayout* layout);
  void IASetVertexBuffers(std::uint32_t start, std::uint32_t count, Buffer* const* buffers,
                          const std::uint32_t* strides, const std::uint32_t* offsets);
  // Formats R32_UINT and R16_UINT; strips restart at the all-ones index.
  void IASetIndexBuffer(Buffer* buffer, Format format, std::uint32_t offset);

  void VSSetShader(VertexShader* shader, ClassInstance* const* instances = nullptr, std::uint32_t count = 0);
  void PSSetShader(PixelShader* shader, ClassInstance* const* instances = nullptr, std::uint32_t count = 0);
  void VSSetConstantBuffers(std::uint32_t start, std::uint32_t count, Buffer* const* buffers);
  void PSSetConstantBuffers(std::uint32_t start, std::uint32_t count, Buffer* const* buffers);
  // True when the first count registers of both stages hold these buffers already.
  bool HoldsConstantBuffers(std::uint32_t count, Buffer* const* buffers) const {
    for (std::uint32_t i = 0; i < count && i < kBufferSlots; ++i) {
      if (vs_buffers_[i] != buffers[i] || ps_buffers_[i] != buffers[i]) return false;
    }
    return true;
  }
  // Slots 0 to 15; an empty slot samples (0, 0, 0, 0).
  void PSSetShaderResources(std::uint32_t start, std::uint32_t count, ShaderResourceView* const* views);
  // Each returned view carries a reference for the caller.
  void PSGetShaderResources(std::uint32_t start, std::uint32_t count, ShaderResourceView** views);
  void PSSetSamplers(std::uint32_t start, std::uint32_t count, SamplerState* const* samplers);
  void PSGetSamplers(std::uint32_t start, std::uint32_t count, SamplerState** samplers);
  // The texture coordinates of the coming draws move by (steps[0], steps[1]) per unit of
  // normalized device x and by (steps[2], steps[3]) per unit of y, the same at every pixel, as
  // those of a flat quad whose coordinates the shaders take as they are interpolated, drawn
  // with no perspective divide that varies across it. A 2D texture that those steps never
  // minify is sampled from its base level alone, which gives the same picture without the
  // choice of a level at each pixel. Null: not known (the default); a draw made after the
  // call takes its effect.
  void SetSampleSteps(const float* steps);
  // The sampler on a unit, without a reference for the caller.
  const SamplerState* HeldSampler(std::uint32_t unit) const { return unit < kTextureSlots ? samplers_[unit] : nullptr; }

  void OMSetRenderTargets(std::uint32_t count, RenderTargetView* const* views, DepthStencilView* depth);
  // A null factor means (1, 1, 1, 1). The sample mask has no effect with one sample.
  void OMSetBlendState(BlendState* state, const float factor[4], std::uint32_t sample_mask);
  void OMSetDepthStencilState(DepthStencilState* state, std::uint32_t stencil_reference);

  void RSSetState(RasterizerState* state);
  void RSSetViewports(std::uint32_t count, const Viewport* viewports);
  void RSGetViewports(std::uint32_t* count, Viewport* viewports) const;
  void RSSetScissorRects(std::uint32_t count, const Rect* rects);

  // Buffers: WRITE_DISCARD (dynamic), READ/WRITE (staging). Textures: staging and dynamic.
  HRESULT Map(Resource* resource, std::uint32_t subresource, MapType type, std::uint32_t flags,
              MappedSubresource* mapped);
  void Unmap(Resource* resource, std::uint32_t subresource);
  void UpdateSubresource(Resource* resource, std::uint32_t subresource, const Box* box, const void* data,
                         std::uint32_t row_pitch, std::uint32_t depth_pitch);
  // Same-sized resources; copying into a staging texture reads the source back.
  void CopyResource(Resource* destination, Resource* source);
  void GenerateMips(ShaderResourceView* view);

  // Clears ignore the scissor rectangle, the write masks and the bound states.
  void ClearRenderTargetView(RenderTargetView* view, const float colour[4]);
  void ClearDepthStencilView(DepthStencilView* view, std::uint32_t flags, float depth, std::uint8_t stencil);

  void Draw(std::uint32_t vertex_count, std::uint32_t start_vertex);
  void DrawIndexed(std::uint32_t index_count, std::uint32_t start_index, std::int32_t base_vertex);
  void DrawIndexedInstanced(std::uint32_t index_count, std::uint32_t instance_count, std::uint32_t start_index,
                            std::int32_t base_vertex, std::uint32_t start_instance);

  // Unbinds everything and returns every state to its default.
  void ClearState();
  void Flush();

  // Layer internals.
  static DeviceContext* Create(DeviceCore* core);
  // Shows the swap chain's buffer on the window's framebuffer, its row 0 at the top, unless
  // it was drawn there already.
  void PresentTexture(Texture2D* texture, int width, int height);
  // Issues the run of merged draws held back, if any.
  void FlushPending();

 private:
  enum Dirty : std::uint32_t {
    kProgram = 1u << 0,
    kFramebuffer = 1u << 1,
    kDrawBuffers = 1u << 2,
    kVertexInput = 1u << 3,
    kRaster = 1u << 4,
    kDepth = 1u << 5,
    kBlend = 1u << 6,
    kViewport = 1u << 7,
    kScissor = 1u << 8,
    kSamplers = 1u << 9,
    kAll = 0xFFFFFFFFu,
  };
  static constexpr std::uint32_t kTextureSlots = DeviceCore::kTextureSlots;
  static constexpr std::uint32_t kBufferSlots = DeviceCore::kConstantBufferSlots;

  struct Draw_ {
    enum class Kind { Arrays, Indexed } kind = Kind::Indexed;
    std::uint32_t count = 0;
    std::uint32_t first = 0;
    std::int32_t base_vertex = 0;
    std::uint32_t instances = 1;
    std::uint32_t base_instance = 0;
  };

  explicit DeviceContext(DeviceCore* core);
  ~DeviceContext() override;
  void ReleaseBindings();

  // Draws and clears, in DeviceContextDraw.cpp.
  void Submit(const Draw_& draw);
  // The held-back run's geometry repeated for each of its draws, when it lends itself.
  const RepeatedGeometry::Copies* RepeatedCopies();
  // Whether the held-back run may go on with draws of other geometry, and the vertex slot it
  // reads.
  bool Joinable(std::uint32_t* slot) const;
  // The geometry bound now, for this draw.
  JoinedGeometry::Member BoundMember(const Draw_& draw, std::uint32_t slot) const;
  // Before the geometry changes: the held-back run keeps what its draws read so far.
  // False when it cannot, and the run was issued.
  bool KeepRunThroughGeometryChange();
  void AddMember(const JoinedGeometry::Member& member);
  void FlushJoined();
  // Binds the draw records for a merged run.
  void BindRecords();
  void ReleaseMembers();
  // The most draws the held-back run takes now.
  std::uint32_t RunLimit() const;
  static constexpr std::uint32_t kFirstRunLength = 64;
  bool Prepare();
  bool SameBuffersInBothStages() const;
  std::size_t CaptureRecord();
  void BindRecordRanges(std::size_t record);
  void UseProgram(std::uint64_t serial, std::uint32_t name);
  void IssueDraw(const Draw_& draw, std::uint32_t mode, std::uint32_t instances);
  void ApplyFramebuffer();
  void ApplyVertexInput();
  void ApplyRaster();
  void ApplyDepth();
  void ApplyBlend();
  void ApplyViewports();
  void ApplyScissors();
  void ApplyTextures();
  void ApplySamplers();
  // The texture units the sample steps never minify, with the program, views and samplers
  // bound now.
  std::uint32_t BaseLevelUnits() const;
  // Whether the sample steps are those the units were chosen for, and taking them as such.
  bool StepsAsChosen() const;
  void KeepStepsAsChosen();
  void ApplyConstants();
  void SetScissorTest(bool enabled);
  // Binds a framebuffer for a clear; the next draw binds its own again.
  void BindForClear(std::uint32_t framebuffer);

  // The window's back buffer, in DeviceContextWindow.cpp.
  // The swap chain's buffer drawn straight into the window: when the view is the buffer
  // itself at the window's size and nothing else is drawn with it.
  bool DrawsIntoWindow(const RenderTargetView* view) const;
  // Brings the buffer's picture into the texture, or onto the window, when the other holds it.
  void TakeFromWindow(Texture2D* texture);
  void GiveToWindow(Texture2D* texture);
  // Copies colour between framebuffers, turning the rows over (the window's row 0 is its
  // bottom, a texture's row 0 the top of the picture).
  void CopyFlipped(std::uint32_t from, int from_width, int from_height, std::uint32_t to, int to_width,
                   int to_height);
  void UseWindowDrawBuffer(bool enabled);
  // sRGB encoding of writes: on for textures of sRGB formats, always off for the window,
  // whose framebuffer may be sRGB-capable while the buffer it stands for is not.
  void SetSrgbWrites(bool enabled);
  // Before a draw: its target and the textures it samples hold the buffer's picture.
  void FetchWindowPicture();

  // What the caller asked for.
  PrimitiveTopology topology_ = PrimitiveTopology::Undefined;
  InputLayout* layout_ = nullptr;
  struct VertexSlot {
    Buffer* buffer = nullptr;
    std::uint32_t stride = 0;
    std::uint32_t offset = 0;
  } vertex_[InputLayout::kVertexSlots];
  Buffer* index_buffer_ = nullptr;
  Format index_format_ = Format::R32_UINT;
  std::uint32_t index_offset_ = 0;
  VertexShader* vs_ = nullptr;
  PixelShader* ps_ = nullptr;
  Buffer* vs_buffers_[kBufferSlots] = {};
  Buffer* ps_buffers_[kBufferSlots] = {};
  ShaderResourceView* views_[kTextureSlots] = {};
  // Whether a bound view shows the window texture below, worked out again once the views or
  // that texture change: every draw asks.
  const Texture2D* views_checked_for_ = nullptr;
  bool views_changed_ = true;
  bool views_show_window_ = false;
  SamplerState* samplers_[kTextureSlots] = {};
  float sample_steps_[4] = {};
  bool sample_steps_known_ = false;
  bool sample_steps_changed_ = false;
  // The units bound to their samplers' base-level twins, and the steps they were chosen for.
  std::uint32_t base_level_units_ = 0;
  float chosen_steps_[4] = {};
  bool chosen_steps_known_ = false;
  RenderTargetView* targets_[kMaxRenderTargets] = {};
  std::uint32_t target_count_ = 0;
  DepthStencilView* depth_view_ = nullptr;
  BlendState* blend_ = nullptr;
  float blend_factor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  DepthStencilState* depth_ = nullptr;
  std::uint32_t stencil_reference_ = 0;
  RasterizerState* raster_ = nullptr;
  Viewport viewports_[kViewports];
  std::uint32_t viewport_count_ = 0;
  Rect scissors_[kViewports];
  std::uint32_t scissor_count_ = 0;

  std::uint32_t dirty_ = kAll;
  std::uint32_t dirty_textures_ = (1u << kTextureSlots) - 1;
  Program* program_ = nullptr;
  DeviceCore::Framebuffer* framebuffer_ = nullptr;
  // The swap chain's buffer when it is among the targets, and whether the draws go straight
  // into the window (rows bottom up, so viewports and scissors are turned over).
  Texture2D* drawn_window_ = nullptr;
  bool drawing_window_ = false;
  std::uint32_t window_height_ = 0;

  // The run of draws held back: the draw each repeats, and their records in the ring.
  struct Pending {
    bool active = false;
    Draw_ draw;
    std::uint32_t mode = 0;
    std::uint32_t count = 0;
    std::size_t first_record = 0;
    std::size_t next_record = 0;
    // The draws' own geometry, once they differ in it (each member holds a reference on its
    // buffers until the run is issued).
    bool joined = false;
    std::uint32_t slot = 0;
    std::uint64_t joined_indices = 0;
    std::vector<JoinedGeometry::Member> members;
  } pending_;
  // Merged runs issued since the last present.
  std::uint32_t runs_in_frame_ = 0;

  // What OpenGL holds now. Objects are known by serial, since OpenGL reuses the names of
  // deleted objects; ~0 means "unknown", forcing the first bind.
  struct Applied {
    std::uint64_t program = ~0ull;
    std::uint64_t framebuffer = ~0ull;
    std::uint64_t layout = ~0ull;
    std::uint64_t texture_2d[kTextureSlots], texture_array[kTextureSlots], texture_cube[kTextureSlots];
    std::uint64_t sampler[kTextureSlots];
    struct UniformRange {
      std::uint32_t buffer = 0;
      std::size_t offset = 0;
      std::size_t size = 0;
    } uniforms[DeviceCore::kPixelBlockBase + kBufferSlots], records;
    bool cull = false;
    std::uint32_t cull_face = 0, front_face = 0, polygon_mode = 0;
    bool depth_clamp = false, scissor_test = false, polygon_offset = false;
    float offset_factor = 0.0f, offset_units = 0.0f;
    bool depth_test = false, depth_write = true, stencil_test = false;
    std::uint32_t depth_func = 0;
    std::uint32_t stencil_reference = ~0u;
    std::uint8_t stencil_read = 0, stencil_write = 0xFF;
    std::uint32_t front_stencil[4] = {}, back_stencil[4] = {};
    BlendState::Target blend[kMaxRenderTargets];
    bool alpha_to_coverage = false;
    float blend_factor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Viewport viewports[kViewports];
    Rect scissors[kViewports];
    bool window_origin = false;
    bool srgb_writes = true;
    std::uint32_t window_height = 0;
  } gl_;
};

}  // namespace moxtrell::gfx
