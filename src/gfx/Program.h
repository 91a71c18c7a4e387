// A vertex and pixel shader linked together, with what binding them needs per draw.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/DeviceCore.h"

namespace moxtrell::gfx {

class Shader;

class Program {
 public:
  // Texture unit of the draw records, past those the shaders' own textures take.
  static constexpr std::uint32_t kRecordUnit = 31;
  // The most draws one merged draw takes: enough to make a draw's own cost small, few enough
  // that the renderer gets to work on the first of a long run early.
  static constexpr std::uint32_t kMaxMergedDraws = 512;
  // Varying location that carries the instance index to the pixel stage.
  static constexpr std::uint32_t kInstanceLocation = 31;

  struct Block {
    // Uniform-buffer binding, the stage's register and the bytes the code reads.
    std::uint32_t binding = 0;
    std::uint32_t slot = 0;
    std::uint32_t bytes = 0;
    bool pixel = false;
  };

  // Where each constant-buffer register's contents sit in a draw's record: the record of
  // one draw holds every register either stage reads, so that draws differing only in
  // those contents can run as one instanced draw over an array of records.
  struct Entry {
    std::uint32_t slot = 0;
    std::uint32_t bytes = 0;
    std::uint32_t offset = 0;
    bool vertex = false;
    bool pixel = false;
  };

  // Null when the driver refuses to link the pair. Without draw parameters (a merged draw
  // finds its records through its base instance) the pair's draws are never merged.
  static Program* Link(const Shader& vs, const Shader& ps, std::uint32_t uniform_alignment,
                       bool draw_parameters);
  void Destroy(bool context_alive);

  std::uint32_t name() const { return name_; }
  std::uint64_t serial() const { return serial_; }
  const std::vector<Entry>& entries() const { return entries_; }
  std::uint32_t record_bytes() const { return record_bytes_; }
  // How many draws one instanced draw can take; below 2 the pair is never merged.
  std::uint32_t max_instances() const { return max_instances_; }
  // The program that reads its constants from the array of records (linked on first use;
  // 0 when that fails, and then draws stay single).
  std::uint32_t InstancedName();
  std::uint64_t instanced_serial() const { return instanced_serial_; }
  // The instanced program tells a run's draws apart by instance (span 0), by vertex index
  // over span when the run is drawn from repeated geometry, or by the place each vertex of
  // joined geometry carries (span -1).
  void SetSpan(std::int32_t span);
  bool reads_vertex_id() const { return reads_vertex_id_; }
  const std::vector<Block>& blocks() const { return blocks_; }
  // The sampler register each texture unit is read with.
  std::uint32_t sampler_for_unit(std::uint32_t unit) const { return unit_sampler_[unit]; }
  std::uint32_t output_mask() const { return output_mask_; }
  // The pixel shader reads its position or a vertical derivative: what it computes depends
  // on which way the rows of the target run.
  bool reads_rows() const { return reads_rows_; }

 private:
  Program() = default;

  std::uint32_t name_ = 0;
  std::uint64_t serial_ = 0;
  const Shader* vs_ = nullptr;
  const Shader* ps_ = nullptr;
  std::vector<Entry> entries_;
  std::uint32_t record_bytes_ = 0;
  std::uint32_t max_instances_ = 0;
  std::uint32_t instanced_name_ = 0;
  std::uint64_t instanced_serial_ = 0;
  bool instanced_tried_ = false;
  std::int32_t span_location_ = -1;
  std::int32_t span_ = 0;
  bool reads_vertex_id_ = false;
  std::vector<Block> blocks_;
  std::uint32_t unit_sampler_[DeviceCore::kTextureSlots] = {};
  std::uint32_t output_mask_ = 0;
  bool reads_rows_ = false;
};

}  // namespace moxtrell::gfx
