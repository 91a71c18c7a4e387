// Input layouts: vertex arrays matched to shader inputs by semantic.
#include "gfx/InputLayout.h"

#include <epoxy/gl.h>

#include <cctype>
#include <new>
#include <string>
#include <vector>

#include "gfx/DeviceCore.h"
#include "gfx/FormatTable.h"
#include "gfx/SemanticRegistry.h"
#include "gfx/ShaderCode.h"

namespace moxtrell::gfx {

InputLayout::~InputLayout() {
  if (vertex_array_ != 0 && gl()) glDeleteVertexArrays(1, &vertex_array_);
}

HRESULT InputLayout::Create(DeviceCore* core, const InputElementDesc* elements, std::uint32_t count,
                            const void* bytecode, std::size_t size, InputLayout** layout) {
  if (layout == nullptr) return E_POINTER;
  *layout = nullptr;
  ShaderCode code;
  if (!ShaderCode::Parse(bytecode, size, &code) || code.stage != ShaderCode::Stage::Vertex) return E_INVALIDARG;
  if (count > 0 && elements == nullptr) return E_INVALIDARG;

  struct Attribute {
    std::uint32_t location, slot, offset;
    const FormatInfo* info;
    InputClassification classification;
    std::uint32_t rate;
  };
  std::vector<Attribute> attributes;
  std::vector<std::string> semantics;
  std::uint32_t next_offset[kVertexSlots] = {};
  for (std::uint32_t i = 0; i < count; ++i) {
    const InputElementDesc& e = elements[i];
    const FormatInfo* info = FindFormat(e.Format);
    if (e.SemanticName == nullptr || info == nullptr || info->components == 0 || e.InputSlot >= kVertexSlots) {
      return E_INVALIDARG;
    }
    std::string semantic;
    for (const char* c = e.SemanticName; *c != '\0'; ++c) {
      semantic.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
    }
    semantic += std::to_string(e.SemanticIndex);
    const std::uint32_t location = SemanticRegistry::VertexInput(semantic);
    if (location == SemanticRegistry::kNone) return E_INVALIDARG;
    const std::uint32_t offset = e.AlignedByteOffset == kAppendAlignedElement ? next_offset[e.InputSlot]
                                                                             : e.AlignedByteOffset;
    next_offset[e.InputSlot] = offset + info->bytes;
    attributes.push_back({location, e.InputSlot, offset, info, e.InputSlotClass, e.InstanceDataStepRate});
    semantics.push_back(semantic);
  }
  // The shader's every input must be fed.
  for (const ShaderCode::Input& input : code.inputs) {
    bool found = false;
    for (const std::string& semantic : semantics) found = found || semantic == input.semantic;
    if (!found) return E_INVALIDARG;
  }
  if (!core->alive()) return DXGI_ERROR_DEVICE_REMOVED;
  InputLayout* made = new (std::nothrow) InputLayout(core);
  if (made == nullptr) return E_OUTOFMEMORY;
  glCreateVertexArrays(1, &made->vertex_array_);
  const GLuint vao = made->vertex_array_;
  for (const Attribute& a : attributes) {
    glEnableVertexArrayAttrib(vao, a.location);
    if (a.info->integer) {
      glVertexArrayAttribIFormat(vao, a.location, a.info->components, a.info->attribute_type, a.offset);
    } else {
      glVertexArrayAttribFormat(vao, a.location, a.info->components, a.info->attribute_type,
                                a.info->normalized ? GL_TRUE : GL_FALSE, a.offset);
    }
    glVertexArrayAttribBinding(vao, a.location, a.slot);
    if (a.classification == InputClassification::PerInstanceData) {
      glVertexArrayBindingDivisor(vao, a.slot, a.rate);
      made->per_instance_data_ = true;
    }
  }
  core->Check("CreateInputLayout");
  *layout = made;
  return S_OK;
}

}  // namespace moxtrell::gfx
