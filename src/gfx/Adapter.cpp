// Adapter descriptions from the OpenGL renderer string.
#include "gfx/Adapter.h"

#include <epoxy/gl.h>

#include <cstring>
#include <string>

namespace moxtrell::gfx {
namespace {

// NVIDIA's memory query, in kibibytes; other drivers do not tell.
constexpr GLenum kDedicatedVideoMemoryKb = 0x9047;

// Decodes UTF-8 by its lead byte: 0xF0 and up takes three continuation bytes, 0xE0 two, 0xC0 one,
// and any other byte is its own code. Codes from 0x10000 up become a surrogate pair. For example,
// U+1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00. One slot is always kept for the
// terminating zero.
void ToUtf16(const std::string& text, char16_t* out, std::size_t capacity) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size() && n + 1 < capacity;) {
    const auto c = static_cast<unsigned char>(text[i]);
    char32_t code = c;
    int extra = 0;
    if (c >= 0xF0) {
      code = c & 0x07;
      extra = 3;
    } else if (c >= 0xE0) {
      code = c & 0x0F;
      extra = 2;
    } else if (c >= 0xC0) {
      code = c & 0x1F;
      extra = 1;
    }
    ++i;
    // A sequence cut short at the end of the text keeps whatever continuation bytes there are.
    for (int k = 0; k < extra && i < text.size(); ++k, ++i) code = (code << 6) | (text[i] & 0x3F);
    if (code >= 0x10000) {
      // A pair needs two slots plus the terminator. When they do not fit, the text ends here
      // rather than keeping half a pair.
      if (n + 2 >= capacity) break;
      code -= 0x10000;
      out[n++] = static_cast<char16_t>(0xD800 + (code >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out[n++] = static_cast<char16_t>(code);
    }
  }
  out[n] = u'\0';
}

}  // namespace

HRESULT Adapter::GetDesc(AdapterDesc* desc) const {
  if (desc == nullptr) return E_INVALIDARG;
  *desc = AdapterDesc{};
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer != nullptr ? renderer : "No current OpenGL context";
  std::strncpy(desc->DescriptionUtf8, name.c_str(), sizeof(desc->DescriptionUtf8) - 1);
  ToUtf16(name, desc->Description, sizeof(desc->Description) / sizeof(desc->Description[0]));
  // No OpenGL query is made without a current context.
  if (renderer != nullptr && epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
    GLint kilobytes = 0;
    glGetIntegerv(kDedicatedVideoMemoryKb, &kilobytes);
    // Kibibytes to bytes: 8388608 gives 8 GiB.
    desc->DedicatedVideoMemory = static_cast<std::size_t>(kilobytes) * 1024;
  }
  return S_OK;
}

}  // namespace moxtrell::gfx
