// A render target's lines of one frame: collected by "drawLine", drawn as one line list.
#include "d3d11/D3D11LineBatch.h"

#include "d3d11/D3D11DefaultResources.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/D3D11Frame.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11VertexBuffer.h"

namespace moxtrell {

using namespace math;

namespace {

constexpr int kLineList = 2;

// Builds one end of a line with w at 1 and opaque alpha. y is kept as given only when the render
// settings invert y, otherwise it is negated, so y = 3 becomes -3. The uv value fills both texture
// coordinates: 0 at a line's start and 1 at its end.
Vertex LineVertex(const float& x, const float& y, const float& z, const float& r, const float& g, const float& b,
                  const float& uv) {
  Vertex vertex{};
  const bool invert_y = D3D11RenderSettings::Instance()->invert_y();
  vertex.position = XMFLOAT4(x, invert_y ? y : -y, z, 1.0f);
  vertex.colour = XMFLOAT4(r, g, b, 1.0f);
  vertex.tex_coords = XMFLOAT2(uv, uv);
  return vertex;
}

}  // namespace

// The material is white in diffuse and ambient, with full emissive and no specular, reflection or
// normal scaling. Flush copies these attributes into the per-object constants of every draw.
D3D11LineBatch::D3D11LineBatch() : material_(AllocatedMemory::Construct<D3D11Material>()) {
  MaterialAttributes& attributes = material_->attributes();
  attributes.diffuse = XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  attributes.ambient = XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  attributes.specular_power = 1.0f;
  attributes.specular_intensity = 0.0f;
  attributes.reflectivity = 0.0f;
  attributes.normal_scale = 0.0f;
  attributes.emissive = 1.0f;
  material_->Validate();
}

D3D11LineBatch::~D3D11LineBatch() = default;

void D3D11LineBatch::AddLine(const float& x1, const float& y1, const float& z1, const float& r1, const float& g1,
                             const float& b1, const float& x2, const float& y2, const float& z2, const float& r2,
                             const float& g2, const float& b2) {
  vertices_.push_back(LineVertex(x1, y1, z1, r1, g1, b1, 0.0f));
  vertices_.push_back(LineVertex(x2, y2, z2, r2, g2, b2, 1.0f));
  // Each line gets two fresh vertices, so its indices point straight at them. After a third line,
  // count is 6 and the indices added are 4 and 5.
  const int count = static_cast<int>(vertices_.size());
  indices_.push_back(count - 2);
  indices_.push_back(count - 1);
}

void D3D11LineBatch::Flush(const D3D11Frame& frame) {
  // An empty batch leaves the per-object constants and the bound buffers untouched.
  if (vertices_.empty()) {
    return;
  }
  PerObjectBuffer constants;
  // With an identity world, line positions are used as given, in the space of whichever Global
  // record is bound at the time.
  XMStoreFloat4x4(&constants.world, XMMatrixIdentity());
  XMStoreFloat4x4(&constants.inv_world, XMMatrixIdentity());
  constants.animation_coords = XMFLOAT4(0.0f, 0.0f, 1.0f, 1.0f);
  constants.blend = XMFLOAT3(1.0f, 1.0f, 1.0f);
  constants.alpha = 1.0f;
  constants.material = material_->attributes();
  frame.constant_buffer->UpdatePerObject(constants);

  // A frame with as many lines as the last one rewrites the buffer in place.
  if (vertex_buffer_.empty() || vertex_buffer_->vertices().size() != vertices_.size()) {
    // A new buffer is made on the first flush and whenever the vertex count changes. The topology
    // is set only on creation; an update keeps it.
    vertex_buffer_ = SharedPtr<D3D11VertexBuffer>(AllocatedMemory::Construct<D3D11VertexBuffer>(VertexBufferType::Other));
    vertex_buffer_->Create(vertices_, indices_, false);
    vertex_buffer_->set_topology(kLineList);
  } else {
    vertex_buffer_->Update(vertices_, indices_, false);
  }

  // No override textures are passed, and this material is given no maps of its own, so each slot
  // falls back to the frame's defaults.
  material_->Apply(frame, nullptr, nullptr, nullptr, nullptr);
  frame.defaults->base_effect()->Apply(frame, "Diffuse", 0);
  vertex_buffer_->Set();
  vertex_buffer_->Draw();
  // The lists are cleared after the draw, so the next frame's first AddLine indexes from 0 again.
  vertices_.clear();
  indices_.clear();
}

}  // namespace moxtrell
