// Render targets: their views, clears and binds, and multi-targets.
#include "d3d11/D3D11RenderTarget.h"

#include <algorithm>

#include "core/Log.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11LineBatch.h"
#include "d3d11/D3D11RenderRegistry.h"
#include "d3d11/D3D11RenderQueue.h"
#include "d3d11/D3D11Uniforms.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11Viewport.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/RenderTargetView.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/SwapChain.h"
#include "gfx/Texture2D.h"

namespace moxtrell {

namespace {

// Context name passed to every CheckCreated call in Create, beside the failing call's name and
// line.
constexpr const char* kCreateContext = "D3D11RenderTarget::Create";

// Removes every copy, not just the first: AddMultiTarget does not refuse a target that is already
// listed.
void EraseAll(std::vector<D3D11RenderTarget*>& list, const D3D11RenderTarget* target) {
  list.erase(std::remove(list.begin(), list.end(), target), list.end());
}

}  // namespace

// Only the line batch is made here; the target stays invalid, and has no queue or uniforms until a
// Create of type Texture.
D3D11RenderTarget::D3D11RenderTarget(const std::string& name)
    : name_(name), line_batch_(AllocatedMemory::Construct<D3D11LineBatch>()) {}

// Release clears the queue only for a valid texture target; the check below covers a target whose
// views were never made or were already released.
D3D11RenderTarget::~D3D11RenderTarget() {
  Release();
  // Also when the views were never made: no element may keep pointing at a target that is gone.
  if (!render_queue_.empty()) {
    render_queue_->Clear();
  }
  Unlink();
  // Only script targets are registered; the engine's own go with their owners, the back buffer
  // with the device itself.
  if (scripted_) {
    D3D11RenderRegistry& registry = D3D11RenderRegistry::Instance();
    registry.RemoveRenderTarget(this);
    registry.ForgetRenderTarget(this);
  }
}

// The target itself is skipped in the second loop because AddMultiTarget never records a back
// reference for a target listing itself, and Create puts this target first in its own list.
void D3D11RenderTarget::Unlink() {
  for (D3D11RenderTarget* owner : listed_by_) {
    EraseAll(owner->multi_targets_, this);
  }
  listed_by_.clear();
  for (D3D11RenderTarget* target : multi_targets_) {
    if (target != this) {
      EraseAll(target->listed_by_, this);
    }
  }
  multi_targets_.clear();
}

// Any buffer and view from an earlier Create are let go first, so a resize that calls Create again
// does not keep the old ones alongside the new.
void D3D11RenderTarget::Create(const int& type, gfx::SwapChain* swap_chain, gfx::Device* device, const int& width,
                               const int& height, const D3D11RenderTarget* back_buffer) {
  gfx::ReleaseReference(buffer_);
  gfx::ReleaseReference(view_);
  switch (static_cast<RenderTargetType>(type)) {
    case RenderTargetType::BackBuffer:
      name_ = "Backbuffer";
      CheckCreated(swap_chain->GetBuffer(0, &buffer_), "GetBuffer", kCreateContext, __LINE__);
      CheckCreated(device->CreateRenderTargetView(buffer_, nullptr, &view_), "CreateRenderTargetView", kCreateContext,
                   __LINE__);
      break;
    case RenderTargetType::Texture: {
      gfx::ReleaseReference(resource_);
      // Made once: a later Create (every resize) keeps the queue and uniforms.
      if (render_queue_.empty()) {
        render_queue_ = SharedPtr<D3D11RenderQueue>(AllocatedMemory::Construct<D3D11RenderQueue>(this));
        uniforms_ = SharedPtr<D3D11Uniforms>(AllocatedMemory::Construct<D3D11Uniforms>());
      }
      if (back_buffer == nullptr || !back_buffer->valid()) {
        Assert("Tried to create a render target without a corresponding back buffer!", "D3D11RenderTarget::Create",
               __LINE__);
      }
      // The texture copies the back buffer's description, then forces RGBA8 and adds
      // shader-resource binding so post-processing can sample it as a texture.
      gfx::Texture2DDesc description;
      back_buffer->buffer_->GetDesc(&description);
      description.Format = gfx::Format::R8G8B8A8_UNORM;
      description.BindFlags |= gfx::BindFlag::ShaderResource;
      // A size is stored only when both are given, and -1 keeps the stored one: Create with 512 by
      // 256, then Create with -1 and -1 on resize, still makes 512 by 256. With no size ever
      // given, the back buffer's size is kept.
      if (width != -1 && height != -1) {
        width_ = width;
        height_ = height;
      }
      if (width_ != -1 && height_ != -1) {
        description.Width = static_cast<std::uint32_t>(width_);
        description.Height = static_cast<std::uint32_t>(height_);
      }
      CheckCreated(device->CreateTexture2D(&description, nullptr, &buffer_), "CreateTexture2D", kCreateContext,
                   __LINE__);
      gfx::ShaderResourceViewDesc resource_description;
      resource_description.Format = gfx::Format::R8G8B8A8_UNORM;
      resource_description.ViewDimension = gfx::SrvDimension::Texture2D;
      resource_description.Texture2D.MostDetailedMip = 0;
      resource_description.Texture2D.MipLevels = 1;
      CheckCreated(device->CreateShaderResourceView(buffer_, &resource_description, &resource_),
                   "CreateShaderResourceView", kCreateContext, __LINE__);
      CheckCreated(device->CreateRenderTargetView(buffer_, nullptr, &view_), "CreateRenderTargetView", kCreateContext,
                   __LINE__);
      break;
    }
    // An unknown type returns before valid_ is set, though the buffer and view were already let go
    // above.
    default:
      return;
  }
  // This target goes first in its own list once; later Creates find the list non-empty and do not
  // add it again.
  if (multi_targets_.empty()) {
    multi_targets_.push_back(this);
  }
  type_ = type;
  valid_ = true;
}

// Releasing a texture target also clears its queue, which despawns the elements still spawned into
// it.
void D3D11RenderTarget::Release() {
  if (!valid_) {
    return;
  }
  ReleaseHeld(buffer_, "D3D11RenderTarget::~D3D11RenderTarget::buffer_", __LINE__);
  ReleaseHeld(view_, "D3D11RenderTarget::~D3D11RenderTarget::view_", __LINE__);
  if (type_ == static_cast<int>(RenderTargetType::Texture)) {
    ReleaseHeld(resource_, "D3D11RenderTarget::~D3D11RenderTarget::resource_", __LINE__);
    render_queue_->Clear();
  }
  valid_ = false;
}

// The back buffer clears to opaque black. A texture target clears its list to transparent: itself
// always, the others only where their clear_albedo_ is set, and a target without a view is
// skipped.
void D3D11RenderTarget::Clear(gfx::DeviceContext* context) {
  if (!valid_) {
    Log(LogSeverity::Warning, "Render target with name '" + name_ + "' is invalid");
    return;
  }
  if (type_ == static_cast<int>(RenderTargetType::BackBuffer)) {
    static const float kOpaqueBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    context->ClearRenderTargetView(view_, kOpaqueBlack);
    return;
  }
  static const float kTransparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (D3D11RenderTarget* target : multi_targets_) {
    if ((target == this || target->clear_albedo_) && target->view_ != nullptr) {
      context->ClearRenderTargetView(target->view_, kTransparent);
    }
  }
}

// At most kMaxMultiTargets views are bound, in list order, so slot 0 is this target.
void D3D11RenderTarget::Set(gfx::DeviceContext* context, gfx::DepthStencilView* depth_stencil_view) {
  if (!valid_) {
    Log(LogSeverity::Warning, "Render target with name '" + name_ + "' is invalid, rendering will fail");
    return;
  }
  gfx::RenderTargetView* views[gfx::kMaxRenderTargets] = {};
  const size_t count = std::min(multi_targets_.size(), kMaxMultiTargets);
  for (size_t i = 0; i < count; ++i) {
    views[i] = multi_targets_[i]->view_;
  }
  context->OMSetRenderTargets(static_cast<std::uint32_t>(count), views, depth_stencil_view);
}

// The depth view goes in the slot right after the list's textures: with two multi-targets, slots 0
// and 1 hold their textures, slot 2 the depth, and three views are bound.
void D3D11RenderTarget::SetAsTexture(gfx::ShaderResourceView* depth) {
  gfx::ShaderResourceView* views[kMaxMultiTargets + 1] = {};
  const size_t count = std::min(multi_targets_.size(), kMaxMultiTargets);
  for (size_t i = 0; i < count; ++i) {
    views[i] = multi_targets_[i]->resource_;
  }
  views[count] = depth;
  GraphicsBound().BindViews(static_cast<int>(count + 1), views);
}

// The limit counts this target itself, which Create already put in the list. The back reference
// lets Unlink take this target out of target's records when either goes.
void D3D11RenderTarget::AddMultiTarget(D3D11RenderTarget* target) {
  if (target == nullptr) {
    Log(LogSeverity::Error, "Attempted to add an invalid multi-target to the render target with name '" + name_ + "'");
    return;
  }
  if (multi_targets_.size() >= kMaxMultiTargets) {
    Log(LogSeverity::Warning, "Attempted to add more than " + std::to_string(kMaxMultiTargets) +
                                  " multi-targets to the render target with name '" + name_ + "'");
    return;
  }
  multi_targets_.push_back(target);
  if (target != this) {
    target->listed_by_.push_back(this);
  }
}

// Only texture targets have a queue; for the others this does nothing.
void D3D11RenderTarget::Draw(const D3D11Frame& frame) {
  if (!render_queue_.empty()) {
    render_queue_->Draw(frame);
  }
}

void D3D11RenderTarget::RemoveElement(D3D11RenderElement* element) {
  if (!render_queue_.empty()) {
    render_queue_->Remove(element);
  }
}

D3D11Effect* D3D11RenderTarget::post_processing() { return post_processing_.get(); }

// The target keeps the effect through the content reference, and post_processing() returns null
// once it is gone.
void D3D11RenderTarget::set_post_processing(D3D11Effect* effect) { post_processing_.reset(effect); }

}  // namespace moxtrell
