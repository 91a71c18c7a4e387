// Shader objects from the layer's code blobs.
#include "gfx/Shader.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <string>

#include "gfx/DeviceCore.h"

namespace moxtrell::gfx {
namespace {

thread_local std::string refusal;

}  // namespace

const std::string& Shader::last_refusal() { return refusal; }

Shader::~Shader() {
  core()->ForgetShader(serial());
  if (name_ != 0 && gl()) glDeleteShader(name_);
}

HRESULT Shader::Build(const void* bytecode, std::size_t size, ShaderCode::Stage stage) {
  if (!ShaderCode::Parse(bytecode, size, &code_) || code_.stage != stage) return E_INVALIDARG;
  if (!gl()) return DXGI_ERROR_DEVICE_REMOVED;
  name_ = glCreateShader(stage == ShaderCode::Stage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const char* text = code_.glsl.c_str();
  glShaderSource(name_, 1, &text, nullptr);
  glCompileShader(name_);
  GLint compiled = GL_FALSE;
  glGetShaderiv(name_, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    // The translator produced GLSL the driver refuses: a fault of the layer, worth a trace.
    char log[2048] = {};
    glGetShaderInfoLog(name_, sizeof(log), nullptr, log);
    refusal = log;
    std::fprintf(stderr, "gfx: the driver refused a translated shader: %s\n%s\n", log, text);
    return E_INVALIDARG;
  }
  return S_OK;
}

}  // namespace moxtrell::gfx
