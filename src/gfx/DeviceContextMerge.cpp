// The immediate context's merging of draws: a run of draws held back and issued as one
// instanced draw, or through the joined or repeated geometry of the merger, and the records of
// constants each draw of a run reads.
#include "gfx/DeviceContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "gfx/Buffer.h"
#include "gfx/DeviceContextGl.h"
#include "gfx/GlEnums.h"
#include "gfx/Program.h"

namespace moxtrell::gfx {

void DeviceContext::Submit(const Draw_& draw) {
  if (draw.count == 0 || draw.instances == 0) return;
  const GLenum mode = GlTopology(topology_);
  if (mode == kGlInvalid) return;
  if (draw.kind == Draw_::Kind::Indexed && index_buffer_ == nullptr) return;
  // New sample steps that change which units sample their base level alone end the run; the
  // steps the units were last chosen for need no second look.
  if (sample_steps_changed_) {
    sample_steps_changed_ = false;
    if (!StepsAsChosen()) {
      if (program_ == nullptr || (dirty_ & kProgram) != 0 || BaseLevelUnits() != base_level_units_) {
        FlushPending();
        dirty_ |= kSamplers;
      } else {
        KeepStepsAsChosen();
      }
    }
  }
  // Any change of state has issued the held-back run already, so this applies only
  // what the run shares.
  if (!Prepare()) return;
  // A merged draw is instanced: per-instance vertex data would no longer repeat, and its base
  // instance is taken for the records.
  const bool mergeable = draw.instances == 1 && draw.base_instance == 0 &&
                         (layout_ == nullptr || !layout_->per_instance_data());
  if (mergeable && program_->max_instances() >= 2 && SameBuffersInBothStages()) {
    const Draw_& held = pending_.draw;
    const bool same = held.kind == draw.kind && held.count == draw.count && held.first == draw.first &&
                      held.base_vertex == draw.base_vertex && held.base_instance == draw.base_instance &&
                      pending_.mode == mode;
    if (pending_.active && pending_.count >= RunLimit()) FlushPending();
    // The same buffers drawn over another range join the run as well.
    if (pending_.active && !pending_.joined && !same && (pending_.mode != mode || !KeepRunThroughGeometryChange())) {
      FlushPending();
    }
    if (pending_.active && pending_.joined &&
        (pending_.mode != mode || draw.kind != Draw_::Kind::Indexed || draw.count > JoinedGeometry::kMaxIndices ||
         pending_.joined_indices + draw.count > JoinedGeometry::kMaxRunIndices || index_buffer_ == nullptr ||
         vertex_[pending_.slot].buffer == nullptr)) {
      FlushPending();
    }
    const std::size_t record = CaptureRecord();
    if (pending_.active && record != pending_.next_record) FlushPending();
    if (!pending_.active) {
      pending_.active = true;
      pending_.draw = draw;
      pending_.mode = mode;
      pending_.count = 0;
      pending_.first_record = record;
    }
    ++pending_.count;
    if (pending_.joined) AddMember(BoundMember(draw, pending_.slot));
    pending_.next_record = record + program_->record_bytes();
    return;
  }
  FlushPending();
  ApplyConstants();
  UseProgram(program_->serial(), program_->name());
  IssueDraw(draw, mode, draw.instances);
}

bool DeviceContext::SameBuffersInBothStages() const {
  for (const Program::Entry& entry : program_->entries()) {
    if (entry.vertex && entry.pixel && vs_buffers_[entry.slot] != ps_buffers_[entry.slot]) return false;
  }
  return true;
}

std::size_t DeviceContext::CaptureRecord() {
  UniformRing& ring = core()->ring();
  const std::uint32_t bytes = program_->record_bytes();
  // A held-back run must be issued before the ring fences the segment its records are in.
  if (pending_.active && ring.WouldEnterSegment(bytes)) FlushPending();
  std::uint8_t* record = nullptr;
  const std::size_t offset = ring.Allocate(bytes, &record);
  for (const Program::Entry& entry : program_->entries()) {
    const Buffer* buffer = entry.vertex ? vs_buffers_[entry.slot] : ps_buffers_[entry.slot];
    std::uint32_t have = 0;
    if (buffer != nullptr && buffer->is_constant()) {
      have = std::min(entry.bytes, buffer->desc().ByteWidth);
      std::memcpy(record + entry.offset, const_cast<Buffer*>(buffer)->contents(), have);
    }
    if (have < entry.bytes) std::memset(record + entry.offset + have, 0, entry.bytes - have);
  }
  return offset;
}

void DeviceContext::FlushPending() {
  if (!pending_.active) return;
  pending_.active = false;
  if (pending_.joined) {
    FlushJoined();
    return;
  }
  if (!gl()) return;
  const std::uint32_t stride = program_->record_bytes();
  const GLuint instanced = pending_.count > 1 ? program_->InstancedName() : 0;
  if (instanced == 0) {
    // One draw, or a pair whose instanced twin the driver refused: draw by draw.
    UseProgram(program_->serial(), program_->name());
    for (std::uint32_t i = 0; i < pending_.count; ++i) {
      BindRecordRanges(pending_.first_record + static_cast<std::size_t>(i) * stride);
      IssueDraw(pending_.draw, pending_.mode, 1);
    }
    return;
  }
  UseProgram(program_->instanced_serial(), instanced);
  BindRecords();
  Draw_ merged = pending_.draw;
  merged.base_instance = static_cast<std::uint32_t>(pending_.first_record / 16);
  if (const RepeatedGeometry::Copies* copies = RepeatedCopies()) {
    program_->SetSpan(static_cast<std::int32_t>(copies->span));
    glBindVertexArray(copies->vertex_array);
    const GLsizei count = static_cast<GLsizei>(merged.count * pending_.count);
    if (copies->indexed) {
      glDrawElementsInstancedBaseVertexBaseInstance(pending_.mode, count, GL_UNSIGNED_INT,
                                                    reinterpret_cast<const void*>(copies->index_offset), 1, 0,
                                                    merged.base_instance);
    } else {
      glDrawArraysInstancedBaseInstance(pending_.mode, 0, count, 1, merged.base_instance);
    }
    glBindVertexArray(layout_->vertex_array());
    core()->Check("Draw");
  } else {
    program_->SetSpan(0);
    IssueDraw(merged, pending_.mode, pending_.count);
  }
  ++runs_in_frame_;
  // Handing each merged draw to the renderer at once lets llvmpipe rasterise it while the
  // next one is being prepared, instead of all of them after the last.
  glFlush();
}

void DeviceContext::BindRecords() {
  // The whole ring stays bound; the base instance names the register the run's records
  // start at (the ring's alignment keeps them on whole registers).
  const GLuint records = core()->records_texture();
  Applied::UniformRange& applied = gl_.records;
  if (applied.buffer != records) {
    glBindTextureUnit(Program::kRecordUnit, records);
    applied = {records, 0, 0};
  }
}

bool DeviceContext::Joinable(std::uint32_t* slot) const {
  if (!pending_.active || !core()->joins_draws() || program_ == nullptr || program_->reads_vertex_id()) return false;
  if (layout_ == nullptr || layout_->per_instance_data() || index_buffer_ == nullptr ||
      (layout_->location_mask() & (1u << JoinedGeometry::kPlaceLocation)) != 0) {
    return false;
  }
  if (pending_.draw.kind != Draw_::Kind::Indexed || pending_.draw.count > JoinedGeometry::kMaxIndices) return false;
  const std::uint32_t mode = pending_.mode;
  if (mode != GL_TRIANGLES && mode != GL_TRIANGLE_STRIP && mode != GL_LINES && mode != GL_LINE_STRIP &&
      mode != GL_POINTS) {
    return false;
  }
  // The vertices of one slot are what is copied.
  const std::uint32_t mask = layout_->slot_mask();
  if (mask == 0 || (mask & (mask - 1)) != 0) return false;
  std::uint32_t only = 0;
  while ((mask & (1u << only)) == 0) ++only;
  if (vertex_[only].buffer == nullptr) return false;
  *slot = only;
  return true;
}

JoinedGeometry::Member DeviceContext::BoundMember(const Draw_& draw, std::uint32_t slot) const {
  JoinedGeometry::Member member;
  member.vertices = vertex_[slot].buffer;
  member.offset = vertex_[slot].offset;
  member.stride = vertex_[slot].stride;
  member.indices = index_buffer_;
  member.small_indices = index_format_ == Format::R16_UINT;
  member.index_offset = index_offset_;
  member.first = draw.first;
  member.count = draw.count;
  member.base_vertex = draw.base_vertex;
  return member;
}

bool DeviceContext::KeepRunThroughGeometryChange() {
  if (!pending_.active || pending_.joined) return true;
  std::uint32_t slot = 0;
  if (!Joinable(&slot)) {
    FlushPending();
    return false;
  }
  pending_.joined = true;
  pending_.slot = slot;
  JoinedGeometry::Member held = BoundMember(pending_.draw, slot);
  held.draws = 0;
  for (std::uint32_t i = 0; i < pending_.count; ++i) AddMember(held);
  return true;
}

void DeviceContext::AddMember(const JoinedGeometry::Member& member) {
  pending_.joined_indices += member.count;
  if (!pending_.members.empty() && pending_.members.back().SameGeometry(member)) {
    ++pending_.members.back().draws;
    return;
  }
  pending_.members.push_back(member);
  pending_.members.back().draws = 1;
  // The members hold the context's own buffers, which the merger knows only as geometry.
  static_cast<Buffer*>(member.vertices)->AddRef();
  static_cast<Buffer*>(member.indices)->AddRef();
}

void DeviceContext::ReleaseMembers() {
  for (JoinedGeometry::Member& member : pending_.members) {
    static_cast<Buffer*>(member.vertices)->Release();
    static_cast<Buffer*>(member.indices)->Release();
  }
  pending_.members.clear();
  pending_.joined_indices = 0;
}

void DeviceContext::FlushJoined() {
  pending_.joined = false;
  if (!gl() || pending_.members.empty()) {
    ReleaseMembers();
    return;
  }
  const GLuint instanced = program_->InstancedName();
  using Form = JoinedGeometry::Form;
  // Filled triangle strips go as a list of their triangles; drawn as lines, the triangles that
  // join a strip's parts would show.
  Form form = Form::Lists;
  if (pending_.mode == GL_TRIANGLE_STRIP) {
    form = gl_.polygon_mode == GL_LINE ? Form::Strips : Form::TrianglesOfStrips;
  } else if (pending_.mode == GL_LINE_STRIP) {
    form = Form::Strips;
  }
  const JoinedGeometry::Copies* copies =
      instanced != 0 ? core()->joined().Find(layout_, pending_.slot, form, pending_.members) : nullptr;
  if (copies != nullptr) {
    UseProgram(program_->instanced_serial(), instanced);
    BindRecords();
    program_->SetSpan(-1);
    glBindVertexArray(copies->vertex_array);
    const GLenum mode = form == Form::TrianglesOfStrips ? GL_TRIANGLES : pending_.mode;
    glDrawElementsInstancedBaseVertexBaseInstance(mode, static_cast<GLsizei>(copies->index_count),
                                                  GL_UNSIGNED_INT, reinterpret_cast<const void*>(copies->index_offset),
                                                  1, 0, static_cast<GLuint>(pending_.first_record / 16));
    glBindVertexArray(layout_->vertex_array());
    core()->Check("Draw");
    ++runs_in_frame_;
    glFlush();
  } else {
    // Draw by draw, each with its own buffers and record, then back to what is bound now.
    UseProgram(program_->serial(), program_->name());
    const GLuint vao = layout_->vertex_array();
    const std::uint32_t stride = program_->record_bytes();
    std::size_t record = pending_.first_record;
    for (const JoinedGeometry::Member& m : pending_.members) {
      glVertexArrayVertexBuffer(vao, pending_.slot, m.vertices->name(), m.offset, static_cast<GLsizei>(m.stride));
      layout_->bound[pending_.slot] = {m.vertices->serial(), m.offset, m.stride};
      glVertexArrayElementBuffer(vao, m.indices->name());
      layout_->bound_index_buffer = m.indices->serial();
      const std::uintptr_t offset = m.index_offset + static_cast<std::uintptr_t>(m.first) * (m.small_indices ? 2 : 4);
      for (std::uint32_t i = 0; i < m.draws; ++i, record += stride) {
        BindRecordRanges(record);
        glDrawElementsInstancedBaseVertexBaseInstance(pending_.mode, static_cast<GLsizei>(m.count),
                                                      m.small_indices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                                      reinterpret_cast<const void*>(offset), 1, m.base_vertex, 0);
      }
    }
    ApplyVertexInput();
    core()->Check("Draw");
  }
  ReleaseMembers();
}

const RepeatedGeometry::Copies* DeviceContext::RepeatedCopies() {
  // Copies of a strip would join up; lists stay apart.
  const bool list = pending_.mode == GL_TRIANGLES || pending_.mode == GL_LINES || pending_.mode == GL_POINTS;
  if (!list || layout_ == nullptr || program_->reads_vertex_id()) return nullptr;
  RepeatedGeometry::Source source;
  source.layout = layout_;
  for (std::uint32_t slot = 0; slot < InputLayout::kVertexSlots; ++slot) {
    source.slots[slot] = {vertex_[slot].buffer, vertex_[slot].offset, vertex_[slot].stride};
  }
  source.indexed = pending_.draw.kind == Draw_::Kind::Indexed;
  source.index_buffer = index_buffer_;
  source.small_indices = index_format_ == Format::R16_UINT;
  source.index_offset = index_offset_;
  source.first = pending_.draw.first;
  source.count = pending_.draw.count;
  source.base_vertex = pending_.draw.base_vertex;
  return core()->repeated().Find(source, Program::kMaxMergedDraws);
}

std::uint32_t DeviceContext::RunLimit() const {
  // The first runs of a frame are short, so that the renderer starts drawing early, while
  // the longer ones after them keep the cost of each draw small.
  return std::min(program_->max_instances(), kFirstRunLength << std::min(runs_in_frame_, 8u));
}

}  // namespace moxtrell::gfx
