// Texts of the graphics layer's result codes.
#include "gfx/Result.h"

#include <cstdio>

namespace moxtrell::gfx {

std::string ErrorText(HRESULT code) {
  // Codes with a text of their own are answered here; every other code falls through to the
  // formatted texts below, which are built in a 64-byte buffer that the returned std::string
  // copies.
  switch (code) {
    case S_OK:
      return "The operation completed successfully.";
    case S_FALSE:
      return "The operation completed, but did nothing.";
    case E_NOTIMPL:
      return "Not implemented";
    case E_POINTER:
      return "Invalid pointer";
    case E_FAIL:
      return "Unspecified error";
    case E_OUTOFMEMORY:
      return "Not enough memory resources are available to complete this operation.";
    case E_INVALIDARG:
      return "The parameter is incorrect.";
    case DXGI_ERROR_INVALID_CALL:
      return "The application made a call that is invalid. Either the parameters of the call or "
             "the state of some object was incorrect.";
    case DXGI_ERROR_NOT_FOUND:
      return "The object was not found.";
    case DXGI_ERROR_UNSUPPORTED:
      return "The requested functionality is not supported by the device or the driver.";
    case DXGI_ERROR_DEVICE_REMOVED:
      return "The graphics device is gone: its OpenGL context was destroyed.";
    case D3D11_ERROR_FILE_NOT_FOUND:
      return "The file was not found.";
    case E_PATH_IS_FOLDER:
      return "The path names a folder, not a file.";
    case E_INVALID_IMAGE:
      return "The image file could not be decoded.";
    default:
      break;
  }
  char text[64];
  const auto bits = static_cast<std::uint32_t>(code);
  // The range is tested on the unsigned bits, so failure codes compare in order rather than as
  // negative numbers. Example: 0x80040205 keeps 0x205, and minus 0x200 that gives "IDispatch error
  // #5"; 0x887A0003 matches no case and lies outside the range, so it reads "Unknown error
  // 0x887A0003".
  if (bits >= 0x80040201u && bits <= 0x8004FFFFu) {
    std::snprintf(text, sizeof(text), "IDispatch error #%d", static_cast<int>((bits & 0xFFFFu) - 0x200u));
  } else {
    std::snprintf(text, sizeof(text), "Unknown error 0x%0lX", static_cast<unsigned long>(bits));
  }
  return text;
}

}  // namespace moxtrell::gfx
