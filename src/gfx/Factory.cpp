// The adapter factory.
#include "gfx/Factory.h"

#include <new>

#include "gfx/Adapter.h"

namespace moxtrell::gfx {

// A null out-pointer gives E_POINTER; a failed allocation gives E_OUTOFMEMORY with *factory null.
HRESULT CreateFactory(Factory** factory) {
  if (factory == nullptr) return E_POINTER;
  *factory = new (std::nothrow) Factory();
  return *factory != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The out-pointer is cleared first, so any index but 0 leaves it null with DXGI_ERROR_NOT_FOUND.
HRESULT Factory::EnumAdapters(std::uint32_t index, Adapter** adapter) {
  if (adapter == nullptr) return E_POINTER;
  *adapter = nullptr;
  if (index != 0) return DXGI_ERROR_NOT_FOUND;
  *adapter = Adapter::Create();
  return S_OK;
}

}  // namespace moxtrell::gfx
