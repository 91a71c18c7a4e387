// HLSL through shaderc to SPIR-V, then SPIRV-Cross to GLSL 4.50 laid out for the device:
// locations by semantic, registers as bindings, constant buffers read as HLSL packs them.
#include "gfx/shaders/ShaderCompiler.h"

#include <pthread.h>
#include <shaderc/shaderc.h>
#include <spirv_cross/spirv_cross_c.h>

#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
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

class Translator {
 public:
  explicit Translator(ShaderCode::Stage stage) : stage_(stage) {}
  ~Translator() {
    if (context_ != nullptr) spvc_context_destroy(context_);
  }

  // False with the reason in error().
  bool Run(const std::uint32_t* words, std::size_t count, ShaderCode* code);
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }
  bool SpvcFail(const char* what) {
    const char* last = context_ != nullptr ? spvc_context_get_last_error_string(context_) : nullptr;
    return Fail(std::string(what) + (last != nullptr && last[0] != '\0' ? ": " + std::string(last) : ""));
  }
  const spvc_reflected_resource* List(spvc_resource_type type, std::size_t* count);
  bool AllFloat(spvc_type_id type_id, int depth);
  bool PlaceInterface(ShaderCode* code);
  bool RegistersApart(const spvc_reflected_resource* blocks, std::size_t count);
  bool PlaceBlocks(ShaderCode* code);
  bool PlaceTextures(ShaderCode* code);
  void WrapFlattenedBlocks(ShaderCode* code);

  ShaderCode::Stage stage_;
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
    const std::uint32_t slot = spvc_compiler_get_decoration(compiler_, blocks[i].id, SpvDecorationBinding);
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
    const std::uint32_t slot = spvc_compiler_get_decoration(compiler_, blocks[i].id, SpvDecorationBinding);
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

bool Translator::PlaceTextures(ShaderCode* code) {
  if (spvc_compiler_build_combined_image_samplers(compiler_) != SPVC_SUCCESS) return SpvcFail("Combined samplers");
  const spvc_combined_image_sampler* combined = nullptr;
  std::size_t count = 0;
  spvc_compiler_get_combined_image_samplers(compiler_, &combined, &count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t unit = spvc_compiler_get_decoration(compiler_, combined[i].image_id, SpvDecorationBinding);
    const std::uint32_t sampler = spvc_compiler_get_decoration(compiler_, combined[i].sampler_id, SpvDecorationBinding);
    if (unit >= DeviceCore::kTextureSlots) return Fail("Texture register t" + std::to_string(unit) + " is out of range");
    spvc_compiler_set_decoration(compiler_, combined[i].combined_id, SpvDecorationBinding, unit);
    spvc_compiler_unset_decoration(compiler_, combined[i].combined_id, SpvDecorationDescriptorSet);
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
  if (spvc_compiler_compile(compiler_, &glsl) != SPVC_SUCCESS || glsl == nullptr) return SpvcFail("GLSL generation");
  code->glsl = glsl;
  WrapFlattenedBlocks(code);
  return true;
}

// HLSL text to GLSL laid out for the device, on a thread with stack bytes of stack, its includes kept
// inside folder. The compiler's messages, and the refusal of a text too deep for that stack, go to messages.
bool CompileAndTranslate(const std::string& text, const std::string& name, const char* function,
                         shaderc_shader_kind kind, std::size_t stack, const std::string& folder, ShaderCode* result,
                         std::string* messages) {
  const std::size_t depth = NestingDepth(text);
  if (depth > stack / kStackPerNesting) {
    *messages = name + ": error: " + NestingRefusal(depth, stack) + "\n";
    return false;
  }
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
  IncludeChain includes{name, folder, {}, stack};
  shaderc_compile_options_set_include_callbacks(options, ResolveInclude, ReleaseInclude, &includes);
  shaderc_compilation_result_t compiled =
      shaderc_compile_into_spv(compiler, text.data(), text.size(), kind, name.c_str(), function, options);
  const bool ok = shaderc_result_get_compilation_status(compiled) == shaderc_compilation_status_success;
  const char* said = shaderc_result_get_error_message(compiled);
  *messages = said != nullptr ? said : "";
  std::vector<std::uint32_t> words;
  if (ok) {
    const auto* bytes = reinterpret_cast<const std::uint32_t*>(shaderc_result_get_bytes(compiled));
    words.assign(bytes, bytes + shaderc_result_get_length(compiled) / 4);
  }
  shaderc_result_release(compiled);
  shaderc_compile_options_release(options);
  shaderc_compiler_release(compiler);

  if (!ok) {
    if (messages->empty()) *messages = name + ": error: compilation failed";
    return false;
  }
  if (words.size() > stack / kStackPerWord) {
    *messages += name + ": error: the compiled shader is " + std::to_string(words.size()) +
                 " words long, more than the translator can take (" + std::to_string(stack / kStackPerWord) +
                 "); unroll fewer loop iterations\n";
    return false;
  }
  Translator translator(result->stage);
  if (!translator.Run(words.data(), words.size(), result)) {
    *messages += name + ": error: " + translator.error() + "\n";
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
    ok = CompileAndTranslate(text, name, function, kind, stack, folder, &result, &message_text);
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
