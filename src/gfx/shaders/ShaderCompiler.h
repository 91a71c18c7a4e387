// HLSL compilation: source files to the layer's shader code, with the compiler's messages as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Result.h"

namespace moxtrell::gfx {

class Blob;

namespace CompileFlag {
constexpr std::uint32_t EnableStrictness = 0x800;
// Matrices in constant buffers are read row by row, so row-major matrices upload unchanged.
constexpr std::uint32_t PackMatrixRowMajor = 0x8;
}  // namespace CompileFlag

// Compiles one entry point of an HLSL file for a profile ("vs_4_0", "ps_4_0"; any vs_ or
// ps_ profile is accepted). On success *code receives the code for CreateVertexShader,
// CreatePixelShader and CreateInputLayout. Whenever the compiler says anything, errors or
// only warnings, *messages receives its text (zero-terminated); with errors the result is
// E_FAIL and there is no code. A file that cannot be read fails with
// D3D11_ERROR_FILE_NOT_FOUND and no messages; so does anything but a regular file (a named
// pipe, a device), which is never read. #include is resolved relative to the file and reads
// regular files only; given an include folder, an include that leads outside it is refused
// with a compile error and one that names an absolute path is taken inside it.
HRESULT CompileFromFile(const std::string& path, const char* function, const char* profile, std::uint32_t flags,
                        Blob** code, Blob** messages, const std::string& include_folder = "");

// The same for source held in memory; name appears in the messages.
HRESULT CompileFromMemory(const std::string& source, const std::string& name, const char* function,
                          const char* profile, std::uint32_t flags, Blob** code, Blob** messages);

// A compile error of the file at path for code made from its function that the driver then
// refused (driver_text: the driver's own log): the line of the function, and the driver's first
// error.
std::string DriverRefusal(const std::string& path, const char* function, const std::string& driver_text);

struct ShaderEntry {
  const char* function;
  const char* profile;
};

// Translates every entry point of every source on as many threads as there are cores, so that
// the compiles that follow on the calling thread, one file at a time and in their own order,
// find the code of the same texts ready. Those compiles still read their files and report
// their messages themselves: nothing here is reported, and a text that fails, or that differs
// from what its file holds by then, is simply compiled again there.
void CompileAhead(const std::vector<std::string>& sources, const std::vector<ShaderEntry>& entries,
                  std::uint32_t flags);

}  // namespace moxtrell::gfx
