// "Terrain": a height field drawn as a world element, a grid of vertices one unit apart whose
// heights scripts set vertex by vertex, coloured by three 2048 x 2048 textures that scripts
// paint with brushes and save and load as TIFF files.
//
// The grid logic is in D3D11Terrain.cpp, the painting in D3D11TerrainPainting.cpp and the
// script functions in script/D3D11TerrainScript.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <v8.h>

#include "content/ContentRef.h"
#include "core/SharedPtr.h"
#include "d3d11/D3D11RenderElement.h"
#include "js/JSObject.h"
#include "js/ScriptGuard.h"
#include "math/Math.h"
#include "media/mesh/Vertex.h"

namespace moxtrell {

class D3D11Material;
class D3D11RenderTarget;
class D3D11Shader;
class D3D11Texture;
class D3D11Uniforms;
class D3D11VertexBuffer;
class D3D11Viewport;

// A column and row of the grid.
struct TerrainIndex {
  std::int32_t x = 0;
  std::int32_t z = 0;
};

class D3D11Terrain : public D3D11RenderElement, public JSObject {
 public:
  // The largest buffer the renderer makes: a grid whose vertex or index list would not fit
  // is refused.
  static constexpr std::int64_t kMaxBufferBytes = 2147483648LL;

  explicit D3D11Terrain(const v8::FunctionCallbackInfo<v8::Value>& args);
  ~D3D11Terrain() override;

  D3D11VertexBuffer* vertex_buffer() override;

  // Rebuilds grid, buffers, paint targets and material at the new size; heights and paint are
  // lost. A size that cannot be built is refused: the error is logged and the terrain keeps
  // everything it had. False when refused.
  bool Create(const std::int32_t& width, const std::int32_t& height);
  // Why a grid of this size cannot be built, empty when it can.
  static std::string SizeProblem(const double& width, const double& height);
  // The grid's vertices and triangle list; throws std::bad_alloc when they do not fit in memory.
  static void BuildGrid(const std::int32_t& width, const std::int32_t& height, std::vector<Vertex>& vertices,
                        std::vector<int>& indices);
  // The height at (x, z) interpolated over the triangle's x-z projection; 0 when the
  // projection has no area.
  static float Barycentric(const math::XMFLOAT3& p1, const math::XMFLOAT3& p2, const math::XMFLOAT3& p3,
                           const float& x, const float& z);
  // A number as the terrain's messages quote it: shortest form, "nan" and "inf" as such.
  static std::string Decimal(const double& value);

  // The vertex's height (minus its stored y); 0 outside the grid.
  float GetHeight(const std::int32_t& x, const std::int32_t& z) const;
  // Stores minus the height and recomputes the normals around the vertex; nothing outside
  // the grid. The vertex buffer follows on Flush.
  void SetHeight(const std::int32_t& x, const std::int32_t& z, const float& height);
  // The vertex (x, z) where the terrain is drawn, in the script's world; off the grid, the point
  // of the flat grid there.
  math::XMFLOAT3 IndexToWorld(const std::int32_t& x, const std::int32_t& z);
  // The corners of the grid triangle under the world point that lie on the grid, in the order
  // origin corner, the corner that the cell's diagonal puts the point beside, far corner.
  std::vector<TerrainIndex> NearestVertices(const float& x, const float& z);
  float GetBilinearHeight(const float& x, const float& z);
  void CalculateNormal(const std::size_t& a, const std::size_t& b, const std::size_t& c);
  void UpdateNormals(const std::int32_t& x, const std::int32_t& z);
  // Uploads the grid as it stands now.
  void Flush();
  // The local point of the world point (x, 0, z); false when the world matrix has no inverse
  // or the point has no finite local coordinates.
  bool WorldToLocal(const float& x, const float& z, math::XMFLOAT3& local);

  // Painting (D3D11TerrainPainting.cpp).
  math::XMFLOAT2 WorldToTexture(const float& x, const float& z);
  void BrushTexture(const std::string& brush, const std::string& texture, const float& x, const float& z,
                    const float& radius, const float& opacity, const std::string& normal,
                    const std::string& specular);
  void SaveTexture(const std::string& path);
  void LoadTexture(const std::string& path);

  const std::int32_t& width() const { return width_; }
  const std::int32_t& height() const { return height_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  D3D11RenderTarget* diffuse_target() const { return diffuse_target_.get(); }
  D3D11RenderTarget* normals_target() const { return normals_target_.get(); }
  D3D11RenderTarget* speculars_target() const { return speculars_target_.get(); }
  const math::XMFLOAT2& texture_tiling() const { return texture_tiling_; }
  void set_texture_tiling(const math::XMFLOAT2& tiling) { texture_tiling_ = tiling; }

  static void RegisterFunctions(v8::Local<v8::ObjectTemplate>& prototype);

 private:
  // The painting half of Create: targets, viewport, the textures showing them, uniforms.
  void CreateTextures();
  void CreateMaterial();
  // The quad of a painting pass into the brush buffer, corners a, b, c, d.
  void UpdateBrushQuad(const math::XMFLOAT4 (&positions)[4], const math::XMFLOAT2 (&coords)[4]);
  // Blend, rasterizer and sampler state, the three targets, quad, viewport and brush shader.
  void SetPaintingPipeline(D3D11Shader* shader);
  // The brush shader, or null after the error that names what cannot be done without it.
  D3D11Shader* BrushShader(const std::string& refused);

  static void JSCreate(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSWidth(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSHeight(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSWorldToIndex(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSIndexToWorld(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSNearestVertices(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetHeight(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSGetHeight(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSGetBilinearHeight(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSBrushTexture(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSetTextureTiling(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSFlush(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSSaveTexture(const v8::FunctionCallbackInfo<v8::Value>& args);
  static void JSLoadTexture(const v8::FunctionCallbackInfo<v8::Value>& args);

  // The three files of SaveTexture, all or none; false, with why, when they were not written.
  bool WriteTextureFiles(const std::string& path) const;
  // Logs why a size was refused, and that the grid stays as it is.
  void RefuseSize(const std::string& problem) const;
  // The flat index of a vertex on the grid; false for a column or row outside it.
  bool FlatIndex(const std::int32_t& x, const std::int32_t& z, std::size_t& index) const;

  SharedPtr<D3D11VertexBuffer> vertex_buffer_;
  SharedPtr<D3D11VertexBuffer> brush_buffer_;
  SharedPtr<D3D11RenderTarget> diffuse_target_;
  SharedPtr<D3D11RenderTarget> normals_target_;
  SharedPtr<D3D11RenderTarget> speculars_target_;
  SharedPtr<D3D11Texture> diffuse_texture_;
  SharedPtr<D3D11Texture> normal_texture_;
  SharedPtr<D3D11Texture> specular_texture_;
  SharedPtr<D3D11Viewport> viewport_;
  // The terrain's own material and painting uniforms. They hide the element's fields of the
  // same names: the element's material reference points at this material, and the element's
  // uniforms stay the script's (setUniform).
  SharedPtr<D3D11Material> material_;
  SharedPtr<D3D11Uniforms> uniforms_;
  math::XMFLOAT2 texture_tiling_{1.0f, 1.0f};
  // Not owned: reads as null once the shader is unloaded.
  ContentRef<D3D11Shader> brush_shader_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::int32_t width_ = 256;
  std::int32_t height_ = 256;
  float texture_size_ = 2048.0f;
  // The grid and the three paint textures, in the script guard's count; destroyed first.
  ScriptGuard::Grown grown_;
};

}  // namespace moxtrell
