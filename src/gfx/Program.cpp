// Linking shader pairs, and the instanced twin of a pair that reads its constants from an
// array of draw records.
#include "gfx/Program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "gfx/Shader.h"

namespace moxtrell::gfx {
namespace {

GLuint CompileStage(GLenum stage, const std::string& text) {
  const GLuint shader = glCreateShader(stage);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    std::fprintf(stderr, "gfx: the driver refused an instanced shader: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint LinkStages(GLuint vs, GLuint ps) {
  const GLuint name = glCreateProgram();
  glAttachShader(name, vs);
  glAttachShader(name, ps);
  glLinkProgram(name);
  GLint linked = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    char log[2048] = {};
    glGetProgramInfoLog(name, sizeof(log), nullptr, log);
    std::fprintf(stderr, "gfx: a shader pair does not link: %s\n", log);
    glDeleteProgram(name);
    return 0;
  }
  return name;
}

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Every read of a flattened block, name[i], becomes a read of this draw's record,
// records[instance * stride + offset + (i)].
std::string RedirectReads(std::string glsl, const std::string& name, const std::string& replacement_prefix) {
  const std::string token = name + "[";
  std::size_t at = 0;
  while ((at = glsl.find(token, at)) != std::string::npos) {
    if (at > 0 && IdentifierChar(glsl[at - 1])) {
      at += token.size();
      continue;
    }
    std::size_t close = at + token.size();
    for (int depth = 1; close < glsl.size(); ++close) {
      if (glsl[close] == '[') ++depth;
      if (glsl[close] == ']' && --depth == 0) break;
    }
    if (close >= glsl.size()) break;
    const std::string inner = glsl.substr(at + token.size(), close - at - token.size());
    const std::string replacement = replacement_prefix + "(" + inner + ")]";
    glsl.replace(at, close + 1 - at, replacement);
    at += replacement.size();
  }
  return glsl;
}

std::string InstancedSource(const ShaderCode& code, const std::vector<Program::Entry>& entries,
                            std::uint32_t record_registers, std::uint32_t max_instances) {
  const bool vertex = code.stage == ShaderCode::Stage::Vertex;
  std::string glsl = code.glsl;
  const std::string index = vertex ? "gl_InstanceID" : "mx_instance_in";
  for (const ShaderCode::Block& block : code.blocks) {
    // The block's own declaration goes; its reads go to the records.
    const std::string open = "uniform " + block.name + "_block {";
    std::size_t at = glsl.find(open);
    if (at != std::string::npos) {
      const std::size_t start = glsl.rfind("layout(", at);
      const std::size_t end = glsl.find("};", at);
      if (start != std::string::npos && end != std::string::npos) glsl.erase(start, end + 2 - start);
    }
    std::uint32_t offset = 0;
    for (const Program::Entry& entry : entries) {
      if (entry.slot == block.slot) offset = entry.offset / 16;
    }
    glsl = RedirectReads(glsl, block.name,
                         "mx_records[" + index + " * " + std::to_string(record_registers) + " + " +
                             std::to_string(offset) + " + ");
  }
  std::string declarations = "layout(std140, binding = " + std::to_string(Program::kRecordBinding) +
                             ") uniform mx_record_block { vec4 mx_records[" +
                             std::to_string(record_registers * max_instances) + "]; };\n";
  declarations += "layout(location = " + std::to_string(Program::kInstanceLocation) + ") flat " +
                  (vertex ? "out int mx_instance_out;\n" : "in int mx_instance_in;\n");
  // After #version and any #extension lines.
  std::size_t insert = glsl.find('\n') + 1;
  for (std::size_t next = glsl.find("#extension", insert); next == insert; next = glsl.find("#extension", insert)) {
    insert = glsl.find('\n', next) + 1;
  }
  glsl.insert(insert, declarations);
  if (vertex) {
    const std::string main = "void main()\n{\n";
    const std::size_t body = glsl.find(main);
    if (body != std::string::npos) glsl.insert(body + main.size(), "    mx_instance_out = gl_InstanceID;\n");
  }
  return glsl;
}

}  // namespace

Program* Program::Link(const Shader& vs, const Shader& ps, std::uint32_t uniform_alignment,
                       std::uint32_t max_block_bytes) {
  const GLuint name = LinkStages(vs.name(), ps.name());
  if (name == 0) return nullptr;
  auto* program = new Program();
  program->name_ = name;
  program->serial_ = DeviceCore::NextSerial();
  program->vs_ = &vs;
  program->ps_ = &ps;
  bool all_flattened = true;
  for (const ShaderCode* code : {&vs.code(), &ps.code()}) {
    const bool pixel = code == &ps.code();
    for (const ShaderCode::Block& block : code->blocks) {
      program->blocks_.push_back(
          {(pixel ? DeviceCore::kPixelBlockBase : 0) + block.slot, block.slot, block.bytes, pixel});
      all_flattened = all_flattened && block.flattened;
      auto entry = std::find_if(program->entries_.begin(), program->entries_.end(),
                                [&](const Entry& e) { return e.slot == block.slot; });
      if (entry == program->entries_.end()) {
        program->entries_.push_back({block.slot, 0, 0, false, false});
        entry = program->entries_.end() - 1;
      }
      entry->bytes = std::max(entry->bytes, block.bytes);
      (pixel ? entry->pixel : entry->vertex) = true;
    }
  }
  // Each register's part of the record starts where a uniform buffer range may start.
  std::uint32_t at = 0;
  for (Entry& entry : program->entries_) {
    entry.offset = at;
    at += (std::max(entry.bytes, 16u) + uniform_alignment - 1) / uniform_alignment * uniform_alignment;
  }
  program->record_bytes_ = at;
  // A shader that reads its instance index would see the merged draw's, not its own.
  const bool reads_instance = vs.code().glsl.find("gl_InstanceID") != std::string::npos ||
                              vs.code().glsl.find("gl_BaseInstance") != std::string::npos;
  if (all_flattened && !reads_instance && at > 0) {
    program->max_instances_ = std::min<std::uint32_t>(1024, max_block_bytes / at);
  }
  for (const ShaderCode::Sampler& sampler : ps.code().samplers) program->unit_sampler_[sampler.unit] = sampler.sampler;
  program->output_mask_ = ps.code().output_mask;
  return program;
}

std::uint32_t Program::InstancedName() {
  if (instanced_tried_) return instanced_name_;
  instanced_tried_ = true;
  const std::uint32_t registers = record_bytes_ / 16;
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, InstancedSource(vs_->code(), entries_, registers, max_instances_));
  const GLuint ps = CompileStage(GL_FRAGMENT_SHADER, InstancedSource(ps_->code(), entries_, registers, max_instances_));
  if (vs != 0 && ps != 0) instanced_name_ = LinkStages(vs, ps);
  if (vs != 0) glDeleteShader(vs);
  if (ps != 0) glDeleteShader(ps);
  if (instanced_name_ != 0) instanced_serial_ = DeviceCore::NextSerial();
  return instanced_name_;
}

void Program::Destroy(bool context_alive) {
  if (context_alive) {
    if (name_ != 0) glDeleteProgram(name_);
    if (instanced_name_ != 0) glDeleteProgram(instanced_name_);
  }
  delete this;
}

}  // namespace moxtrell::gfx
