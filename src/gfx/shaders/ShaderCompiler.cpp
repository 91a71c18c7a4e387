// HLSL through shaderc to SPIR-V, then SPIRV-Cross to GLSL 4.50 laid out for the device:
// locations by semantic, registers as bindings, constant buffers read as HLSL packs them.
#include "gfx/shaders/ShaderCompiler.h"

#include <pthread.h>
#include <shaderc/shaderc.h>
#include <spirv_cross/spirv_cross_c.h>

#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
// GCC 12 with the sanitizers takes the regex compiler's own std::function states for "maybe
// used uninitialized" (libstdc++'s regex_automaton.h, a false alarm): silenced for that header.
// Clang has no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <vector>

#include "files/RegularFile.h"
#include "jobs/ParallelJobs.h"
#include "gfx/Blob.h"
#include "gfx/DeviceCore.h"
#include "gfx/SemanticRegistry.h"
#include "gfx/shaders/ShaderCache.h"
#include "gfx/ShaderCode.h"

namespace moxtrell::gfx {
namespace {

std::string Directory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The compiler and the translator recurse as deep as an expression nests: the parser (and its
// preprocessor, for macro arguments) once per level of brackets, the translator once per term
// of an expression, which an unrolled loop makes as long as its iterations. A thread's usual
// 8 MB overflows at a 21 x 21 unrolled blur or 5,000 nested parentheses, so compiles run on a
// thread of their own with a large stack (address space: only the pages a compile reaches are
// ever backed), and what would need more than that stack is refused as a compile error.
constexpr std::size_t kLargestStack = std::size_t{512} << 20;
// Compiles in parallel (the job pool's) take turns for these stacks, so that together they
// reserve at most this many: a process under an address-space limit keeps room for the rest.
constexpr int kLargeStacksAtOnce = 2;
// Under a tight address-space limit a smaller stack is taken, and less is accepted on it.
constexpr std::size_t kSmallestStack = std::size_t{64} << 20;
// What one level costs at most, with a margin of four over what was measured: a level of
// brackets in the parser, and a word of SPIR-V in the translator (an unrolled term is about 37
// words and 16 to 32 KB).
constexpr std::size_t kStackPerNesting = 16 * 1024;
constexpr std::size_t kStackPerWord = 4 * 1024;

// Runs work on a new thread with the largest stack the system grants, from kLargestStack down
// to kSmallestStack; work is given that size. False when no such thread could be started.
bool OnLargeStack(const std::function<void(std::size_t)>& work) {
  static std::mutex mutex;
  static std::condition_variable released;
  static int running = 0;
  std::unique_lock<std::mutex> turn(mutex);
  released.wait(turn, [] { return running < kLargeStacksAtOnce; });
  ++running;
  turn.unlock();
  struct Done {
    ~Done() {
      {
        std::lock_guard<std::mutex> lock(mutex);
        --running;
      }
      released.notify_one();
    }
  } done;
  struct Call {
    const std::function<void(std::size_t)>* work;
    std::size_t stack;
  };
  for (std::size_t stack = kLargestStack; stack >= kSmallestStack; stack /= 2) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread;
    Call call{&work, stack};
    const bool started = pthread_attr_setstacksize(&attributes, stack) == 0 &&
                         pthread_create(&thread, &attributes, [](void* data) -> void* {
                           const Call* on = static_cast<const Call*>(data);
                           (*on->work)(on->stack);
                           return nullptr;
                         }, &call) == 0;
    pthread_attr_destroy(&attributes);
    if (started) {
      pthread_join(thread, nullptr);
      return true;
    }
  }
  return false;
}

// How deep brackets of any kind nest in a text, comments left out.
std::size_t NestingDepth(const std::string& text) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      i = std::min(text.find('\n', i), text.size());
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '(' || c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::string NestingRefusal(std::size_t depth, std::size_t stack) {
  return "brackets nest " + std::to_string(depth) + " deep, more than the compiler can take (" +
         std::to_string(stack / kStackPerNesting) + ")";
}

// The includes of one compile: which file named each file it read, so that a file that
// includes itself, directly or through others, is found before the preprocessor loops on it.
struct IncludeChain {
  std::string root;
  // The folder no include may leave (the game's), or empty for none.
  std::string folder;
  std::map<std::string, std::string> named_by;
  // The stack the compile runs on, which bounds how deep an included file may nest.
  std::size_t stack = kSmallestStack;
};

// Nesting deeper than any real shader goes is a loop in all but name.
constexpr int kMaxIncludeDepth = 32;

// One name for one file, whatever "./" or "../" the includes spell it with.
std::string FileKey(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// Records that requesting includes requested and tells whether requested is requesting
// itself or one of the files that led to it.
bool IncludesItself(IncludeChain* chain, const std::string& requesting, const std::string& requested) {
  for (std::string at = requesting; !at.empty();) {
    if (at == requested) return true;
    const auto parent = chain->named_by.find(at);
    if (parent == chain->named_by.end()) break;
    at = parent->second;
  }
  chain->named_by[requested] = requesting;
  return false;
}

// Include files are read relative to the file that names them.
struct IncludedFile {
  shaderc_include_result result{};
  std::string name;
  std::string content;
};

shaderc_include_result* ResolveInclude(void* base, const char* requested, int, const char* requesting,
                                       size_t depth) {
  auto* file = new IncludedFile();
  auto* chain = static_cast<IncludeChain*>(base);
  const std::string from = requesting != nullptr && requesting[0] != '\0' ? requesting : chain->root;
  file->name = requested[0] == '/' ? requested : Directory(from) + requested;
  // Inside the folder, as every path the game names: "/common.hlsl" is the folder's own.
  const std::string& folder = chain->folder;
  if (!folder.empty() && requested[0] == '/') {
    const std::size_t start = file->name.find_first_not_of('/');
    file->name = folder + "/" + (start == std::string::npos ? "" : file->name.substr(start));
  }
  FileKind kind = FileKind::Missing;
  if (!folder.empty() && (file->name.compare(0, folder.size() + 1, folder + "/") != 0 ||
                          ClimbsOut(file->name.substr(folder.size() + 1)))) {
    file->content = "Cannot open include file '" + std::string(requested) + "' (it leads outside the game directory)";
    file->name.clear();
  } else if (depth > kMaxIncludeDepth) {
    file->content = "Include file '" + std::string(requested) + "' is nested more than " +
                    std::to_string(kMaxIncludeDepth) + " files deep";
    file->name.clear();
  } else if (IncludesItself(chain, FileKey(from), FileKey(file->name))) {
    file->content = "Include file '" + std::string(requested) + "' includes itself";
    file->name.clear();
  } else if (!ReadRegularFile(file->name, &file->content, &kind)) {
    file->content = "Cannot open include file '" + std::string(requested) + "'" +
                    (kind == FileKind::Other ? std::string(" (") + kNotAFile + ")" : "");
    file->name.clear();
  } else if (NestingDepth(file->content) > chain->stack / kStackPerNesting) {
    file->content = "Include file '" + std::string(requested) + "': " +
                    NestingRefusal(NestingDepth(file->content), chain->stack);
    file->name.clear();
  }
  file->result.source_name = file->name.c_str();
  file->result.source_name_length = file->name.size();
  file->result.content = file->content.c_str();
  file->result.content_length = file->content.size();
  file->result.user_data = file;
  return &file->result;
}

void ReleaseInclude(void*, shaderc_include_result* result) { delete static_cast<IncludedFile*>(result->user_data); }

// Where each register class starts among the compiler's bindings. Resources that name no
// register take the first free one of their own class, as Direct3D's compiler gives them
// (textures t0, t1..., samplers s0..., constant buffers b0...), rather than one count for all.
constexpr std::uint32_t kSamplerBindings = 128;
constexpr std::uint32_t kBlockBindings = 160;

// The line (from 1) of source where pattern first matches, or 0.
std::size_t LineOf(const std::string& source, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(source, match, std::regex(pattern))) return 0;
  const auto start = source.begin() + match.position(0);
  return static_cast<std::size_t>(std::count(source.begin(), start, '\n')) + 1;
}

// How HLSL spells a member's type: float, int3, uint2, bool, float4x4...
std::string HlslTypeName(spvc_type type) {
  const spvc_basetype base = spvc_type_get_basetype(type);
  std::string name = base == SPVC_BASETYPE_INT32    ? "int"
                     : base == SPVC_BASETYPE_UINT32 ? "uint"
                     : base == SPVC_BASETYPE_BOOLEAN ? "bool"
                     : base == SPVC_BASETYPE_STRUCT  ? "struct"
                                                     : "float";
  if (base == SPVC_BASETYPE_STRUCT) return name;
  const unsigned size = spvc_type_get_vector_size(type);
  const unsigned columns = spvc_type_get_columns(type);
  if (columns > 1) return name + std::to_string(columns) + "x" + std::to_string(size);
  if (size > 1) name += std::to_string(size);
  if (spvc_type_get_num_array_dimensions(type) > 0) name += "[]";
  return name;
}

// Where OpenGL's layouts can start a member: on a multiple of its own size for a scalar or a
// two-component vector, on 16 bytes for anything larger. HLSL packs members anywhere inside
// a 16-byte register that they fit in.
std::uint32_t OpenGlAlignment(spvc_type type) {
  if (spvc_type_get_num_array_dimensions(type) > 0 || spvc_type_get_basetype(type) == SPVC_BASETYPE_STRUCT ||
      spvc_type_get_columns(type) > 1) {
    return 16;
  }
  const unsigned size = spvc_type_get_vector_size(type);
  return size == 1 ? 4 : size == 2 ? 8 : 16;
}

class Translator {
 public:
  // source is the HLSL text as its file holds it and name the file, for the lines of refusals.
  Translator(ShaderCode::Stage stage, const std::string& source, const std::string& name)
      : stage_(stage), source_(source), name_(name) {}
  ~Translator() {
    if (context_ != nullptr) spvc_context_destroy(context_);
  }

  // False with the reason in error(), a whole message line.
  bool Run(const std::uint32_t* words, std::size_t count, ShaderCode* code);
  const std::string& error() const { return error_; }

 private:
  // line 0: the file as a whole.
  bool Fail(const std::string& why, std::size_t line = 0) {
    error_ = name_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": error: " + why;
    return false;
  }
  bool SpvcFail(const char* what) {
    const char* last = context_ != nullptr ? spvc_context_get_last_error_string(context_) : nullptr;
    return Fail(std::string(what) + (last != nullptr && last[0] != '\0' ? ": " + std::string(last) : ""));
  }
  const spvc_reflected_resource* List(spvc_resource_type type, std::size_t* count);
  // The register number of a resource whose class starts at base among the bindings.
  std::uint32_t Register(spvc_variable_id id, std::uint32_t base) {
    const std::uint32_t binding = spvc_compiler_get_decoration(compiler_, id, SpvDecorationBinding);
    return binding >= base ? binding - base : binding;
  }
  bool AllFloat(spvc_type_id type_id, int depth);
  bool PlaceInterface(ShaderCode* code);
  bool RegistersApart(const spvc_reflected_resource* blocks, std::size_t count);
  bool PlaceBlocks(ShaderCode* code);
  bool FitsOpenGlLayout(spvc_type_id type_id, const std::string& buffer);
  bool PlaceTextures(ShaderCode* code);
  void WrapFlattenedBlocks(ShaderCode* code);

  ShaderCode::Stage stage_;
  const std::string& source_;
  std::string name_;
  // The HLSL name of the first block kept in an OpenGL layout, for a refusal of its layout.
  std::string laid_out_block_;
  spvc_context context_ = nullptr;
  spvc_compiler compiler_ = nullptr;
  spvc_resources resources_ = nullptr;
  std::string error_;
};

const spvc_reflected_resource* Translator::List(spvc_resource_type type, std::size_t* count) {
  const spvc_reflected_resource* list = nullptr;
  *count = 0;
  if (spvc_resources_get_resource_list_for_type(resources_, type, &list, count) != SPVC_SUCCESS) *count = 0;
  return list;
}

bool Translator::AllFloat(spvc_type_id type_id, int depth) {
  if (depth > 16) return false;
  spvc_type type = spvc_compiler_get_type_handle(compiler_, type_id);
  const spvc_basetype base = spvc_type_get_basetype(type);
  if (base == SPVC_BASETYPE_FP32) return true;
  if (base != SPVC_BASETYPE_STRUCT) return false;
  const unsigned members = spvc_type_get_num_member_types(type);
  for (unsigned i = 0; i < members; ++i) {
    if (!AllFloat(spvc_type_get_member_type(type, i), depth + 1)) return false;
  }
  return true;
}

bool Translator::PlaceInterface(ShaderCode* code) {
  const bool vertex = stage_ == ShaderCode::Stage::Vertex;
  std::size_t count = 0;
  const spvc_reflected_resource* inputs = List(SPVC_RESOURCE_TYPE_STAGE_INPUT, &count);
  for (std::size_t i = 0; i < count; ++i) {
    const char* raw = spvc_compiler_get_decoration_string(compiler_, inputs[i].id, SpvDecorationUserSemantic);
    const std::string semantic = SemanticRegistry::Normalise(raw != nullptr && raw[0] != '\0' ? raw : inputs[i].name);
    const std::uint32_t location = vertex ? SemanticRegistry::VertexInput(semantic) : SemanticRegistry::Varying(semantic);
    if (location == SemanticRegistry::kNone) return Fail("Too many different input semantics, cannot place '" + semantic + "'");
    spvc_compiler_set_decoration(compiler_, inputs[i].id, SpvDecorationLocation, location);
    if (vertex) code->inputs.push_back({semantic, location});
  }
  const spvc_reflected_resource* outputs = List(SPVC_RESOURCE_TYPE_STAGE_OUTPUT, &count);
  for (std::size_t i = 0; i < count; ++i) {
    const char* raw = spvc_compiler_get_decoration_string(compiler_, outputs[i].id, SpvDecorationUserSemantic);
    const std::string semantic = SemanticRegistry::Normalise(raw != nullptr && raw[0] != '\0' ? raw : outputs[i].name);
    std::uint32_t location = SemanticRegistry::kNone;
    if (vertex) {
      location = SemanticRegistry::Varying(semantic);
    } else if (semantic.rfind("SV_TARGET", 0) == 0) {
      location = static_cast<std::uint32_t>(std::stoul(semantic.substr(9)));
      if (location > 7) location = SemanticRegistry::kNone;
    }
    if (location == SemanticRegistry::kNone) return Fail("Cannot place the output semantic '" + semantic + "'");
    spvc_compiler_set_decoration(compiler_, outputs[i].id, SpvDecorationLocation, location);
    if (!vertex) code->output_mask |= 1u << location;
  }
  return true;
}

// Two constant buffers on one register cannot both be bound; HLSL rejects that at compile
// time, and so does this, instead of leaving it to the driver's link.
bool Translator::RegistersApart(const spvc_reflected_resource* blocks, std::size_t count) {
  std::map<std::uint32_t, std::string> taken;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = Register(blocks[i].id, kBlockBindings);
    const char* raw = spvc_compiler_get_name(compiler_, blocks[i].base_type_id);
    const std::string name = raw != nullptr && raw[0] != '\0' ? raw : blocks[i].name;
    const auto placed = taken.emplace(slot, name);
    if (!placed.second) {
      return Fail("constant buffers '" + placed.first->second + "' and '" + name + "' overlap on register b" +
                  std::to_string(slot));
    }
  }
  return true;
}

bool Translator::PlaceBlocks(ShaderCode* code) {
  const std::uint32_t base = stage_ == ShaderCode::Stage::Vertex ? 0 : DeviceCore::kPixelBlockBase;
  std::size_t count = 0;
  const spvc_reflected_resource* blocks = List(SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, &count);
  if (!RegistersApart(blocks, count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = Register(blocks[i].id, kBlockBindings);
    if (slot >= DeviceCore::kConstantBufferSlots) return Fail("Constant buffer register b" + std::to_string(slot) + " is out of range");
    spvc_type type = spvc_compiler_get_type_handle(compiler_, blocks[i].base_type_id);
    std::size_t size = 0;
    if (spvc_compiler_get_declared_struct_size(compiler_, type, &size) != SPVC_SUCCESS) return SpvcFail("Constant buffer size");
    ShaderCode::Block block;
    block.slot = slot;
    block.bytes = static_cast<std::uint32_t>((size + 15) / 16 * 16);
    // Blocks of one name are one block to the linker: each stage names its own.
    block.name = (stage_ == ShaderCode::Stage::Vertex ? "mx_vs_cb" : "mx_ps_cb") + std::to_string(slot);
    // Flattening reads every member out of vec4 registers exactly where HLSL packed it;
    // OpenGL's own layouts cannot express all of HLSL's offsets (a float3 right after a
    // float). Blocks that mix integers keep a std140 declaration, which fits where the
    // members are 16-byte aligned as HLSL declarations usually are.
    block.flattened = AllFloat(blocks[i].base_type_id, 0);
    if (!block.flattened) {
      const char* raw = spvc_compiler_get_name(compiler_, blocks[i].base_type_id);
      const std::string hlsl_name = raw != nullptr && raw[0] != '\0' ? raw : blocks[i].name;
      if (!FitsOpenGlLayout(blocks[i].base_type_id, hlsl_name)) return false;
      if (laid_out_block_.empty()) laid_out_block_ = hlsl_name;
    }
    spvc_compiler_set_name(compiler_, blocks[i].base_type_id, block.name.c_str());
    spvc_compiler_set_name(compiler_, blocks[i].id, (block.name + "_v").c_str());
    spvc_compiler_set_decoration(compiler_, blocks[i].id, SpvDecorationBinding, base + slot);
    spvc_compiler_unset_decoration(compiler_, blocks[i].id, SpvDecorationDescriptorSet);
    if (block.flattened && spvc_compiler_flatten_buffer_block(compiler_, blocks[i].id) != SPVC_SUCCESS) {
      return SpvcFail("Constant buffer flattening");
    }
    code->blocks.push_back(block);
  }
  return true;
}

// A block of integers and floats is declared in OpenGL's std140 layout with HLSL's offsets,
// which holds only where each member starts where OpenGL can start it.
bool Translator::FitsOpenGlLayout(spvc_type_id type_id, const std::string& buffer) {
  spvc_type type = spvc_compiler_get_type_handle(compiler_, type_id);
  const unsigned members = spvc_type_get_num_member_types(type);
  for (unsigned i = 0; i < members; ++i) {
    spvc_type member = spvc_compiler_get_type_handle(compiler_, spvc_type_get_member_type(type, i));
    unsigned offset = 0;
    if (spvc_compiler_type_struct_member_offset(compiler_, type, i, &offset) != SPVC_SUCCESS) continue;
    if (offset % OpenGlAlignment(member) == 0) continue;
    const char* raw = spvc_compiler_get_member_name(compiler_, type_id, i);
    const std::string member_name = raw != nullptr ? raw : "";
    const std::size_t block_line = LineOf(source_, "\\b[ct]buffer\\s+" + buffer + "\\b");
    std::size_t line = block_line;
    if (block_line > 0 && !member_name.empty()) {
      // The member's own line: the first mention of its name after the buffer's.
      std::size_t at = 0;
      for (std::size_t l = 1; l < block_line && at != std::string::npos; ++l) at = source_.find('\n', at) + 1;
      const std::size_t below = LineOf(source_.substr(at), "\\b" + member_name + "\\b");
      if (below > 0) line = block_line + below - 1;
    }
    return Fail("cbuffer '" + buffer + "' mixes integer and float members, and its member '" + member_name + "' (" +
                    HlslTypeName(member) + ") starts at byte " + std::to_string(offset % 16) +
                    " of a register, where it cannot be read here: in a cbuffer with integers, start each member "
                    "larger than two components on a new register (pad before it) or make every member a float",
                line);
  }
  return true;
}

bool Translator::PlaceTextures(ShaderCode* code) {
  // Load, T[uint2] and GetDimensions read a texture without a sampler; OpenGL reads every
  // texture through one, so those get a sampler of their own, whose state they never use.
  spvc_variable_id dummy = 0;
  if (spvc_compiler_build_dummy_sampler_for_combined_images(compiler_, &dummy) != SPVC_SUCCESS) {
    return SpvcFail("Texel loads");
  }
  if (spvc_compiler_build_combined_image_samplers(compiler_) != SPVC_SUCCESS) return SpvcFail("Combined samplers");
  const spvc_combined_image_sampler* combined = nullptr;
  std::size_t count = 0;
  spvc_compiler_get_combined_image_samplers(compiler_, &combined, &count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t unit = spvc_compiler_get_decoration(compiler_, combined[i].image_id, SpvDecorationBinding);
    const std::uint32_t sampler = Register(combined[i].sampler_id, kSamplerBindings);
    if (unit >= DeviceCore::kTextureSlots) return Fail("Texture register t" + std::to_string(unit) + " is out of range");
    spvc_compiler_set_decoration(compiler_, combined[i].combined_id, SpvDecorationBinding, unit);
    spvc_compiler_unset_decoration(compiler_, combined[i].combined_id, SpvDecorationDescriptorSet);
    // A texel load names no sampler register: the unit keeps the one its sampling names.
    if (dummy != 0 && combined[i].sampler_id == dummy) continue;
    code->samplers.push_back({unit, sampler < DeviceCore::kTextureSlots ? sampler : 0});
  }
  // Textures that come already combined with their sampler keep their register.
  const spvc_reflected_resource* sampled = List(SPVC_RESOURCE_TYPE_SAMPLED_IMAGE, &count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t unit = spvc_compiler_get_decoration(compiler_, sampled[i].id, SpvDecorationBinding);
    if (unit >= DeviceCore::kTextureSlots) return Fail("Texture register t" + std::to_string(unit) + " is out of range");
    code->samplers.push_back({unit, 0});
  }
  return true;
}

// SPIRV-Cross declares a flattened block as a plain uniform array; put it back into a
// std140 uniform block (an array of vec4 has HLSL's 16-byte register stride there), so
// that it is fed from a uniform buffer bound to the register's binding.
void Translator::WrapFlattenedBlocks(ShaderCode* code) {
  const std::uint32_t base = stage_ == ShaderCode::Stage::Vertex ? 0 : DeviceCore::kPixelBlockBase;
  for (const ShaderCode::Block& block : code->blocks) {
    if (!block.flattened) continue;
    const std::regex declaration("(layout\\([^)]*\\)\\s*)?uniform\\s+vec4\\s+" + block.name + "\\[(\\d+)\\];");
    std::smatch match;
    if (!std::regex_search(code->glsl, match, declaration)) continue;
    const std::string replacement = "layout(std140, binding = " + std::to_string(base + block.slot) + ") uniform " +
                                    block.name + "_block { vec4 " + block.name + "[" + match[2].str() + "]; };";
    code->glsl = match.prefix().str() + replacement + match.suffix().str();
  }
}

bool Translator::Run(const std::uint32_t* words, std::size_t count, ShaderCode* code) {
  if (spvc_context_create(&context_) != SPVC_SUCCESS) return Fail("Cannot start the SPIR-V translator");
  spvc_parsed_ir ir = nullptr;
  if (spvc_context_parse_spirv(context_, words, count, &ir) != SPVC_SUCCESS) return SpvcFail("SPIR-V parse");
  if (spvc_context_create_compiler(context_, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler_) !=
      SPVC_SUCCESS) {
    return SpvcFail("SPIR-V translator");
  }
  spvc_compiler_options options = nullptr;
  spvc_compiler_create_compiler_options(compiler_, &options);
  spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
  spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
  spvc_compiler_install_compiler_options(compiler_, options);
  if (spvc_compiler_create_shader_resources(compiler_, &resources_) != SPVC_SUCCESS) return SpvcFail("Reflection");
  if (!PlaceInterface(code) || !PlaceBlocks(code) || !PlaceTextures(code)) return false;
  const char* glsl = nullptr;
  if (spvc_compiler_compile(compiler_, &glsl) != SPVC_SUCCESS || glsl == nullptr) {
    const char* last = spvc_context_get_last_error_string(context_);
    if (!laid_out_block_.empty() && last != nullptr && std::string(last).find("Buffer block") != std::string::npos) {
      return Fail("cbuffer '" + laid_out_block_ + "' mixes integer and float members in a packing that cannot be "
                      "read here: start each member larger than two components on a new register, or make every "
                      "member a float",
                  LineOf(source_, "\\b[ct]buffer\\s+" + laid_out_block_ + "\\b"));
    }
    return SpvcFail("GLSL generation");
  }
  code->glsl = glsl;
  WrapFlattenedBlocks(code);
  return true;
}

// What the compiler made of one text: SPIR-V words when it compiled, and its messages.
struct Spirv {
  bool ok = false;
  std::string messages;
  std::vector<std::uint32_t> words;
};

Spirv ToSpirv(const std::string& text, const std::string& name, const char* function, shaderc_shader_kind kind,
              std::size_t stack, const std::string& folder, bool with_lines) {
  shaderc_compiler_t compiler = shaderc_compiler_initialize();
  shaderc_compile_options_t options = shaderc_compile_options_initialize();
  shaderc_compile_options_set_source_language(options, shaderc_source_language_hlsl);
  shaderc_compile_options_set_target_env(options, shaderc_target_env_opengl, shaderc_env_version_opengl_4_5);
  shaderc_compile_options_set_hlsl_io_mapping(options, true);
  shaderc_compile_options_set_hlsl_offsets(options, true);
  shaderc_compile_options_set_hlsl_functionality1(options, true);
  shaderc_compile_options_set_auto_map_locations(options, true);
  shaderc_compile_options_set_auto_bind_uniforms(options, true);
  shaderc_compile_options_set_optimization_level(options, shaderc_optimization_level_zero);
  shaderc_compile_options_set_binding_base(options, shaderc_uniform_kind_sampler, kSamplerBindings);
  shaderc_compile_options_set_binding_base(options, shaderc_uniform_kind_buffer, kBlockBindings);
  if (with_lines) shaderc_compile_options_set_generate_debug_info(options);
  IncludeChain includes{name, folder, {}, stack};
  shaderc_compile_options_set_include_callbacks(options, ResolveInclude, ReleaseInclude, &includes);
  shaderc_compilation_result_t compiled =
      shaderc_compile_into_spv(compiler, text.data(), text.size(), kind, name.c_str(), function, options);
  Spirv spirv;
  spirv.ok = shaderc_result_get_compilation_status(compiled) == shaderc_compilation_status_success;
  const char* said = shaderc_result_get_error_message(compiled);
  spirv.messages = said != nullptr ? said : "";
  if (spirv.ok) {
    const auto* bytes = reinterpret_cast<const std::uint32_t*>(shaderc_result_get_bytes(compiled));
    spirv.words.assign(bytes, bytes + shaderc_result_get_length(compiled) / 4);
  }
  shaderc_result_release(compiled);
  shaderc_compile_options_release(options);
  shaderc_compiler_release(compiler);
  return spirv;
}

// The first texture read or load whose offset is not a constant (GLSL wants one where HLSL
// also takes the counter of a loop it unrolls): the line the compiler's line records give it
// (0 without them), or -1 when every offset is a constant.
long VariableOffsetLine(const std::vector<std::uint32_t>& words) {
  constexpr std::uint32_t kOpLine = 8, kOpNoLine = 317, kOpFunctionEnd = 56;
  constexpr std::uint32_t kOffset = 0x10;
  std::vector<bool> constant;
  long line = 0;
  for (std::size_t at = 5; at < words.size();) {
    const std::uint32_t count = words[at] >> 16;
    const std::uint32_t opcode = words[at] & 0xFFFFu;
    if (count == 0 || at + count > words.size()) break;
    const std::uint32_t* operands = &words[at + 1];
    // OpConstant, OpConstantComposite, OpConstantNull and the specialisation constants.
    if ((opcode >= 41 && opcode <= 46) || (opcode >= 48 && opcode <= 52)) {
      if (count > 2 && operands[1] >= constant.size()) constant.resize(operands[1] + 1, false);
      if (count > 2) constant[operands[1]] = true;
    }
    if (opcode == kOpLine && count >= 3) line = static_cast<long>(operands[1]);
    if (opcode == kOpNoLine || opcode == kOpFunctionEnd) line = 0;
    // Where the image operands mask sits: after coordinate (sample, fetch, read), or after
    // the depth reference (the comparisons). Gathers may take a varying offset in GLSL.
    std::uint32_t mask_at = 0;
    if (opcode == 87 || opcode == 88 || opcode == 91 || opcode == 92 || opcode == 95 || opcode == 98) mask_at = 4;
    if (opcode == 89 || opcode == 90 || opcode == 93 || opcode == 94) mask_at = 5;
    if (mask_at > 0 && count - 1 > mask_at && (operands[mask_at] & kOffset) != 0) {
      const std::uint32_t mask = operands[mask_at];
      // Bias, Lod, Grad (two ids) and ConstOffset come before Offset.
      const std::uint32_t skip =
          ((mask & 0x1) != 0) + ((mask & 0x2) != 0) + ((mask & 0x4) != 0) * 2 + ((mask & 0x8) != 0);
      const std::uint32_t index = mask_at + 1 + skip;
      if (index < count - 1) {
        const std::uint32_t id = operands[index];
        if (id >= constant.size() || !constant[id]) return line;
      }
    }
    at += count;
  }
  return -1;
}

bool IdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The text with [unroll] before every for loop that carries no attribute of its own, comments
// and lines kept as they were.
std::string UnrollingLoops(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 64);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
      const bool line = text[i + 1] == '/';
      std::size_t end = line ? text.find('\n', i) : text.find("*/", i + 2);
      end = end == std::string::npos ? text.size() : (line ? end : end + 2);
      out.append(text, i, end - i);
      i = end - 1;
      continue;
    }
    const bool starts_word = i == 0 || !IdentifierCharacter(text[i - 1]);
    if (starts_word && text.compare(i, 3, "for") == 0 && (i + 3 >= text.size() || !IdentifierCharacter(text[i + 3]))) {
      std::size_t before = out.find_last_not_of(" \t\r\n");
      if (before == std::string::npos || out[before] != ']') out += "[unroll] ";
    }
    out += c;
  }
  return out;
}

// The text with every cast of a vector to an array of its components ((float[4])v,
// (uint[3])uint3(...)) spelled as a cast of a one-vector array, which the compiler takes as
// Direct3D's compiler takes the first. A cast from an array of other length is spelled alike
// and stays refused, so this is tried only where the compiler refused such a construction.
std::string VectorCastsAsArrays(const std::string& text) {
  static const std::regex cast(R"(\(\s*(float|int|uint|half|double|bool|min16float|min16int|min16uint)\s*\[\s*([234])\s*\]\s*\))");
  return std::regex_replace(text, cast, "($1[$2])($1$2[1])");
}

// Direct3D 9's effect syntax, which vs_4_0 and ps_4_0 do not take under strictness: the first
// use in source, as "line: word".
struct OldSyntax {
  std::size_t line = 0;
  std::string word;
};
OldSyntax FindOldSyntax(const std::string& source) {
  static const std::regex old(R"(\b(sampler1D|sampler2D|sampler3D|samplerCUBE|sampler_state|tex1D\w*|tex2D\w*|tex3D\w*|texCUBE\w*)\b|(?:^|\n)[ \t]*(texture)[ \t]+\w+[ \t]*[;=:])");
  std::smatch match;
  if (!std::regex_search(source, match, old)) return {};
  const std::size_t at = static_cast<std::size_t>(match.position(match[1].matched ? 1 : 2));
  return {static_cast<std::size_t>(std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(at), '\n')) + 1,
          match[1].matched ? match[1].str() : match[2].str()};
}

// The compiler's messages as a user of Direct3D's compiler reads them: the notes about the
// effect framework's parts, which Direct3D's compiler ignores outside effects too, left out;
// the refusals that name no line or speak of the compiler's insides said in HLSL's words.
std::string InHlslWords(const std::string& said, bool failed, const std::string& source, const std::string& name,
                        const char* function, shaderc_shader_kind kind) {
  static const std::regex ignored(
      R"(warning: (?:'immediate sampler state' : unimplemented|'\w*' : struct-member initializers ignored|'' : mul\(\) matrix size mismatch))");
  static const std::regex parse_failed(R"(^(.*)\((\d+)\): error at column (\d+), HLSL parsing failed\.$)");
  std::vector<std::string> lines;
  std::istringstream in(said);
  std::string line;
  bool placed_error = false;
  const OldSyntax old = failed ? FindOldSyntax(source) : OldSyntax{};
  const std::string old_line = old.line > 0 ? name + ":" + std::to_string(old.line) +
                                                  ": error: '" + old.word +
                                                  "' is Direct3D 9 syntax, which vs_4_0 and ps_4_0 do not take: "
                                                  "declare a Texture2D and a SamplerState and read it with "
                                                  "Texture2D.Sample(sampler, uv)"
                                            : std::string();
  bool old_said = false;
  while (std::getline(in, line)) {
    if (std::regex_search(line, ignored)) continue;
    if (line.find("Linking ") != std::string::npos && line.find("Entry point not found") != std::string::npos) {
      line = name + ": error: entry point '" + function + "' not found: the file defines no " +
             (kind == shaderc_vertex_shader ? "vertex" : "pixel") + " shader function named '" + function + "'";
    } else if (line.rfind("shaderc: internal error", 0) == 0) {
      if (!old_line.empty()) {
        line = old_line;
        old_said = true;
      } else {
        line = name + ": error: the shader could not be translated (" + line + ")";
      }
    } else if (line.find(": error at column ") != std::string::npos) {
      std::smatch match;
      const std::string tail = line.substr(line.find(": ") == std::string::npos ? 0 : line.find(": ") + 2);
      if (placed_error || !std::regex_match(tail, match, parse_failed)) continue;
      line = name + ":" + match[2].str() + ": error: the HLSL cannot be read from column " + match[3].str() + " on";
    }
    if (line.find(": error:") != std::string::npos) placed_error = true;
    lines.push_back(line);
  }
  if (failed && !old_line.empty() && !old_said) lines.push_back(old_line);
  std::string out;
  for (const std::string& kept : lines) {
    if (!kept.empty()) out += kept + "\n";
  }
  return out;
}

// HLSL text to GLSL laid out for the device, on a thread with stack bytes of stack, its includes kept
// inside folder. source is the file's own text and text what is compiled (source behind a preamble that
// keeps its line numbers). The compiler's messages, and the refusal of a text too deep for that
// stack, go to messages.
bool CompileAndTranslate(const std::string& source, const std::string& text, const std::string& name,
                         const char* function, shaderc_shader_kind kind, std::size_t stack, const std::string& folder,
                         ShaderCode* result, std::string* messages) {
  const std::size_t depth = NestingDepth(text);
  if (depth > stack / kStackPerNesting) {
    *messages = name + ": error: " + NestingRefusal(depth, stack) + "\n";
    return false;
  }
  Spirv spirv = ToSpirv(text, name, function, kind, stack, folder, false);
  if (!spirv.ok && spirv.messages.find("cannot construct with these arguments") != std::string::npos) {
    Spirv cast = ToSpirv(VectorCastsAsArrays(text), name, function, kind, stack, folder, false);
    if (cast.ok) spirv = std::move(cast);
  }
  *messages = InHlslWords(spirv.messages, !spirv.ok, source, name, function, kind);
  if (!spirv.ok) {
    if (messages->empty()) *messages = name + ": error: compilation failed\n";
    return false;
  }
  if (VariableOffsetLine(spirv.words) >= 0) {
    // Direct3D's compiler unrolls the loops whose counters make a texture offset; so does this.
    Spirv unrolled = ToSpirv(UnrollingLoops(text), name, function, kind, stack, folder, false);
    if (unrolled.ok && VariableOffsetLine(unrolled.words) < 0) {
      spirv = std::move(unrolled);
    } else {
      const Spirv placed = ToSpirv(text, name, function, kind, stack, folder, true);
      const long line = placed.ok ? VariableOffsetLine(placed.words) : 0;
      *messages += name + (line > 0 ? ":" + std::to_string(line) : std::string()) +
                   ": error: a texture offset must be a literal or come from the counters of loops with constant "
                   "bounds, which are unrolled; this one comes from neither\n";
      return false;
    }
  }
  if (spirv.words.size() > stack / kStackPerWord) {
    *messages += name + ": error: the compiled shader is " + std::to_string(spirv.words.size()) +
                 " words long, more than the translator can take (" + std::to_string(stack / kStackPerWord) +
                 "); unroll fewer loop iterations\n";
    return false;
  }
  Translator translator(result->stage, source, name);
  if (!translator.Run(spirv.words.data(), spirv.words.size(), result)) {
    *messages += translator.error() + "\n";
    return false;
  }
  return true;
}

// hand_over keeps the result in memory for this run's next compile of the same text.
HRESULT Compile(const std::string& source, const std::string& name, const char* function, const char* profile,
                std::uint32_t flags, Blob** code, Blob** messages, bool hand_over, const std::string& folder) {
  if (code != nullptr) *code = nullptr;
  if (messages != nullptr) *messages = nullptr;
  auto report = [&](const std::string& text) {
    if (messages != nullptr && !text.empty()) *messages = Blob::FromText(text);
  };
  const std::string profile_name = profile != nullptr ? profile : "";
  ShaderCode result;
  shaderc_shader_kind kind;
  if (profile_name.rfind("vs_", 0) == 0) {
    kind = shaderc_vertex_shader;
    result.stage = ShaderCode::Stage::Vertex;
  } else if (profile_name.rfind("ps_", 0) == 0) {
    kind = shaderc_fragment_shader;
    result.stage = ShaderCode::Stage::Pixel;
  } else {
    report(name + ": error: unsupported profile '" + profile_name + "'");
    return E_FAIL;
  }
  if (function == nullptr || function[0] == '\0') {
    report(name + ": error: no entry point given");
    return E_FAIL;
  }

  // What an included file holds is not part of the key, so such files are not kept.
  const bool cacheable = source.find("#include") == std::string::npos;
  const std::string key = cacheable ? ShaderCache::Key(source, function, profile, flags) : std::string();
  std::vector<std::uint8_t> cached;
  if (cacheable && ShaderCache::Shared().Find(key, &cached)) {
    if (code != nullptr) *code = Blob::FromBytes(std::move(cached));
    return S_OK;
  }

  // The packing pragma goes in front; #line keeps the file's own line numbers.
  std::string text = (flags & CompileFlag::PackMatrixRowMajor) != 0 ? "#pragma pack_matrix(row_major)\n#line 1\n"
                                                                     : "#pragma pack_matrix(column_major)\n#line 1\n";
  text += source;

  bool ok = false;
  std::string message_text;
  const bool ran = OnLargeStack([&](std::size_t stack) {
    ok = CompileAndTranslate(source, text, name, function, kind, stack, folder, &result, &message_text);
  });
  if (!ran) message_text = name + ": error: no thread with a stack large enough for the compiler could be started\n";
  if (!ok) {
    report(message_text);
    return E_FAIL;
  }
  report(message_text);
  std::vector<std::uint8_t> bytes = result.Serialize();
  if (cacheable && message_text.empty()) ShaderCache::Shared().Store(key, bytes, hand_over);
  if (code != nullptr) *code = Blob::FromBytes(std::move(bytes));
  return S_OK;
}

}  // namespace

HRESULT CompileFromMemory(const std::string& source, const std::string& name, const char* function,
                          const char* profile, std::uint32_t flags, Blob** code, Blob** messages) {
  return Compile(source, name, function, profile, flags, code, messages, false, "");
}

HRESULT CompileFromFile(const std::string& path, const char* function, const char* profile, std::uint32_t flags,
                        Blob** code, Blob** messages, const std::string& include_folder) {
  if (code != nullptr) *code = nullptr;
  if (messages != nullptr) *messages = nullptr;
  std::string source;
  if (!ReadRegularFile(path, &source)) return D3D11_ERROR_FILE_NOT_FOUND;
  return Compile(source, path, function, profile, flags, code, messages, false, include_folder);
}

std::string DriverRefusal(const std::string& path, const char* function, const std::string& driver_text) {
  std::string source;
  ReadRegularFile(path, &source);
  const std::string entry = function != nullptr ? function : "";
  const std::size_t line = entry.empty() ? 0 : LineOf(source, "\\b" + entry + "\\s*\\(");
  // The driver's lines read "0:19(40): error: what"; its place is in the translation, not the file.
  std::string said;
  std::istringstream lines(driver_text);
  for (std::string text; std::getline(lines, text);) {
    const std::size_t error = text.find("error: ");
    if (error != std::string::npos) {
      said = text.substr(error + 7);
      break;
    }
  }
  if (said.empty()) said = "no reason given";
  return path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": error: '" + entry +
         "' as translated for OpenGL is refused by the driver: " + said;
}

void CompileAhead(const std::vector<std::string>& sources, const std::vector<ShaderEntry>& entries,
                  std::uint32_t flags) {
  const std::size_t jobs = sources.size() * entries.size();
  if (jobs == 0) return;
  RunJobs(jobs, [&](std::size_t job) {
    const ShaderEntry& entry = entries[job % entries.size()];
    Blob* code = nullptr;
    Blob* messages = nullptr;
    const std::string& source = sources[job / entries.size()];
    // A text with includes is never kept, so translating it ahead would be work for nothing.
    if (source.find("#include") != std::string::npos) return;
    Compile(source, "ahead", entry.function, entry.profile, flags, &code, &messages, true, "");
    if (code != nullptr) code->Release();
    if (messages != nullptr) messages->Release();
  });
}

}  // namespace moxtrell::gfx
