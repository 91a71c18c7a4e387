// Byte blobs.
#include "gfx/Blob.h"

#include <new>

namespace moxtrell::gfx {

// Zero-filled bytes. A size of 0 gives an empty blob whose pointer may be null.
HRESULT Blob::Create(std::size_t size, Blob** blob) {
  if (blob == nullptr) return E_POINTER;
  *blob = new (std::nothrow) Blob();
  if (*blob == nullptr) return E_OUTOFMEMORY;
  (*blob)->data_.assign(size, 0);
  return S_OK;
}

Blob* Blob::FromText(const std::string& text) {
  Blob* blob = new Blob();
  blob->data_.assign(text.begin(), text.end());
  // "ab" gives a blob of three bytes.
  blob->data_.push_back(0);
  return blob;
}

Blob* Blob::FromBytes(std::vector<std::uint8_t> bytes) {
  Blob* blob = new Blob();
  blob->data_ = std::move(bytes);
  return blob;
}

}  // namespace moxtrell::gfx
