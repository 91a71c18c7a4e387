// What the render device draws from, kept below everything it draws so that cameras and targets
// enter and leave it without reaching up to the device: the script targets by name, and the
// frame's queue of camera and target pairs. It holds both without owning them: a camera or
// target that is deleted blanks its entries, and a blank camera or target is never read.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace moxtrell {

class D3D11Camera;
class D3D11RenderTarget;
struct D3D11Frame;

class D3D11RenderRegistry {
 public:
  using FramePair = std::pair<D3D11Camera*, D3D11RenderTarget*>;

  struct NamedTarget {
    std::string name;
    D3D11RenderTarget* target;
  };

  // Never released: cameras and targets may be deleted until the process ends.
  static D3D11RenderRegistry& Instance();

  // A name that is taken already keeps its first target, with warnings saying so.
  void AddRenderTarget(const std::string& name, D3D11RenderTarget* target);
  void RemoveRenderTarget(const D3D11RenderTarget* target);
  // Null, after a warning, for a name no target has.
  D3D11RenderTarget* GetRenderTarget(const std::string& name) const;

  void QueueRender(D3D11Camera* camera, D3D11RenderTarget* target) { frame_queue_.emplace_back(camera, target); }
  void ForgetCamera(const D3D11Camera* camera);
  void ForgetRenderTarget(const D3D11RenderTarget* target);

  // The frame record being drawn, whose camera and target a deletion blanks as well; null
  // between pairs.
  void set_drawing(D3D11Frame* frame) { drawing_ = frame; }

  const std::vector<NamedTarget>& render_targets() const { return render_targets_; }
  // The device draws the pairs by index, so that a deletion meanwhile only blanks entries, then
  // empties the queue.
  std::vector<FramePair>& frame_queue() { return frame_queue_; }

 private:
  // Blanks every entry and the record's field that names the camera or target that goes.
  void Forget(const void* gone);

  std::vector<NamedTarget> render_targets_;
  std::vector<FramePair> frame_queue_;
  D3D11Frame* drawing_ = nullptr;
};

}  // namespace moxtrell
