// The built-in shaders' constant buffers against the records the engine uploads: each member's
// offset and size as HLSL packs it, beside the C++ record's.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "d3d11/D3D11BuiltinShaders.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/LightAttributes.h"

namespace moxtrell::test {
namespace {

// One member of a buffer or structure: its HLSL type, where it lies and how many bytes it takes.
struct Member {
  std::string name;
  std::string type;
  std::size_t offset;
  std::size_t size;
  std::vector<Member> members;  // of a structure
};

struct Buffer {
  std::string reg;
  std::vector<Member> members;
};

// The declarations of an HLSL text that decide its constant buffers' layout: structures and
// cbuffers of scalars, vectors, row-major matrices and structures, packed as HLSL packs them
// (no member crosses a 16-byte register; matrices and structures start one, and the member after
// a structure starts the next). Anything else in a buffer is reported as an error.
class HlslLayout {
 public:
  explicit HlslLayout(const std::string& text) {
    Tokenise(text);
    for (std::size_t at = 0; at < tokens_.size(); ++at) {
      if (tokens_[at] == "{") {
        at = Skip(at);
      } else if (tokens_[at] == "struct" && at + 2 < tokens_.size() && tokens_[at + 2] == "{") {
        const std::string name = tokens_[at + 1];
        structs_[name] = Declarations(at + 3, &at);
      } else if (tokens_[at] == "cbuffer" && at + 7 < tokens_.size() && tokens_[at + 3] == "register" &&
                 tokens_[at + 7] == "{") {
        const std::string name = tokens_[at + 1];
        Buffer& buffer = buffers_[name];
        buffer.reg = tokens_[at + 5];
        const std::vector<Declaration> declarations = Declarations(at + 8, &at);
        buffer.members = Layout(declarations, name);
      }
    }
  }

  const std::map<std::string, Buffer>& buffers() const { return buffers_; }
  const std::string& errors() const { return errors_; }

 private:
  struct Declaration {
    std::string type;
    std::string name;
  };

  void Tokenise(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
      const unsigned char c = static_cast<unsigned char>(text[at]);
      if (text.compare(at, 2, "//") == 0) {
        at = text.find('\n', at);
        if (at == std::string::npos) break;
      } else if (std::isspace(c)) {
        ++at;
      } else if (std::isalnum(c) || c == '_') {
        const std::size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
        tokens_.push_back(text.substr(start, at - start));
      } else {
        tokens_.push_back(std::string(1, text[at++]));
      }
    }
  }

  // The token after the brace that closes the one at open.
  std::size_t Skip(std::size_t open) const {
    int depth = 0;
    for (std::size_t at = open; at < tokens_.size(); ++at) {
      if (tokens_[at] == "{") ++depth;
      if (tokens_[at] == "}" && --depth == 0) return at;
    }
    return tokens_.size();
  }

  // "type name [: semantic];" up to the closing brace; *end is left on that brace.
  std::vector<Declaration> Declarations(std::size_t at, std::size_t* end) {
    std::vector<Declaration> list;
    while (at < tokens_.size() && tokens_[at] != "}") {
      std::size_t stop = at;
      while (stop < tokens_.size() && tokens_[stop] != ";" && tokens_[stop] != "}") ++stop;
      if (stop - at >= 2 && stop < tokens_.size() && tokens_[stop] == ";") {
        list.push_back({tokens_[at], tokens_[at + 1]});
        if (stop - at != 2 && tokens_[at + 2] != ":") {
          errors_ += "cannot read the declaration of '" + tokens_[at + 1] + "'\n";
        }
      }
      at = stop < tokens_.size() && tokens_[stop] == ";" ? stop + 1 : stop;
    }
    *end = at;
    return list;
  }

  // Bytes of one element of the type, and whether it starts a register of its own.
  bool Measure(const std::string& type, std::size_t* size, bool* aligned, std::vector<Member>* members,
               const std::string& where) {
    for (const char* scalar : {"float", "int", "uint", "bool"}) {
      const std::string base = scalar;
      if (type.compare(0, base.size(), base) != 0) continue;
      const std::string shape = type.substr(base.size());
      if (shape.empty()) {
        *size = 4, *aligned = false;
        return true;
      }
      if (shape.size() == 1 && shape[0] >= '1' && shape[0] <= '4') {
        *size = 4 * static_cast<std::size_t>(shape[0] - '0'), *aligned = false;
        return true;
      }
      if (shape.size() == 3 && shape[1] == 'x' && shape[0] >= '1' && shape[0] <= '4' && shape[2] >= '1' &&
          shape[2] <= '4') {
        // Row-major: each row in a register of its own, the last one unpadded.
        const std::size_t rows = static_cast<std::size_t>(shape[0] - '0');
        *size = 16 * (rows - 1) + 4 * static_cast<std::size_t>(shape[2] - '0'), *aligned = true;
        return true;
      }
    }
    const auto found = structs_.find(type);
    if (found == structs_.end()) {
      errors_ += where + ": the type '" + type + "' is no type this test packs\n";
      return false;
    }
    *members = Layout(found->second, where + "." + type);
    *size = members->empty() ? 0 : members->back().offset + members->back().size;
    *aligned = true;
    return true;
  }

  std::vector<Member> Layout(const std::vector<Declaration>& declarations, const std::string& where) {
    std::vector<Member> members;
    std::size_t offset = 0;
    bool after_struct = false;
    for (const Declaration& declaration : declarations) {
      Member member{declaration.name, declaration.type, 0, 0, {}};
      bool aligned = false;
      if (!Measure(declaration.type, &member.size, &aligned, &member.members, where)) continue;
      if (aligned || after_struct || offset % 16 + member.size > 16) offset = (offset + 15) / 16 * 16;
      member.offset = offset;
      offset += member.size;
      after_struct = !member.members.empty();
      members.push_back(member);
    }
    return members;
  }

  std::vector<std::string> tokens_;
  std::map<std::string, std::vector<Declaration>> structs_;
  std::map<std::string, Buffer> buffers_;
  std::string errors_;
};

#define RECORD_MEMBER(record, hlsl_name, hlsl_type, field) \
  Member { hlsl_name, hlsl_type, offsetof(record, field), sizeof(record::field), {} }

const std::vector<Member> kMaterial = {
    RECORD_MEMBER(MaterialAttributes, "Diffuse", "float4", diffuse),
    RECORD_MEMBER(MaterialAttributes, "Ambient", "float4", ambient),
    RECORD_MEMBER(MaterialAttributes, "SpecularPower", "float", specular_power),
    RECORD_MEMBER(MaterialAttributes, "SpecularIntensity", "float", specular_intensity),
    RECORD_MEMBER(MaterialAttributes, "Reflectivity", "float", reflectivity),
    RECORD_MEMBER(MaterialAttributes, "NormalScale", "float", normal_scale),
    RECORD_MEMBER(MaterialAttributes, "Emissive", "float", emissive),
};

const std::vector<Member> kLight = {
    RECORD_MEMBER(LightAttributes, "Translation", "float4", translation),
    RECORD_MEMBER(LightAttributes, "Direction", "float4", direction),
    RECORD_MEMBER(LightAttributes, "Colour", "float4", colour),
    RECORD_MEMBER(LightAttributes, "SpotAngle", "float", spot_angle),
    RECORD_MEMBER(LightAttributes, "Radius", "float", radius),
    RECORD_MEMBER(LightAttributes, "Type", "int", type),
};

// The engine's records by buffer name, with the register each is bound to.
const std::map<std::string, Buffer> kRecords = {
    {"Global",
     {"b0",
      {RECORD_MEMBER(GlobalBuffer, "Time", "float", time),
       RECORD_MEMBER(GlobalBuffer, "View", "float4x4", view),
       RECORD_MEMBER(GlobalBuffer, "Projection", "float4x4", projection),
       RECORD_MEMBER(GlobalBuffer, "EyePosition", "float4", eye_position),
       RECORD_MEMBER(GlobalBuffer, "InvViewProjection", "float4x4", inv_view_projection)}}},
    {"PerObject",
     {"b1",
      {RECORD_MEMBER(PerObjectBuffer, "World", "float4x4", world),
       RECORD_MEMBER(PerObjectBuffer, "InvWorld", "float4x4", inv_world),
       RECORD_MEMBER(PerObjectBuffer, "AnimationCoords", "float4", animation_coords),
       RECORD_MEMBER(PerObjectBuffer, "Blend", "float3", blend),
       RECORD_MEMBER(PerObjectBuffer, "Alpha", "float", alpha),
       {"Material", "Attributes", offsetof(PerObjectBuffer, material), sizeof(MaterialAttributes), kMaterial}}}},
    // The uniforms the terrain's painting sets first, in that order: one float4 slot each.
    {"Uniforms",
     {"b2", {{"Brush", "float4", 0, sizeof(UniformSlot), {}}, {"Opacity", "float4", sizeof(UniformSlot), sizeof(UniformSlot), {}}}}},
    {"LightBuffer",
     {"b3",
      {{"Light", "LightAttributes", offsetof(LightBuffer, light), sizeof(LightAttributes), kLight},
       RECORD_MEMBER(LightBuffer, "Ambient", "float4", ambient),
       RECORD_MEMBER(LightBuffer, "Shadow", "float4", shadow)}}},
};

#undef RECORD_MEMBER

// Each shader's members must be the leading members of the engine's record, where the record
// holds them. A structure in HLSL may end before the C++ one, whose tail is padding there.
void ExpectLeadingMembers(const std::vector<Member>& shader, const std::vector<Member>& record,
                          const std::string& where) {
  ASSERT_LE(shader.size(), record.size()) << where << " declares more members than the engine's record";
  for (std::size_t i = 0; i < shader.size(); ++i) {
    const Member& declared = shader[i];
    const Member& held = record[i];
    const std::string at = where + "." + held.name;
    EXPECT_EQ(declared.name, held.name) << at;
    EXPECT_EQ(declared.type, held.type) << at;
    EXPECT_EQ(declared.offset, held.offset) << at;
    if (held.members.empty()) {
      EXPECT_EQ(declared.size, held.size) << at;
    } else {
      EXPECT_LE(declared.size, held.size) << at;
      ExpectLeadingMembers(declared.members, held.members, at);
    }
  }
}

TEST(BuiltinShaderBuffers, EveryBufferLiesAsTheEngineUploadsIt) {
  // How many leading members of each record the shader declares.
  const std::map<std::string, std::map<std::string, std::size_t>> declared = {
      {"shaders/base.fx", {{"Global", 4}, {"PerObject", 6}, {"Uniforms", 0}}},
      {"shaders/base_diffuse.fx", {{"Global", 4}, {"PerObject", 5}, {"Uniforms", 0}}},
      {"shaders/ui.fx", {{"Global", 4}, {"PerObject", 5}, {"Uniforms", 0}}},
      {"shaders/text.fx", {{"Global", 4}, {"PerObject", 5}, {"Uniforms", 0}}},
      {"shaders/post_processing.fx", {{"Global", 5}, {"Uniforms", 0}, {"LightBuffer", 3}}},
      {"shaders/post_processing_diffuse.fx", {}},
      {"shaders/cube_map.fx", {{"Global", 3}, {"Uniforms", 0}}},
      {"shaders/brush.fx", {{"Global", 3}, {"Uniforms", 2}}},
  };
  ASSERT_EQ(declared.size(), D3D11BuiltinShaders::kCount);
  for (const auto& [path, counts] : declared) {
    SCOPED_TRACE(path);
    const char* source = D3D11BuiltinShaders::Source(path);
    ASSERT_NE(source, nullptr);
    const HlslLayout layout(source);
    EXPECT_EQ(layout.errors(), "");
    std::map<std::string, std::size_t> found;
    for (const auto& [name, buffer] : layout.buffers()) {
      found[name] = buffer.members.size();
      const auto record = kRecords.find(name);
      ASSERT_NE(record, kRecords.end()) << "the engine uploads no buffer named " << name;
      EXPECT_EQ(buffer.reg, record->second.reg) << name;
      ExpectLeadingMembers(buffer.members, record->second.members, name);
    }
    EXPECT_EQ(found, counts);
  }
}

// The packing itself, on declarations whose offsets HLSL's rules fix: a float3 after a float2
// moves to the next register, a float after it fills that, a structure starts one and ends it.
TEST(BuiltinShaderBuffers, PackingFollowsTheRegisterRules) {
  const HlslLayout layout(R"(
struct Pair { float2 a; float b; };
cbuffer Packed : register(b5)
{
  float2 x;         // 0
  float3 crossing;  // 16: from 8 it would cross into the next register
  float fills;      // 28
  float2 y;         // 32
  Pair pair;        // 48 (a 48, b 56), 12 bytes
  float after;      // 64: the member after a structure starts a register
  float4x4 m;       // 80: a matrix starts one
  float tail;       // 144
};
)");
  EXPECT_EQ(layout.errors(), "");
  ASSERT_EQ(layout.buffers().count("Packed"), 1u);
  const Buffer& packed = layout.buffers().at("Packed");
  EXPECT_EQ(packed.reg, "b5");
  std::vector<std::pair<std::string, std::size_t>> offsets;
  for (const Member& member : packed.members) offsets.emplace_back(member.name, member.offset);
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"x", 0}, {"crossing", 16}, {"fills", 28}, {"y", 32}, {"pair", 48}, {"after", 64}, {"m", 80}, {"tail", 144}};
  EXPECT_EQ(offsets, expected);
  ASSERT_EQ(packed.members[4].members.size(), 2u);
  EXPECT_EQ(packed.members[4].members[1].offset, 8u);
  EXPECT_EQ(packed.members[4].size, 12u);
}

}  // namespace
}  // namespace moxtrell::test
