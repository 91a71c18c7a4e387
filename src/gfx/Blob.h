// A block of bytes handed out by the layer: compiled shader code or compiler messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Result.h"
#include "gfx/Unknown.h"

namespace moxtrell::gfx {

class Blob : public Unknown {
 public:
  static HRESULT Create(std::size_t size, Blob** blob);
  // A message blob: the text with a terminating zero byte, as the compiler's messages come.
  static Blob* FromText(const std::string& text);
  static Blob* FromBytes(std::vector<std::uint8_t> bytes);

  void* GetBufferPointer() { return data_.data(); }
  std::size_t GetBufferSize() const { return data_.size(); }

 private:
  Blob() = default;

  std::vector<std::uint8_t> data_;
};

}  // namespace moxtrell::gfx
