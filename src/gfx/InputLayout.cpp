// Input layouts: vertex arrays matched to shader inputs by semantic.
#include "gfx/InputLayout.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <vector>

#include "gfx/DeviceCore.h"
#include "gfx/FormatTable.h"
#include "gfx/SemanticRegistry.h"
#include "gfx/ShaderCode.h"

namespace moxtrell::gfx {

// The array is deleted only if one was made and gl() holds.
InputLayout::~InputLayout() {
  if (vertex_array_ != 0 && gl()) glDeleteVertexArrays(1, &vertex_array_);
}

// Create checks everything before allocating anything. The elements and the vertex shader's inputs
// are validated first. Only then is the layout allocated, its masks and extents derived, and its
// vertex array built. Any failure leaves *layout null.
HRESULT InputLayout::Create(DeviceCore* core, const InputElementDesc* elements, std::uint32_t count,
                            const void* bytecode, std::size_t size, InputLayout** layout) {
  if (layout == nullptr) return E_POINTER;
  *layout = nullptr;
  ShaderCode code;
  // The bytecode must parse as a vertex-stage shader. Any other stage is rejected even when it is
  // well formed.
  if (!ShaderCode::Parse(bytecode, size, &code) || code.stage != ShaderCode::Stage::Vertex) return E_INVALIDARG;
  if (count > 0 && elements == nullptr) return E_INVALIDARG;

  std::vector<Attribute> attributes;
  std::vector<std::string> semantics;
  // For each slot, this records the byte just past the previous element, which is where an
  // appended element starts.
  std::uint32_t next_offset[kVertexSlots] = {};
  for (std::uint32_t i = 0; i < count; ++i) {
    const InputElementDesc& e = elements[i];
    const FormatInfo* info = FindFormat(e.Format);
    // A missing name, an unknown or componentless format, or a slot past kVertexSlots rejects the
    // whole layout.
    if (e.SemanticName == nullptr || info == nullptr || info->components == 0 || e.InputSlot >= kVertexSlots) {
      return E_INVALIDARG;
    }
    std::string semantic;
    // The name is upper-cased and its index appended, so "texcoord" with index 1 becomes
    // "TEXCOORD1".
    for (const char* c = e.SemanticName; *c != '\0'; ++c) {
      semantic.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
    }
    semantic += std::to_string(e.SemanticIndex);
    const std::uint32_t location = SemanticRegistry::VertexInput(semantic);
    if (location == SemanticRegistry::kNone) return E_INVALIDARG;
    // Suppose slot 0 gets an appended 12-byte element at 0, which moves next_offset to 12. A
    // second appended element then lands at 12. An explicit offset also moves next_offset to its
    // own end.
    const std::uint32_t offset = e.AlignedByteOffset == kAppendAlignedElement ? next_offset[e.InputSlot]
                                                                             : e.AlignedByteOffset;
    next_offset[e.InputSlot] = offset + info->bytes;
    attributes.push_back({location, e.InputSlot, offset, info,
                          e.InputSlotClass == InputClassification::PerInstanceData, e.InstanceDataStepRate});
    semantics.push_back(semantic);
  }
  // The shader's every input must be fed.
  for (const ShaderCode::Input& input : code.inputs) {
    bool found = false;
    // Names are compared as exact strings with those built above. Elements the shader does not
    // read are allowed; every input it does read must be matched.
    for (const std::string& semantic : semantics) found = found || semantic == input.semantic;
    if (!found) return E_INVALIDARG;
  }
  // The removed-device check comes after argument checks, so bad arguments still report
  // E_INVALIDARG.
  if (!core->alive()) return DXGI_ERROR_DEVICE_REMOVED;
  InputLayout* made = new (std::nothrow) InputLayout(core);
  if (made == nullptr) return E_OUTOFMEMORY;
  for (const Attribute& a : attributes) {
    made->per_instance_data_ = made->per_instance_data_ || a.per_instance;
    made->slot_mask_ |= 1u << a.slot;
    made->location_mask_ |= 1u << a.location;
    // The extent is the furthest end byte of any element in the slot. Elements at 0 (12 bytes) and
    // 12 (8 bytes) give an extent of 20.
    made->slot_extent_[a.slot] = std::max(made->slot_extent_[a.slot], a.offset + a.info->bytes);
  }
  made->attributes_ = std::move(attributes);
  // This must follow the move because CreateVertexArray reads attributes_.
  made->vertex_array_ = made->CreateVertexArray();
  core->Check("CreateInputLayout");
  *layout = made;
  return S_OK;
}

// Direct-state calls build the array without binding it. No buffers are attached, so each vertex
// array made here is fed separately.
std::uint32_t InputLayout::CreateVertexArray() const {
  GLuint vao = 0;
  glCreateVertexArrays(1, &vao);
  for (const Attribute& a : attributes_) {
    glEnableVertexArrayAttrib(vao, a.location);
    if (a.info->integer) {
      glVertexArrayAttribIFormat(vao, a.location, a.info->components, a.info->attribute_type, a.offset);
    } else {
      glVertexArrayAttribFormat(vao, a.location, a.info->components, a.info->attribute_type,
                                a.info->normalized ? GL_TRUE : GL_FALSE, a.offset);
    }
    glVertexArrayAttribBinding(vao, a.location, a.slot);
    // The divisor belongs to the binding slot, not to the attribute. Every attribute in that slot
    // shares it, and the last one set wins.
    if (a.per_instance) glVertexArrayBindingDivisor(vao, a.slot, a.rate);
  }
  return vao;
}

}  // namespace moxtrell::gfx
