// The terrain's painted textures: three 2048 x 2048 targets drawn into at once with the brush
// shader, the material that shows them, and their TIFF files.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/ContentManager.h"
#include "core/AllocatedMemory.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "d3d11/D3D11Material.h"
#include "d3d11/D3D11RenderDevice.h"
#include "d3d11/D3D11RenderTarget.h"
#include "d3d11/D3D11Uniforms.h"
#include "d3d11/elements/D3D11Terrain.h"
#include "d3d11/resources/D3D11BlendState.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11RasterizerState.h"
#include "d3d11/resources/D3D11SamplerState.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11Texture.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "d3d11/resources/D3D11Viewport.h"
#include "files/SaveBeneath.h"
#include "gfx/Resource.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/images/TextureFile.h"

namespace moxtrell {

using namespace math;

namespace {

// Numbers the sets of paint targets of every terrain in the process; the first set is 0.
std::int32_t g_texture_sets = -1;

const char* const kBrushShader = "shaders/brush.fx";

// The three files of a saved painting, in the order of the targets: diffuse, normals, speculars.
const char* const kFileSuffixes[3] = {"_diffuse.tiff", "_normal.tiff", "_specular.tiff"};

SharedPtr<D3D11RenderTarget> PaintTarget(const std::string& name, const int& size) {
  SharedPtr<D3D11RenderTarget> target(AllocatedMemory::Construct<D3D11RenderTarget>(name));
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  target->Create(static_cast<int>(RenderTargetType::Texture), device->swap_chain(), device->device(), size, size,
                 device->back_buffer_or_null());
  target->set_post_processing(device->post_processing_effect());
  return target;
}

SharedPtr<D3D11Texture> TargetTexture(const D3D11RenderTarget& target) {
  SharedPtr<D3D11Texture> texture(AllocatedMemory::Construct<D3D11Texture>());
  // The target keeps its view: the texture only shows it.
  texture->SetTexture(target.resource(), false);
  return texture;
}

void RefuseLoad(const std::string& path) {
  Log(LogSeverity::Error, "Could not load terrain texture from '" + path + "', the painting is kept");
}

void SetUniform(D3D11Uniforms& uniforms, const char* name, const int& components, const XMFLOAT4& value) {
  const float values[4] = {value.x, value.y, value.z, value.w};
  uniforms.SetUniform(components, name, values);
}

}  // namespace

void D3D11Terrain::CreateTextures() {
  const int size = static_cast<int>(texture_size_);
  const std::string n = std::to_string(++g_texture_sets);
  diffuse_target_ = PaintTarget("TerrainTextureDiffuse" + n, size);
  normals_target_ = PaintTarget("TerrainTextureNormals" + n, size);
  speculars_target_ = PaintTarget("TerrainTextureSpeculars" + n, size);
  diffuse_target_->AddMultiTarget(normals_target_.get());
  diffuse_target_->AddMultiTarget(speculars_target_.get());
  // A new texture's memory is zero on the platform this was made for: the paint starts
  // transparent black on every platform.
  diffuse_target_->Clear(GraphicsContext());
  viewport_ = SharedPtr<D3D11Viewport>(AllocatedMemory::Construct<D3D11Viewport>());
  viewport_->Create(0.0f, 0.0f, texture_size_, texture_size_);
  diffuse_texture_ = TargetTexture(*diffuse_target_.get());
  normal_texture_ = TargetTexture(*normals_target_.get());
  specular_texture_ = TargetTexture(*speculars_target_.get());
  uniforms_ = SharedPtr<D3D11Uniforms>(AllocatedMemory::Construct<D3D11Uniforms>());
}

void D3D11Terrain::CreateMaterial() {
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  material_ = SharedPtr<D3D11Material>(AllocatedMemory::Construct<D3D11Material>());
  D3D11Material* fallback = device->has_default_material() ? device->default_material() : nullptr;
  if (fallback != nullptr) {
    material_->set_effect(fallback->effect());
    material_->attributes() = fallback->attributes();
  }
  material_->SetTextures(diffuse_texture_.get(), normal_texture_.get(), specular_texture_.get(), nullptr);
  material_->attributes().specular_intensity = 1.0f;
  material_->attributes().normal_scale = 1.0f;
  material_->Validate();
  set_material(material_.get());
}

XMFLOAT2 D3D11Terrain::WorldToTexture(const float& x, const float& z) {
  XMFLOAT3 local(0.0f, 0.0f, 0.0f);
  WorldToLocal(x, z, local);
  return XMFLOAT2(local.x / static_cast<float>(width_) * texture_tiling_.x,
                  local.z / static_cast<float>(height_) * texture_tiling_.y);
}

D3D11Shader* D3D11Terrain::BrushShader(const std::string& refused) {
  D3D11Shader* shader = brush_shader_.get();
  // A shader whose compile failed has no programs: the draw would run whatever shader was
  // bound before it into the paint.
  if (shader == nullptr || !shader->valid()) {
    Log(LogSeverity::Error, std::string("The shader '") + kBrushShader + "' was never loaded, thus " + refused);
    return nullptr;
  }
  return shader;
}

void D3D11Terrain::UpdateBrushQuad(const XMFLOAT4 (&positions)[4], const XMFLOAT2 (&coords)[4]) {
  static const std::vector<int> indices = {0, 1, 3, 0, 3, 2};
  std::vector<Vertex> quad(4);
  for (int i = 0; i < 4; ++i) {
    quad[i] = FlatVertex(positions[i].x, positions[i].y, coords[i].x, coords[i].y);
  }
  brush_buffer_->Update(quad, indices, true);
}

void D3D11Terrain::SetPaintingPipeline(D3D11Shader* shader) {
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  device->default_blend_state()->Set();
  device->default_rasterizer_state()->Set();
  device->SetSamplerState(SamplingType::Linear);
  diffuse_target_->Set(device->context(), nullptr);
  brush_buffer_->Set();
  viewport_->Set();
  shader->Set();
}

void D3D11Terrain::BrushTexture(const std::string& brush, const std::string& texture, const float& x,
                                const float& z, const float& radius, const float& opacity,
                                const std::string& normal, const std::string& specular) {
  D3D11Shader* shader = BrushShader("there cannot be brushed to the terrain");
  if (shader == nullptr) {
    return;
  }
  ContentManager* content = ContentManager::Instance();
  D3D11Texture* mask = content->Get<D3D11Texture>(brush);
  D3D11Texture* diffuse = content->Get<D3D11Texture>(texture);
  D3D11Texture* normal_source = normal == "null" ? nullptr : content->Get<D3D11Texture>(normal);
  D3D11Texture* specular_source = specular == "null" ? nullptr : content->Get<D3D11Texture>(specular);
  if (mask == nullptr || diffuse == nullptr) {
    Log(LogSeverity::Error, "Tried to paint onto the terrain with an invalid brush or diffuse texture");
    return;
  }
  // No square, or none the shader can spread the mask over (it divides by the square's size).
  if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(x) || !std::isfinite(z)) {
    Log(LogSeverity::Warning, "Tried to paint onto the terrain with the radius " + Decimal(radius) + " at (" +
                                  Decimal(x) + ", " + Decimal(z) + "), nothing is painted");
    return;
  }
  XMFLOAT3 unused;
  if (!WorldToLocal(x, z, unused)) {
    Log(LogSeverity::Warning,
        "Tried to paint onto a terrain whose world matrix cannot be inverted (a scale of 0), nothing is painted");
    return;
  }
  const float corners[4][2] = {{x - radius, z - radius}, {x + radius, z - radius}, {x - radius, z + radius},
                               {x + radius, z + radius}};
  XMFLOAT4 positions[4];
  XMFLOAT2 coords[4];
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  for (int i = 0; i < 4; ++i) {
    coords[i] = WorldToTexture(corners[i][0], corners[i][1]);
    XMFLOAT3 local(0.0f, 0.0f, 0.0f);
    WorldToLocal(corners[i][0], corners[i][1], local);
    positions[i] = XMFLOAT4(2.0f * local.x / w - 1.0f, 1.0f - 2.0f * local.z / h, 0.0f, 1.0f);
  }
  SetUniform(*uniforms_.get(), "Brush", 4, XMFLOAT4(coords[0].x, coords[0].y, coords[3].x, coords[3].y));
  SetUniform(*uniforms_.get(), "Opacity", 1, XMFLOAT4(opacity, 0.0f, 0.0f, 0.0f));
  uniforms_->Apply();
  UpdateBrushQuad(positions, coords);
  SetPaintingPipeline(shader);
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  D3D11Texture* const sources[4] = {
      mask,
      diffuse,
      normal_source != nullptr ? normal_source : device->default_normal_map(),
      specular_source != nullptr ? specular_source : device->white_texture(),
  };
  D3D11Texture::SetMultiple(0, 4, sources, 4, true);
  brush_buffer_->Draw();
}

void D3D11Terrain::SaveTexture(const std::string& path) {
  Log(LogSeverity::Info, "Saving terrain texture to '" + path + "'");
  // A folder that is missing or cannot be written is the game's mistake, not the end of it:
  // the painting is still in the targets and can be saved elsewhere.
  if (!WriteTextureFiles(path)) {
    Log(LogSeverity::Error, "Could not save terrain texture to '" + path + "', the painting is kept");
    return;
  }
  Log(LogSeverity::Success, "Saved terrain texture to '" + path + "'");
}

bool D3D11Terrain::WriteTextureFiles(const std::string& path) const {
  if (!GameDirectory::StaysInside(path)) {
    return false;
  }
  // Each file is begun beside its place (a folder, a link out of the game, a read-only file
  // refuse it before any is written), written aside, and put in place only once all three are
  // whole: a save that fails half way leaves the files of the last save as they were, never a
  // mix of old and new. A save that stops early removes what it wrote as it goes.
  SaveBeneath saves[3];
  std::string why;
  for (int i = 0; i < 3; ++i) {
    if (!saves[i].Begin(GameDirectory::Get(), path + kFileSuffixes[i], &why)) {
      Log(LogSeverity::Error, "Could not save terrain texture file '" + path + kFileSuffixes[i] + "': " + why);
      return false;
    }
  }
  const D3D11RenderTarget* const targets[3] = {diffuse_target_.get(), normals_target_.get(),
                                               speculars_target_.get()};
  for (int i = 0; i < 3; ++i) {
    gfx::Resource* resource = nullptr;
    targets[i]->resource()->GetResource(&resource);
    const gfx::HRESULT result =
        gfx::SaveTextureToFile(GraphicsContext(), resource, gfx::ImageFileFormat::Tiff, saves[i].descriptor());
    resource->Release();
    if (gfx::Failed(result)) {
      Log(LogSeverity::Error, D3D11RenderDevice::HRESULTToString(result, "D3DX11SaveTextureToFileA") +
                                  ", could not save terrain texture file '" + path + kFileSuffixes[i] + "'");
      return false;
    }
    if (!saves[i].Finish(&why)) {
      Log(LogSeverity::Error, "Could not save terrain texture file '" + path + kFileSuffixes[i] + "': " + why);
      return false;
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (!saves[i].Commit(&why)) {
      Log(LogSeverity::Error, "Could not save terrain texture file '" + path + kFileSuffixes[i] + "': " + why +
                                  (i > 0 ? ", the files before it are new" : ""));
      return false;
    }
  }
  return true;
}

void D3D11Terrain::LoadTexture(const std::string& path) {
  Log(LogSeverity::Info, "Loading terrain texture from '" + path + "'");
  if (!GameDirectory::StaysInside(path)) {
    RefuseLoad(path);
    return;
  }
  D3D11Shader* shader = BrushShader("the terrain texture cannot be loaded");
  if (shader == nullptr) {
    return;
  }
  // Owned by this call alone, never content: they go when it returns.
  D3D11Texture files[3];
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    const std::string file = path + kFileSuffixes[i];
    const gfx::HRESULT result = files[i].LoadFile(file);
    if (gfx::Failed(result)) {
      Log(LogSeverity::Error, GraphicsErrorText(result, "D3DX11CreateShaderResourceViewFromFileA") +
                                  ", could not load terrain texture file '" + file + "'");
      continue;
    }
    files[i].Validate();
    any = true;
  }
  if (!any) {
    RefuseLoad(path);
    return;
  }
  const XMFLOAT4 positions[4] = {XMFLOAT4(-1.0f, -1.0f, 0.0f, 1.0f), XMFLOAT4(-1.0f, 1.0f, 0.0f, 1.0f),
                                 XMFLOAT4(1.0f, -1.0f, 0.0f, 1.0f), XMFLOAT4(1.0f, 1.0f, 0.0f, 1.0f)};
  const XMFLOAT2 coords[4] = {XMFLOAT2(0.0f, 1.0f), XMFLOAT2(0.0f, 0.0f), XMFLOAT2(1.0f, 1.0f),
                              XMFLOAT2(1.0f, 0.0f)};
  UpdateBrushQuad(positions, coords);
  SetPaintingPipeline(shader);
  SetUniform(*uniforms_.get(), "Brush", 4, XMFLOAT4(0.0f, 0.0f, 1.0f, 1.0f));
  SetUniform(*uniforms_.get(), "Opacity", 1, XMFLOAT4(1.0f, 0.0f, 0.0f, 0.0f));
  uniforms_->Apply();
  D3D11RenderDevice* device = D3D11RenderDevice::Instance();
  // A file that could not be read leaves its map to the defaults, as a missing source does
  // when painting.
  D3D11Texture* const sources[4] = {
      device->white_texture(),
      files[0].has_view() ? &files[0] : device->white_texture(),
      files[1].has_view() ? &files[1] : device->default_normal_map(),
      files[2].has_view() ? &files[2] : device->white_texture(),
  };
  D3D11Texture::SetMultiple(0, 4, sources, 4, true);
  brush_buffer_->Draw();
  Log(LogSeverity::Success, "Loaded terrain texture");
}

}  // namespace moxtrell
