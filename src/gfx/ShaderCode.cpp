// Writing and reading the layer's shader code blobs.
#include "gfx/ShaderCode.h"

#include <cstring>

namespace moxtrell::gfx {
namespace {

constexpr std::uint32_t kMagic = 0x4353584Du;  // "MXSC"
constexpr std::uint32_t kVersion = 1;

class Writer {
 public:
  // Values are written in the host's byte order, as their bytes lie in memory, and Reader copies
  // them back the same way.
  void U32(std::uint32_t value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out_.insert(out_.end(), bytes, bytes + 4);
  }
  // A 4-byte length followed by the bytes, with no terminator.
  void Text(const std::string& text) {
    U32(static_cast<std::uint32_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
  }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

class Reader {
 public:
  Reader(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}
  // Every read first checks that enough bytes remain, so at_ never passes size_ and size_ - at_
  // never wraps.
  bool U32(std::uint32_t* value) {
    if (size_ - at_ < 4) return false;
    std::memcpy(value, data_ + at_, 4);
    at_ += 4;
    return true;
  }
  bool Text(std::string* text) {
    std::uint32_t length = 0;
    if (!U32(&length) || size_ - at_ < length) return false;
    text->assign(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return true;
  }
  // Guards counts against a blob that is not ours.
  bool Count(std::uint32_t* count) { return U32(count) && *count <= (size_ - at_) / 4; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

// The fields are written in the order Parse reads them: header, stage, GLSL, then each list as a
// count followed by its records, then the output mask.
std::vector<std::uint8_t> ShaderCode::Serialize() const {
  Writer w;
  w.U32(kMagic);
  w.U32(kVersion);
  w.U32(static_cast<std::uint32_t>(stage));
  w.Text(glsl);
  w.U32(static_cast<std::uint32_t>(inputs.size()));
  for (const Input& input : inputs) {
    w.Text(input.semantic);
    w.U32(input.location);
  }
  w.U32(static_cast<std::uint32_t>(blocks.size()));
  for (const Block& block : blocks) {
    w.U32(block.slot);
    w.U32(block.bytes);
    w.U32(block.flattened ? 1 : 0);
    w.Text(block.name);
  }
  w.U32(static_cast<std::uint32_t>(samplers.size()));
  for (const Sampler& sampler : samplers) {
    w.U32(sampler.unit);
    w.U32(sampler.sampler);
  }
  w.U32(output_mask);
  return w.Take();
}

bool ShaderCode::Parse(const void* data, std::size_t size, ShaderCode* code) {
  if (data == nullptr || code == nullptr) return false;
  Reader r(data, size);
  std::uint32_t magic = 0, version = 0, stage = 0, count = 0;
  // Anything other than this layer's magic and version is refused at once, and a stage above 1
  // names no Stage.
  if (!r.U32(&magic) || magic != kMagic || !r.U32(&version) || version != kVersion) return false;
  if (!r.U32(&stage) || stage > 1) return false;
  // On failure, *code keeps whatever was read up to that point.
  code->stage = static_cast<Stage>(stage);
  if (!r.Text(&code->glsl)) return false;
  // Each record starts with at least one 4-byte value, so Count caps a count at the remaining
  // bytes divided by 4 before assign allocates. A count of four billion in a 100-byte blob
  // therefore fails here.
  if (!r.Count(&count)) return false;
  code->inputs.assign(count, Input{});
  for (Input& input : code->inputs) {
    if (!r.Text(&input.semantic) || !r.U32(&input.location)) return false;
  }
  if (!r.Count(&count)) return false;
  code->blocks.assign(count, Block{});
  for (Block& block : code->blocks) {
    std::uint32_t flattened = 0;
    if (!r.U32(&block.slot) || !r.U32(&block.bytes) || !r.U32(&flattened) || !r.Text(&block.name)) return false;
    block.flattened = flattened != 0;
  }
  if (!r.Count(&count)) return false;
  code->samplers.assign(count, Sampler{});
  for (Sampler& sampler : code->samplers) {
    if (!r.U32(&sampler.unit) || !r.U32(&sampler.sampler)) return false;
  }
  // The blob must still hold the mask; any bytes after it are ignored.
  return r.U32(&code->output_mask);
}

}  // namespace moxtrell::gfx
