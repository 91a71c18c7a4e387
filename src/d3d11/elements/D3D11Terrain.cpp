// The terrain's grid: building it at a size, heights stored negated, normals around a changed
// vertex, the upload, and the queries between world space and the grid.
#include "d3d11/elements/D3D11Terrain.h"

#include <cmath>
#include <new>
#include <sstream>
#include <utility>

#include "content/ContentManager.h"
#include "core/AllocatedMemory.h"
#include "core/Log.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/D3D11RenderTarget.h"
#include "d3d11/D3D11Uniforms.h"
#include "d3d11/resources/D3D11RenderSettings.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "d3d11/resources/D3D11Viewport.h"

namespace moxtrell {

using namespace math;

namespace {

Vertex BrushPlaceholder() {
  Vertex vertex{};
  vertex.position = XMFLOAT4(0.0f, 0.0f, 0.0f, 1.0f);
  vertex.colour = XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
  vertex.normal = XMFLOAT3(0.0f, 0.0f, 1.0f);
  return vertex;
}

}  // namespace

D3D11Terrain::D3D11Terrain(const v8::FunctionCallbackInfo<v8::Value>& args) : D3D11RenderElement(args) {
  brush_shader_.reset(ContentManager::Instance()->Get<D3D11Shader>("shaders/brush.fx"));
  Create(256, 256);
}

// The members go in reverse order of declaration, then the element base.
D3D11Terrain::~D3D11Terrain() = default;

D3D11VertexBuffer* D3D11Terrain::vertex_buffer() {
  return vertex_buffer_.empty() || !vertex_buffer_->valid() ? nullptr : vertex_buffer_.get();
}

std::string D3D11Terrain::Decimal(const double& value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

void D3D11Terrain::BuildGrid(const std::int32_t& width, const std::int32_t& height, std::vector<Vertex>& vertices,
               std::vector<int>& indices) {
  vertices.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  for (std::int32_t z = 0; z < height; ++z) {
    for (std::int32_t x = 0; x < width; ++x) {
      Vertex vertex{};
      vertex.position = XMFLOAT4(static_cast<float>(x), 0.0f, static_cast<float>(z), 1.0f);
      vertex.colour = XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
      vertex.tex_coords = XMFLOAT2(static_cast<float>(x) / w, static_cast<float>(z) / h);
      // Heights are stored negated, so the side they rise to faces -y.
      vertex.normal = XMFLOAT3(0.0f, -1.0f, 0.0f);
      vertex.tangent = XMFLOAT3(1.0f, 0.0f, 0.0f);
      vertex.bitangent = XMFLOAT3(0.0f, 0.0f, 1.0f);
      vertices.push_back(vertex);
    }
  }
  indices.reserve(static_cast<std::size_t>(width - 1) * static_cast<std::size_t>(height - 1) * 6);
  for (std::int32_t z = 0; z + 1 < height; ++z) {
    for (std::int32_t x = 0; x + 1 < width; ++x) {
      const int a = x + z * width;
      const int b = a + 1;
      const int c = a + width;
      const int d = c + 1;
      for (const int index : {a, c, d, a, d, b}) {
        indices.push_back(index);
      }
    }
  }
}

std::string D3D11Terrain::SizeProblem(const double& width, const double& height) {
  if (!std::isfinite(width) || !std::isfinite(height) || width < 2.0 || height < 2.0) {
    return "A terrain needs at least 2 by 2 vertices, it cannot be " + Decimal(width) + " by " + Decimal(height);
  }
  const double vertices = std::trunc(width) * std::trunc(height);
  const double indices = (std::trunc(width) - 1.0) * (std::trunc(height) - 1.0) * 6.0;
  if (vertices * sizeof(Vertex) > static_cast<double>(kMaxBufferBytes) ||
      indices * sizeof(int) > static_cast<double>(kMaxBufferBytes)) {
    return "A terrain of " + Decimal(width) + " by " + Decimal(height) + " vertices is too large, its vertices " +
           "and indices must each fit in " + std::to_string(kMaxBufferBytes / (1024 * 1024)) + " MB";
  }
  return "";
}

void D3D11Terrain::RefuseSize(const std::string& problem) const {
  Log(LogSeverity::Error,
      problem + ", the terrain keeps its grid of " + std::to_string(width_) + " by " + std::to_string(height_));
}

bool D3D11Terrain::Create(const std::int32_t& width, const std::int32_t& height) {
  const std::string problem = SizeProblem(width, height);
  if (!problem.empty()) {
    RefuseSize(problem);
    return false;
  }
  // Built aside first, so that a grid the memory cannot hold leaves the terrain as it was.
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  try {
    BuildGrid(width, height, vertices, indices);
  } catch (const std::bad_alloc&) {
    RefuseSize("There is not enough memory for a terrain of " + std::to_string(width) + " by " +
               std::to_string(height) + " vertices");
    return false;
  }
  width_ = width;
  height_ = height;
  brush_buffer_ = SharedPtr<D3D11VertexBuffer>(AllocatedMemory::Construct<D3D11VertexBuffer>(VertexBufferType::Other));
  brush_buffer_->Create(std::vector<Vertex>(4, BrushPlaceholder()), std::vector<int>(6, 0), true);
  vertices_.clear();
  indices_.clear();
  vertex_buffer_ =
      SharedPtr<D3D11VertexBuffer>(AllocatedMemory::Construct<D3D11VertexBuffer>(VertexBufferType::Other));
  // The terrain's lists are the grid's master copy; the GPU holds what the last flush sent.
  vertex_buffer_->KeepNoCopy();
  CreateTextures();
  CreateMaterial();
  // Moved, so the old grid's storage goes before the new grid is uploaded.
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  AllocatedMemory::ReturnFreedPages();
  vertex_buffer_->Create(vertices_, indices_, false);
  const size_t texture_bytes = 3 * 4 * static_cast<size_t>(texture_size_) * static_cast<size_t>(texture_size_);
  grown_.Set(vertices_.capacity() * sizeof(Vertex) + indices_.capacity() * sizeof(int) + texture_bytes);
  return true;
}

bool D3D11Terrain::FlatIndex(const std::int32_t& x, const std::int32_t& z, std::size_t& index) const {
  // Column and row each on the grid: a column past the width is not the next row's vertex.
  if (x < 0 || x >= width_ || z < 0 || z >= height_) {
    return false;
  }
  index = static_cast<std::size_t>(x) + static_cast<std::size_t>(z) * static_cast<std::size_t>(width_);
  return index < vertices_.size();
}

float D3D11Terrain::GetHeight(const std::int32_t& x, const std::int32_t& z) const {
  std::size_t index = 0;
  if (!FlatIndex(x, z, index)) {
    return 0.0f;
  }
  // Plus 0 so that a flat vertex reads as 0, not -0.
  return -vertices_[index].position.y + 0.0f;
}

void D3D11Terrain::SetHeight(const std::int32_t& x, const std::int32_t& z, const float& height) {
  std::size_t index = 0;
  if (!FlatIndex(x, z, index)) {
    return;
  }
  vertices_[index].position.y = -height;
  UpdateNormals(x, z);
}

void D3D11Terrain::CalculateNormal(const std::size_t& a, const std::size_t& b, const std::size_t& c) {
  const XMVECTOR pa = XMLoadFloat4(&vertices_[a].position);
  const XMVECTOR pb = XMLoadFloat4(&vertices_[b].position);
  const XMVECTOR pc = XMLoadFloat4(&vertices_[c].position);
  XMFLOAT3 n;
  XMStoreFloat3(&n, XMVector3Normalize(XMVector3Cross(pc - pa, pb - pa)));
  // The side the heights rise to, as a model's or a quad's normal faces its front.
  vertices_[a].normal = XMFLOAT3(-n.x, -n.y, -n.z);
}

void D3D11Terrain::UpdateNormals(const std::int32_t& x, const std::int32_t& z) {
  const std::size_t width = static_cast<std::size_t>(width_);
  for (std::int32_t dx = -1; dx <= 1; ++dx) {
    for (std::int32_t dz = -1; dz <= 1; ++dz) {
      // In 64 bits: a neighbour of a column or row at the int32 limits must not wrap.
      const std::int64_t column = static_cast<std::int64_t>(x) + dx;
      const std::int64_t row = static_cast<std::int64_t>(z) + dz;
      if (column < 0 || column >= width_ || row < 0 || row >= height_) {
        continue;
      }
      const std::size_t e = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * width;
      const bool next_column = column + 1 < width_;
      const bool next_row = row + 1 < height_;
      if (next_column && next_row) {
        CalculateNormal(e, e + width + 1, e + width);
      } else if (next_row) {
        CalculateNormal(e, e + width, e - 1);
      } else if (next_column) {
        CalculateNormal(e, e - width, e + 1);
      }
    }
  }
}

void D3D11Terrain::Flush() { vertex_buffer_->Update(vertices_, indices_, false); }

bool D3D11Terrain::WorldToLocal(const float& x, const float& z, XMFLOAT3& local) {
  XMVECTOR determinant;
  const XMMATRIX inverse = XMMatrixInverse(&determinant, world_matrix());
  if (XMVectorGetX(determinant) == 0.0f) {
    return false;
  }
  XMStoreFloat3(&local, XMVector3Transform(XMVectorSet(x, 0.0f, z, 1.0f), inverse));
  return std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z);
}

XMFLOAT3 D3D11Terrain::IndexToWorld(const std::int32_t& x, const std::int32_t& z) {
  // The vertex where it is drawn: its height under the terrain's own lift, scale and turn, and
  // its y in the script's world. Off the grid, the flat grid's plane.
  const XMVECTOR local = XMVectorSet(static_cast<float>(x), -GetHeight(x, z), static_cast<float>(z), 1.0f);
  XMFLOAT3 world;
  XMStoreFloat3(&world, XMVector3Transform(local, world_matrix()));
  return XMFLOAT3(world.x, ScriptY(world.y), world.z);
}

std::vector<TerrainIndex> D3D11Terrain::NearestVertices(const float& x, const float& z) {
  std::vector<TerrainIndex> nearest;
  XMFLOAT3 local;
  if (!WorldToLocal(x, z, local)) {
    return nearest;
  }
  // Floored, so that a point just before the first column or row is in the cell before it,
  // and tested while still a float: no cell that far away has a corner on the grid.
  const float i = std::floor(local.x);
  const float j = std::floor(local.z);
  if (i < -1.0f || i > static_cast<float>(width_ - 1) || j < -1.0f || j > static_cast<float>(height_ - 1)) {
    return nearest;
  }
  const std::int32_t column = static_cast<std::int32_t>(i);
  const std::int32_t row = static_cast<std::int32_t>(j);
  // The cell's diagonal runs from its origin corner to the far one in the grid's own space,
  // whatever the world matrix does to it.
  const bool beside_next_column = local.x - i > local.z - j;
  const TerrainIndex corners[3] = {
      {column, row},
      beside_next_column ? TerrainIndex{column + 1, row} : TerrainIndex{column, row + 1},
      {column + 1, row + 1},
  };
  for (const TerrainIndex& corner : corners) {
    if (corner.x >= 0 && corner.x < width_ && corner.z >= 0 && corner.z < height_) {
      nearest.push_back(corner);
    }
  }
  return nearest;
}

float D3D11Terrain::GetBilinearHeight(const float& x, const float& z) {
  const std::vector<TerrainIndex> nearest = NearestVertices(x, z);
  std::vector<XMFLOAT3> points;
  for (const TerrainIndex& index : nearest) {
    points.push_back(IndexToWorld(index.x, index.z));
  }
  switch (points.size()) {
    case 0:
      return 0.0f;
    case 1:
      return points[0].y;
    case 2:
      return (points[0].y + points[1].y) * 0.5f;
    default:
      break;
  }
  return Barycentric(points[0], points[1], points[2], x, z);
}

float D3D11Terrain::Barycentric(const XMFLOAT3& p1, const XMFLOAT3& p2, const XMFLOAT3& p3, const float& x,
                                const float& z) {
  const float den = (p2.z - p3.z) * (p1.x - p3.x) + (p3.x - p2.x) * (p1.z - p3.z);
  // A triangle seen edge-on from above (a terrain turned upright) has no interpolation.
  if (den == 0.0f) {
    return 0.0f;
  }
  const float w1 = ((p2.z - p3.z) * (x - p3.x) + (p3.x - p2.x) * (z - p3.z)) / den;
  const float w2 = ((p3.z - p1.z) * (x - p3.x) + (p1.x - p3.x) * (z - p3.z)) / den;
  const float w3 = 1.0f - w1 - w2;
  return w1 * p1.y + w2 * p2.y + w3 * p3.y;
}

}  // namespace moxtrell
