// The input layout of the Vertex record.
#include "d3d11/resources/D3D11InputLayout.h"

#include "core/Log.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "gfx/Blob.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/InputLayout.h"
#include "media/mesh/Vertex.h"

namespace moxtrell {

// Each byte offset comes from offsetof on Vertex, so moving a member moves its element with it.
// The formats give position and colour four floats each (16 bytes), texture coordinates two, and
// normal, tangent and bitangent three each.
std::vector<gfx::InputElementDesc> D3D11InputLayout::VertexElements() {
  // Every element is per-vertex data in slot 0 with semantic index 0. A per-vertex element takes
  // an instance step rate of 0, which is set here.
  const auto element = [](const char* semantic, const gfx::Format& format, const std::size_t& offset) {
    gfx::InputElementDesc description;
    description.SemanticName = semantic;
    description.SemanticIndex = 0;
    description.Format = format;
    description.InputSlot = 0;
    description.AlignedByteOffset = static_cast<std::uint32_t>(offset);
    description.InputSlotClass = gfx::InputClassification::PerVertexData;
    description.InstanceDataStepRate = 0;
    return description;
  };
  return {
      element("POSITION", gfx::Format::R32G32B32A32_FLOAT, offsetof(Vertex, position)),
      element("COLOUR", gfx::Format::R32G32B32A32_FLOAT, offsetof(Vertex, colour)),
      element("TEXCOORD", gfx::Format::R32G32_FLOAT, offsetof(Vertex, tex_coords)),
      element("NORMAL", gfx::Format::R32G32B32_FLOAT, offsetof(Vertex, normal)),
      element("TANGENT", gfx::Format::R32G32B32_FLOAT, offsetof(Vertex, tangent)),
      element("BITANGENT", gfx::Format::R32G32B32_FLOAT, offsetof(Vertex, bitangent)),
  };
}

// Only a successful Create sets valid_. A layout that was never created holds nothing, and
// ReleaseHeld would assert on its null pointer.
D3D11InputLayout::~D3D11InputLayout() {
  if (valid_) {
    ReleaseHeld(input_layout_, "D3D11InputLayout::~D3D11InputLayout::input_layout_", __LINE__);
  }
}

void D3D11InputLayout::Create(const std::vector<gfx::InputElementDesc>& elements, gfx::Blob* vertex_shader_code) {
  if (vertex_shader_code == nullptr) {
    Assert("You have to properly load the shader initially, fix the shader and restart", "D3D11InputLayout::Create",
           __LINE__);
  }
  gfx::InputLayout* created = nullptr;
  // The layer matches these elements against the input signature inside the compiled vertex code,
  // so the elements and the shader's inputs must agree for creation to succeed.
  CheckCreated(GraphicsDevice()->CreateInputLayout(elements.data(), static_cast<std::uint32_t>(elements.size()),
                                                   vertex_shader_code->GetBufferPointer(),
                                                   vertex_shader_code->GetBufferSize(), &created),
               "CreateInputLayout", "D3D11InputLayout::Create", __LINE__);
  // Any earlier layout is released here, so Create can run again when the shader is reloaded.
  ReplaceHeld(input_layout_, created);
  // Set only after CheckCreated has let the result through.
  valid_ = true;
}

void D3D11InputLayout::Set() {
  // Unlike the render states, which warn and skip, an unset layout is an assertion.
  if (!valid_) {
    Assert("Tried to set an invalid input layout", "D3D11InputLayout::Set", __LINE__);
  }
  GraphicsContext()->IASetInputLayout(input_layout_);
}

}  // namespace moxtrell
