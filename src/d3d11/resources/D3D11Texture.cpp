// Textures from files and memory, cube maps drawn from six faces, and the slot binds.
#include "d3d11/resources/D3D11Texture.h"

#include "content/ContentManager.h"
#include "content/ContentRef.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11Shader.h"
#include "d3d11/resources/D3D11VertexBuffer.h"
#include "d3d11/resources/D3D11Viewport.h"
#include "gfx/Device.h"
#include "gfx/DeviceContext.h"
#include "gfx/RenderTargetView.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/Texture2D.h"
#include "gfx/images/TextureFile.h"

namespace moxtrell {

namespace {

// Slice i of a cube (+X, -X, +Y, -Y, +Z, -Z) is drawn from this entry of the face list
// (left, right, top, bottom, front, back).
constexpr int kFaceOfSlice[6] = {1, 0, 3, 2, 5, 4};

// The quad each face is drawn with: v grows with clip-space y, so each face lands upside down
// in its slice.
std::vector<Vertex> FaceQuad() {
  // Each row is x, y, u, v. The order is bottom-left, top-left, bottom-right, top-right, so the
  // indices {0, 1, 2, 3, 2, 1} in CreateCubeMap make two triangles covering the whole target. The
  // corner at y = -1 takes v = 0.
  const float corners[4][4] = {{-1.0f, -1.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 0.0f, 1.0f},
                               {1.0f, -1.0f, 1.0f, 0.0f},  {1.0f, 1.0f, 1.0f, 1.0f}};
  std::vector<Vertex> vertices(4);
  for (int i = 0; i < 4; ++i) {
    vertices[i].position = math::XMFLOAT4(corners[i][0], corners[i][1], 0.0f, 1.0f);
    vertices[i].colour = math::XMFLOAT4(1.0f, 1.0f, 1.0f, 1.0f);
    vertices[i].tex_coords = math::XMFLOAT2(corners[i][2], corners[i][3]);
  }
  return vertices;
}

// The cube is drawn into, and block-compressed formats (DXT skyboxes) cannot be drawn into:
// their faces are drawn into a cube of the uncompressed format they decode to.
gfx::Format DrawableFormat(const gfx::Format& format) {
  // Only the three BC pairs are changed, and each keeps its sRGB side: BC1_UNORM_SRGB becomes
  // R8G8B8A8_UNORM_SRGB. Every other format is returned as it is, R8G8B8A8_UNORM included.
  switch (format) {
    case gfx::Format::BC1_UNORM:
    case gfx::Format::BC2_UNORM:
    case gfx::Format::BC3_UNORM:
      return gfx::Format::R8G8B8A8_UNORM;
    case gfx::Format::BC1_UNORM_SRGB:
    case gfx::Format::BC2_UNORM_SRGB:
    case gfx::Format::BC3_UNORM_SRGB:
      return gfx::Format::R8G8B8A8_UNORM_SRGB;
    default:
      return format;
  }
}

}  // namespace

D3D11Texture::D3D11Texture() : Content(ContentTypes::Texture) { ContentLife::Born(this); }

// A view adopted through SetTexture with owned false is left alone here, as is a texture that
// never got a view.
D3D11Texture::~D3D11Texture() {
  ContentLife::Died(this);
  if (has_view_ && owns_view_) {
    ReleaseHeld(texture_, "D3D11Texture::~D3D11Texture::texture_", __LINE__);
  }
}

// The pointer is cleared whether or not it was owned. Every path that installs a new view calls
// this first, so the old view is never overwritten without its release.
void D3D11Texture::ReleaseView() {
  if (texture_ != nullptr && owns_view_) {
    texture_->Release();
  }
  texture_ = nullptr;
  has_view_ = false;
}

LoadResult D3D11Texture::Load(const std::string& path) {
  const gfx::HRESULT result = LoadFile(path);
  if (gfx::Failed(result)) {
    // A reload whose file is broken or still half-written keeps the picture the game shows.
    return FailedLoadCall(result, "D3DX11CreateShaderResourceViewFromFileA", "D3D11Texture::Load::" + path, path,
                          __LINE__);
  }
  return LoadResult::Loaded();
}

// ReleaseView is reached only after the decode succeeds, so until then texture_ and the size
// fields still describe the old picture.
gfx::HRESULT D3D11Texture::LoadFile(const std::string& path) {
  // The new file is decoded before the old view goes, so a file that fails leaves the old one.
  gfx::ShaderResourceView* view = nullptr;
  gfx::ImageFileLayout layout;
  const gfx::HRESULT result =
      gfx::CreatePictureViewFromFile(GraphicsDevice(), GameDirectory::Path(path), &view, &layout);
  if (gfx::Failed(result)) {
    return result;
  }
  // A texture is one 2D picture: what else the file holds is left out, and the log says so.
  if (layout.cube) {
    Log(LogSeverity::Warning, "The texture file '" + path +
                                  "' holds a cube map, its first face (+X) is shown; a material's cube map is made "
                                  "of six face textures");
  } else if (layout.depth > 1) {
    Log(LogSeverity::Warning, "The texture file '" + path + "' holds a volume of " + std::to_string(layout.depth) +
                                  " slices, its first slice is shown");
  }
  ReleaseView();
  gfx::Resource* resource = nullptr;
  // GetResource hands back a reference of its own, which is dropped once the description is read;
  // the view keeps the resource alive.
  view->GetResource(&resource);
  gfx::Texture2DDesc description;
  // The cast treats the view's resource as a 2D texture, which the first-slice warnings above rely
  // on. Width, height and format are those of its top level.
  static_cast<gfx::Texture2D*>(resource)->GetDesc(&description);
  resource->Release();
  width_ = static_cast<int>(description.Width);
  height_ = static_cast<int>(description.Height);
  format_ = description.Format;
  texture_ = view;
  owns_view_ = true;
  has_view_ = true;
  return result;
}

void D3D11Texture::Create(const int& width, const int& height, const gfx::Format& format, const void* pixels,
                          const std::uint32_t& pitch, const std::uint32_t& rows) {
  ReleaseView();
  width_ = width;
  height_ = height;
  format_ = format;
  gfx::Texture2DDesc description;
  // A negative size is sent to the device as 0, while width_ and height_ keep the value as given.
  description.Width = width > 0 ? static_cast<std::uint32_t>(width) : 0;
  description.Height = height > 0 ? static_cast<std::uint32_t>(height) : 0;
  description.Format = format;
  description.BindFlags = gfx::BindFlag::ShaderResource;
  gfx::SubresourceData initial;
  initial.pSysMem = pixels;
  initial.SysMemPitch = pitch;
  initial.SysMemSlicePitch = pitch;
  initial.SysMemRows = rows;
  gfx::Device* device = GraphicsDevice();
  gfx::Texture2D* texture = nullptr;
  CheckCreated(device->CreateTexture2D(&description, &initial, &texture), "CreateTexture2D", "D3D11Texture::Create",
               __LINE__);
  CheckCreated(device->CreateShaderResourceView(texture, nullptr, &texture_), "CreateShaderResourceView",
               "D3D11Texture::Create", __LINE__);
  // The view keeps the texture alive.
  ReleaseHeld(texture, "D3D11Texture::Create::texture", __LINE__);
  owns_view_ = true;
  has_view_ = true;
  // Engine-made textures are nobody's content: usable, as content is, once they hold a view.
  Validate();
}

void D3D11Texture::CreateCubeMap(const std::vector<D3D11Texture*>& faces) {
  // Only the first six entries are looked at, and any further faces are ignored. Fewer than six, a
  // null entry or a face without a view leaves this texture as it was.
  bool complete = faces.size() >= 6;
  for (std::size_t i = 0; complete && i < 6; ++i) {
    complete = faces[i] != nullptr && faces[i]->has_view_;
  }
  if (!complete) {
    Log(LogSeverity::Warning, "Attempted to create an invalid cube map");
    return;
  }
  // The shader is checked before ReleaseView, so a missing cube-map shader also keeps the old
  // view.
  D3D11Shader* shader = ContentManager::Instance()->Get<D3D11Shader>("shaders/cube_map.fx");
  if (shader == nullptr || !shader->is_valid() || !shader->valid()) {
    Log(LogSeverity::Error, "Could not draw a cube map without the shader 'shaders/cube_map.fx'");
    return;
  }
  ReleaseView();
  // The size and format come from the front face alone, faces[4]. The quad fills the whole
  // viewport, so every other face is stretched to that size whatever its own.
  const D3D11Texture* front = faces[4];
  width_ = front->width_;
  height_ = front->height_;
  format_ = DrawableFormat(front->format_);

  D3D11VertexBuffer quad(VertexBufferType::Other);
  quad.Create(FaceQuad(), {0, 1, 2, 3, 2, 1}, true);
  D3D11Viewport viewport;
  viewport.Create(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
  viewport.Set();

  // No initial data is given: the six slices are filled only by the draws below. If MakeCube
  // fails, the old view is already gone and has_view_ stays false.
  gfx::Texture2D* cube = MakeCube(nullptr);
  if (cube == nullptr) {
    return;
  }
  gfx::Device* device = GraphicsDevice();

  quad.Set();
  shader->Set();
  gfx::DeviceContext* context = GraphicsContext();
  // Each pass makes a render target over one array slice at level 0. For example, slice 0 (+X) is
  // drawn from kFaceOfSlice[0] = 1, the right face.
  for (int slice = 0; slice < 6; ++slice) {
    gfx::RenderTargetViewDesc target_description;
    target_description.Format = format_;
    target_description.ViewDimension = gfx::RtvDimension::Texture2DArray;
    target_description.Texture2DArray.MipSlice = 0;
    target_description.Texture2DArray.FirstArraySlice = static_cast<std::uint32_t>(slice);
    target_description.Texture2DArray.ArraySize = 1;
    gfx::RenderTargetView* target = nullptr;
    CheckCreated(device->CreateRenderTargetView(cube, &target_description, &target), "CreateRenderTargetView",
                 "D3D11Texture::CreateCubeMap", __LINE__);
    context->OMSetRenderTargets(1, &target, nullptr);
    faces[kFaceOfSlice[slice]]->Set(0);
    quad.Draw();
    target->Release();
  }
  // Only texture_, the view MakeCube made, keeps the cube alive from here on.
  cube->Release();
  owns_view_ = true;
  has_view_ = true;
  Validate();
}

// MipLevels 0 lets the device choose the level count. The view exposes only the first level, the
// one the draws and the texel fill write. On failure texture_ is left null.
gfx::Texture2D* D3D11Texture::MakeCube(const gfx::SubresourceData* faces) {
  gfx::Texture2DDesc description;
  description.Width = static_cast<std::uint32_t>(width_);
  description.Height = static_cast<std::uint32_t>(height_);
  description.MipLevels = 0;
  description.ArraySize = 6;
  description.Format = format_;
  description.BindFlags = gfx::BindFlag::RenderTarget | gfx::BindFlag::ShaderResource;
  description.MiscFlags = gfx::ResourceMisc::TextureCube;
  gfx::Device* device = GraphicsDevice();
  gfx::Texture2D* cube = nullptr;
  gfx::HRESULT result = device->CreateTexture2D(&description, faces, &cube);
  if (gfx::Failed(result)) {
    Log(LogSeverity::Error, GraphicsErrorText(result, "CreateTexture2D") + ", the cube map has no view");
    return nullptr;
  }
  gfx::ShaderResourceViewDesc view_description;
  view_description.Format = format_;
  view_description.ViewDimension = gfx::SrvDimension::TextureCube;
  view_description.TextureCube.MostDetailedMip = 0;
  view_description.TextureCube.MipLevels = 1;
  result = device->CreateShaderResourceView(cube, &view_description, &texture_);
  if (gfx::Failed(result)) {
    cube->Release();
    texture_ = nullptr;
    Log(LogSeverity::Error, GraphicsErrorText(result, "CreateShaderResourceView") + ", the cube map has no view");
    return nullptr;
  }
  return cube;
}

// Each of the six faces points at the same 16-byte texel. The pitch is sizeof(texel), one row of
// one float4.
void D3D11Texture::CreateCubeMapOfTexel(const float (&texel)[4]) {
  ReleaseView();
  width_ = 1;
  height_ = 1;
  format_ = gfx::Format::R32G32B32A32_FLOAT;
  gfx::SubresourceData faces[6];
  for (gfx::SubresourceData& face : faces) {
    face.pSysMem = texel;
    face.SysMemPitch = sizeof(texel);
    face.SysMemSlicePitch = sizeof(texel);
  }
  gfx::Texture2D* cube = MakeCube(faces);
  if (cube == nullptr) {
    return;
  }
  cube->Release();
  owns_view_ = true;
  has_view_ = true;
  Validate();
}

// With owned true, a later ReleaseView or the destructor releases the view; with false, it is only
// forgotten.
void D3D11Texture::SetTexture(gfx::ShaderResourceView* view, const bool& owned) {
  ReleaseView();
  texture_ = view;
  has_view_ = true;
  owns_view_ = owned;
  Validate();
}

// A texture without a view, or a slot below 0 or at kSlots or above, is skipped without any
// message.
void D3D11Texture::Set(const int& slot) {
  if (!has_view_ || slot < 0 || slot >= kSlots) {
    return;
  }
  GraphicsBound().BindTexture(*this, slot);
}

void D3D11Texture::SetMultiple(const int& first, const int& count, D3D11Texture* const* textures,
                               const int& texture_count, const bool& force) {
  GraphicsBound().BindTextures(first, count, textures, texture_count, force);
}

// The vector's size is passed as texture_count, so count and the number of textures may differ;
// the bound-state record decides how to reconcile them.
void D3D11Texture::SetMultiple(const int& first, const int& count, const std::vector<D3D11Texture*>& textures,
                               const bool& force) {
  SetMultiple(first, count, textures.data(), static_cast<int>(textures.size()), force);
}

}  // namespace moxtrell
