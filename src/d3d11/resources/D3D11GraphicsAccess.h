// How the renderer's resources reach the render device: the graphics layer's device and
// immediate context, the record of bound state, and the text of a failed call.
#pragma once

#include <string>

#include "content/Content.h"
#include "core/Log.h"
#include "core/SharedPtr.h"
#include "d3d11/resources/D3D11BoundState.h"
#include "gfx/Result.h"
#include "gfx/Unknown.h"

namespace moxtrell::gfx {
class Device;
class DeviceContext;
}  // namespace moxtrell::gfx

namespace moxtrell {

// What the resources reach of the render device, which sets itself here when it has made its
// device and context and clears itself when it disposes of them.
class IGraphicsAccess {
 public:
  virtual gfx::Device* device() const = 0;
  virtual gfx::DeviceContext* context() const = 0;
  virtual D3D11BoundState& bound() = 0;

 protected:
  ~IGraphicsAccess() = default;
};

void SetGraphicsAccess(IGraphicsAccess* access);

// Null while no device is set.
gfx::Device* GraphicsDevice();
gfx::DeviceContext* GraphicsContext();

// The device's record of what is bound. Resources reach it also while the device itself is
// being released at exit (its default states and textures go with it) and after it is gone
// (content is released later): without a device a spare record stands in.
D3D11BoundState& GraphicsBound();

// "(" + call + ") " + the layer's text for the code: the text of every fatal creation failure.
std::string GraphicsErrorText(const gfx::HRESULT& code, const std::string& call);

// A failed creation is fatal, with the text of the call and the operation as context. Every
// creating caller treats any result but S_OK as a failure. The caller passes its own __LINE__,
// so the assertion names the call that failed, not this helper.
inline void CheckCreated(const gfx::HRESULT& result, const std::string& call, const std::string& context,
                         const int& line) {
  if (result != gfx::S_OK) {
    Assert(GraphicsErrorText(result, call), context, line);
  }
}

// The load of a file whose graphics call failed: a first load stops as CheckCreated would, a
// reload logs the same text with the file's path and keeps what it had.
LoadResult FailedLoadCall(const gfx::HRESULT& result, const std::string& call, const std::string& context,
                          const std::string& path, const int& line);

// Releases a layer object that a valid holder must have; a missing one is the null-pointer
// assertion with the holder's context and the caller's line. The slot is cleared before the
// object goes, so nothing reached from its release sees it still held.
template <typename T>
void ReleaseHeld(T*& object, const std::string& context, const int& line) {
  if (object == nullptr) {
    Assert(kNullPointerMessage, context, line);
  }
  gfx::ReleaseReference(object);
}

// Puts a newly made object in the holder's slot. The one it replaces may still be on the
// pipeline; the record, seeing the holder's new object, lets its next Set bind again.
template <typename T>
void ReplaceHeld(T*& slot, T* made) {
  if (slot != nullptr) {
    slot->Release();
  }
  slot = made;
}

}  // namespace moxtrell
