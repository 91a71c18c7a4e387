// Linking shader pairs, and the instanced twin of a pair that reads its constants from an
// array of draw records.
#include "gfx/Program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/merge/JoinedGeometry.h"
#include "gfx/Shader.h"

namespace moxtrell::gfx {
namespace {

// A register of a constant buffer that the pixel stage reads, handed over from the vertex stage.
struct PassedRegister {
  std::uint32_t slot;
  std::uint32_t index;
};

// More than this many stay in the records: the varyings are better spent on the shaders' own.
constexpr std::size_t kMaxPassedRegisters = 12;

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

// Calls replace(i) for every read name[i] of a flattened block and puts its result there.
template <typename Replace>
std::string ReplaceReads(std::string glsl, const std::string& name, const Replace& replace) {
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
    const std::string replacement = replace(glsl.substr(at + token.size(), close - at - token.size()));
    glsl.replace(at, close + 1 - at, replacement);
    at += replacement.size();
  }
  return glsl;
}

std::string PassedName(const PassedRegister& passed) {
  return "mx_pass_" + std::to_string(passed.slot) + "_" + std::to_string(passed.index);
}

// The registers of a block that the code reads, when every read names its register by a
// number; false when one computes it.
bool FixedReads(const std::string& glsl, const std::string& name, std::vector<std::uint32_t>* registers) {
  bool fixed = true;
  ReplaceReads(glsl, name, [&](const std::string& inner) {
    const bool number = !inner.empty() && inner.size() < 6 &&
                        std::all_of(inner.begin(), inner.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!number) {
      fixed = false;
    } else if (std::find(registers->begin(), registers->end(), std::stoul(inner)) == registers->end()) {
      registers->push_back(static_cast<std::uint32_t>(std::stoul(inner)));
    }
    return std::string();
  });
  return fixed;
}

// The records are one buffer texture over the whole ring, bound once: a merged draw's base
// instance is the register its first record starts at, and each draw reads the record after
// the one before. (Binding a buffer range per merged draw costs llvmpipe more than the draw
// itself.) They are fetched as texels rather than read from a storage buffer: llvmpipe
// gathers a texel fetch for a whole vector of vertices at once, where it loads from a storage
// buffer lane by lane once the vertices of a vector read different records, as those of
// repeated geometry do. The vertex stage hands its record's register to the pixel stage, and
// the registers in passed as flat varyings, so that pixels read them without a fetch.
std::string InstancedSource(const ShaderCode& code, const std::vector<Program::Entry>& entries,
                            std::uint32_t record_registers, const std::vector<PassedRegister>& passed) {
  const bool vertex = code.stage == ShaderCode::Stage::Vertex;
  std::string glsl = code.glsl;
  const std::string index = vertex ? "mx_record" : "mx_instance_in";
  const auto record_register = [&](const std::uint32_t& slot) {
    std::uint32_t offset = 0;
    for (const Program::Entry& entry : entries) {
      if (entry.slot == slot) offset = entry.offset / 16;
    }
    return "texelFetch(mx_records, " + index + " + " + std::to_string(offset) + " + ";
  };
  for (const ShaderCode::Block& block : code.blocks) {
    // The block's own declaration goes; its reads go to the records or the passed registers.
    const std::string open = "uniform " + block.name + "_block {";
    std::size_t at = glsl.find(open);
    if (at != std::string::npos) {
      const std::size_t start = glsl.rfind("layout(", at);
      const std::size_t end = glsl.find("};", at);
      if (start != std::string::npos && end != std::string::npos) glsl.erase(start, end + 2 - start);
    }
    const bool handed = !vertex && std::any_of(passed.begin(), passed.end(),
                                               [&](const PassedRegister& p) { return p.slot == block.slot; });
    const std::string prefix = record_register(block.slot);
    glsl = ReplaceReads(glsl, block.name, [&](const std::string& inner) {
      return handed ? PassedName({block.slot, static_cast<std::uint32_t>(std::stoul(inner))})
                    : prefix + "(" + inner + "))";
    });
  }
  std::string declarations =
      vertex ? "#extension GL_ARB_shader_draw_parameters : require\nint mx_record;\nuniform int mx_span;\n"
               "layout(location = " + std::to_string(JoinedGeometry::kPlaceLocation) + ") in int mx_place;\n"
             : "";
  declarations += "layout(binding = " + std::to_string(Program::kRecordUnit) + ") uniform samplerBuffer mx_records;\n";
  declarations += "layout(location = " + std::to_string(Program::kInstanceLocation) + ") flat " +
                  (vertex ? "out int mx_instance_out;\n" : "in int mx_instance_in;\n");
  // Matched by name: the linker places them where the shaders' own varyings are not.
  for (const PassedRegister& p : passed) {
    declarations += std::string("flat ") + (vertex ? "out" : "in") + " vec4 " + PassedName(p) + ";\n";
  }
  // After #version and any #extension lines.
  std::size_t insert = glsl.find('\n') + 1;
  for (std::size_t next = glsl.find("#extension", insert); next == insert; next = glsl.find("#extension", insert)) {
    insert = glsl.find('\n', next) + 1;
  }
  glsl.insert(insert, declarations);
  if (vertex) {
    const std::string main = "void main()\n{\n";
    const std::size_t body = glsl.find(main);
    // A run drawn as repeated geometry is one instance; its draws are told apart by vertex.
    // One drawn as joined geometry carries each vertex's draw beside it (span below 0).
    std::string start =
        "    mx_record = gl_BaseInstanceARB + (mx_span > 0 ? gl_VertexID / mx_span : mx_span < 0 ? mx_place : "
        "gl_InstanceID) * " +
        std::to_string(record_registers) + ";\n    mx_instance_out = mx_record;\n";
    for (const PassedRegister& p : passed) {
      start += "    " + PassedName(p) + " = " + record_register(p.slot) + std::to_string(p.index) + ");\n";
    }
    if (body != std::string::npos) glsl.insert(body + main.size(), start);
  }
  return glsl;
}

}  // namespace

Program* Program::Link(const Shader& vs, const Shader& ps, std::uint32_t uniform_alignment,
                       bool draw_parameters) {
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
  // Nor can one that reads its vertex index be drawn from repeated geometry.
  program->reads_vertex_id_ = vs.code().glsl.find("gl_VertexID") != std::string::npos;
  if (all_flattened && !reads_instance && at > 0 && draw_parameters) {
    program->max_instances_ = kMaxMergedDraws;
  }
  for (const ShaderCode::Sampler& sampler : ps.code().samplers) program->unit_sampler_[sampler.unit] = sampler.sampler;
  program->output_mask_ = ps.code().output_mask;
  const std::string& pixel = ps.code().glsl;
  program->reads_rows_ = pixel.find("gl_FragCoord") != std::string::npos || pixel.find("dFdy") != std::string::npos ||
                         pixel.find("interpolateAt") != std::string::npos ||
                         pixel.find("gl_SamplePosition") != std::string::npos;
  return program;
}

std::uint32_t Program::InstancedName() {
  if (instanced_tried_) return instanced_name_;
  instanced_tried_ = true;
  const std::uint32_t registers = record_bytes_ / 16;
  std::vector<PassedRegister> passed;
  for (const ShaderCode::Block& block : ps_->code().blocks) {
    std::vector<std::uint32_t> read;
    if (!FixedReads(ps_->code().glsl, block.name, &read)) continue;
    for (const std::uint32_t& index : read) passed.push_back({block.slot, index});
  }
  if (passed.size() > kMaxPassedRegisters) passed.clear();
  // Without room for the passed registers, the pixel stage reads the records itself.
  for (int attempt = 0; attempt < 2 && instanced_name_ == 0; ++attempt) {
    if (attempt == 1) {
      if (passed.empty()) break;
      passed.clear();
    }
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, InstancedSource(vs_->code(), entries_, registers, passed));
    const GLuint ps = CompileStage(GL_FRAGMENT_SHADER, InstancedSource(ps_->code(), entries_, registers, passed));
    if (vs != 0 && ps != 0) instanced_name_ = LinkStages(vs, ps);
    if (vs != 0) glDeleteShader(vs);
    if (ps != 0) glDeleteShader(ps);
  }
  if (instanced_name_ != 0) {
    instanced_serial_ = DeviceCore::NextSerial();
    span_location_ = glGetUniformLocation(instanced_name_, "mx_span");
  }
  return instanced_name_;
}

void Program::SetSpan(std::int32_t span) {
  if (span == span_ || span_location_ < 0) return;
  glProgramUniform1i(instanced_name_, span_location_, span);
  span_ = span;
}

void Program::Destroy(bool context_alive) {
  if (context_alive) {
    if (name_ != 0) glDeleteProgram(name_);
    if (instanced_name_ != 0) glDeleteProgram(instanced_name_);
  }
  delete this;
}

}  // namespace moxtrell::gfx
