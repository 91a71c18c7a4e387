// The one set of render settings: vertical sync, render resolution and invert-Y.
#include "d3d11/resources/D3D11RenderSettings.h"

#include "core/AllocatedMemory.h"
#include "core/SharedPtr.h"

namespace moxtrell {

D3D11RenderSettings* D3D11RenderSettings::Instance() {
  static SharedPtr<D3D11RenderSettings> instance(AllocatedMemory::Construct<D3D11RenderSettings>());
  return instance.get();
}

}  // namespace moxtrell
