// The script targets by name and the frame's queue of camera and target pairs.
#include "d3d11/D3D11RenderRegistry.h"

#include <algorithm>

#include "core/Log.h"
#include "d3d11/D3D11Frame.h"

namespace moxtrell {

D3D11RenderRegistry& D3D11RenderRegistry::Instance() {
  static auto* registry = new D3D11RenderRegistry();
  return *registry;
}

void D3D11RenderRegistry::AddRenderTarget(const std::string& name, D3D11RenderTarget* target) {
  for (const NamedTarget& registered : render_targets_) {
    if (registered.name == name) {
      Log(LogSeverity::Warning, "Attempted to add a render target with an already existing name '" + name + "'");
      // A script that makes its target at the top level makes a second one on every hot
      // reload, and the picture goes black with nothing else to say why.
      Log(LogSeverity::Warning, "The render target '" + name + "' made before keeps the name: what is spawned into '" +
                                    name + "' goes to it, and this new one shows none of it when rendered; make "
                                    "each render target once, in Game.Initialise");
      return;
    }
  }
  render_targets_.push_back({name, target});
  Log(LogSeverity::Info, "Added render target '" + name + "'");
}

void D3D11RenderRegistry::RemoveRenderTarget(const D3D11RenderTarget* target) {
  auto found = std::find_if(render_targets_.begin(), render_targets_.end(),
                            [target](const NamedTarget& registered) { return registered.target == target; });
  if (found != render_targets_.end()) {
    render_targets_.erase(found);
  }
}

D3D11RenderTarget* D3D11RenderRegistry::GetRenderTarget(const std::string& name) const {
  for (const NamedTarget& registered : render_targets_) {
    if (registered.name == name) {
      return registered.target;
    }
  }
  Log(LogSeverity::Warning, "Attempted to retrieve a non-existant render target '" + name + "'");
  return nullptr;
}

void D3D11RenderRegistry::ForgetCamera(const D3D11Camera* camera) { Forget(camera); }

void D3D11RenderRegistry::ForgetRenderTarget(const D3D11RenderTarget* target) { Forget(target); }

void D3D11RenderRegistry::Forget(const void* gone) {
  // A camera and a target that both live never share an address: one comparison serves both.
  for (FramePair& pair : frame_queue_) {
    if (pair.first == gone) {
      pair.first = nullptr;
    }
    if (pair.second == gone) {
      pair.second = nullptr;
    }
  }
  if (drawing_ != nullptr) {
    if (drawing_->camera == gone) {
      drawing_->camera = nullptr;
    }
    if (drawing_->target == gone) {
      drawing_->target = nullptr;
    }
  }
}

}  // namespace moxtrell
