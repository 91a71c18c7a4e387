// Result codes of the graphics layer, shaped like the platform's HRESULTs, and their texts.
#pragma once

#include <cstdint>
#include <string>

namespace moxtrell::gfx {

// Negative values are failures, zero and positive values successes.
using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DXGI_ERROR_INVALID_CALL = static_cast<HRESULT>(0x887A0001u);
constexpr HRESULT DXGI_ERROR_NOT_FOUND = static_cast<HRESULT>(0x887A0002u);
constexpr HRESULT DXGI_ERROR_UNSUPPORTED = static_cast<HRESULT>(0x887A0004u);
constexpr HRESULT DXGI_ERROR_DEVICE_REMOVED = static_cast<HRESULT>(0x887A0005u);
constexpr HRESULT D3D11_ERROR_FILE_NOT_FOUND = static_cast<HRESULT>(0x887C0002u);
// A file was asked for where the path names a folder.
constexpr HRESULT E_PATH_IS_FOLDER = static_cast<HRESULT>(0x8007010Bu);
// An image file was found but its contents could not be decoded.
constexpr HRESULT E_INVALID_IMAGE = static_cast<HRESULT>(0x88760B59u);

inline bool Succeeded(HRESULT code) { return code >= 0; }
inline bool Failed(HRESULT code) { return code < 0; }

// The text for a code, as the engine appends it to "(" + call name + ") ". Codes without
// a text of their own read "IDispatch error #n" (0x80040201 to 0x8004FFFF) or
// "Unknown error 0x...".
std::string ErrorText(HRESULT code);

}  // namespace moxtrell::gfx
