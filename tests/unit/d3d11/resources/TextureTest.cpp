// Textures: image files loaded, reloaded in place and unloaded, pixels from memory, cube maps
// drawn from six faces, adopted views, and the slot binds the device's record spares.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "content/ContentManager.h"
#include "core/AllocatedMemory.h"
#include "core/SharedPtr.h"
#include "d3d11/resources/D3D11GraphicsAccess.h"
#include "d3d11/resources/D3D11Texture.h"
#include "gfx/DeviceContext.h"
#include "gfx/ShaderResourceView.h"
#include "gfx/Texture2D.h"
#include "unit/d3d11/D3D11TestSupport.h"

namespace moxtrell::test {
namespace {

SharedPtr<D3D11Texture> OnePixel(const float& r, const float& g, const float& b, const float& a = 1.0f) {
  SharedPtr<D3D11Texture> texture(AllocatedMemory::Construct<D3D11Texture>());
  const float pixel[4] = {r, g, b, a};
  texture->Create(1, 1, gfx::Format::R32G32B32A32_FLOAT, pixel, 16);
  return texture;
}

// What the context has in a pixel-shader slot now.
gfx::ShaderResourceView* InSlot(const int& slot) {
  gfx::ShaderResourceView* view = nullptr;
  GraphicsContext()->PSGetShaderResources(static_cast<std::uint32_t>(slot), 1, &view);
  if (view != nullptr) view->Release();
  return view;
}

void Unbind(const int& slot) {
  gfx::ShaderResourceView* none = nullptr;
  GraphicsContext()->PSSetShaderResources(static_cast<std::uint32_t>(slot), 1, &none);
}

TEST(Texture, ASlotIsBoundOnlyWhenTheRecordShowsAnotherTexture) {
  ForgetBindings();
  SharedPtr<D3D11Texture> red = OnePixel(1, 0, 0);
  EXPECT_TRUE(red->is_valid());
  EXPECT_EQ(red->width(), 1);
  red->Set(1);
  EXPECT_EQ(InSlot(1), red->texture());
  // Taken away behind the record's back, the slot stays empty: the record says it is bound.
  Unbind(1);
  red->Set(1);
  EXPECT_EQ(InSlot(1), nullptr);
  // Slots outside the record are never touched.
  red->Set(8);
  red->Set(-1);
  red = SharedPtr<D3D11Texture>();
  EXPECT_EQ(D3D11RenderDevice::Instance()->bound().texture(1), nullptr);
  ForgetBindings();
}

TEST(Texture, SetMultipleBindsARunWhenOneChangedOrWhenForced) {
  ForgetBindings();
  SharedPtr<D3D11Texture> a = OnePixel(1, 0, 0), b = OnePixel(0, 1, 0), c = OnePixel(0, 0, 1), d = OnePixel(1, 1, 1);
  D3D11Texture* run[] = {a.get(), b.get(), c.get(), d.get()};
  D3D11Texture::SetMultiple(1, 4, run, 4, false);
  EXPECT_EQ(InSlot(3), c->texture());
  Unbind(3);
  D3D11Texture::SetMultiple(1, 4, run, 4, false);
  EXPECT_EQ(InSlot(3), nullptr);
  D3D11Texture::SetMultiple(1, 4, run, 4, true);
  EXPECT_EQ(InSlot(3), c->texture());
  // One texture changed: the whole run is bound again.
  Unbind(3);
  run[0] = d.get();
  D3D11Texture::SetMultiple(1, 4, run, 4, false);
  EXPECT_EQ(InSlot(1), d->texture());
  EXPECT_EQ(InSlot(3), c->texture());
  // A run past slot 7 is cut at the record's end.
  D3D11Texture::SetMultiple(6, 4, run, 4, false);
  EXPECT_EQ(D3D11RenderDevice::Instance()->bound().texture(7), b.get());
  ForgetBindings();
}

TEST(Texture, AnAdoptedViewIsReleasedOnlyWhenOwned) {
  SharedPtr<D3D11Texture> source = OnePixel(1, 0, 0);
  gfx::ShaderResourceView* view = source->texture();
  view->AddRef();
  {
    SharedPtr<D3D11Texture> borrowed(AllocatedMemory::Construct<D3D11Texture>());
    borrowed->SetTexture(view, false);
    EXPECT_TRUE(borrowed->has_view());
  }
  view->AddRef();
  // Held by the source, this test and the line above: the borrower took nothing.
  EXPECT_EQ(view->Release(), 2u);
  {
    SharedPtr<D3D11Texture> owner(AllocatedMemory::Construct<D3D11Texture>());
    owner->SetTexture(view, true);
  }
  EXPECT_EQ(view->AddRef(), 2u);
  view->Release();
}

TEST(Texture, CubeMapSlicesComeFromTheFacesInDirect3DOrder) {
  ForgetBindings();
  std::vector<SharedPtr<D3D11Texture>> faces;
  std::vector<D3D11Texture*> list;
  for (int i = 0; i < 6; ++i) {
    faces.push_back(OnePixel(static_cast<float>(i + 1) / 8.0f, 0.5f, 0.25f));
    list.push_back(faces.back().get());
  }
  SharedPtr<D3D11Texture> cube(AllocatedMemory::Construct<D3D11Texture>());
  EXPECT_EQ(Logged([&] { cube->CreateCubeMap(list); }), "");
  ASSERT_TRUE(cube->has_view());
  EXPECT_EQ(cube->width(), 1);
  gfx::Resource* resource = nullptr;
  cube->texture()->GetResource(&resource);
  gfx::Texture2D* texture = static_cast<gfx::Texture2D*>(resource);
  const int face_of_slice[6] = {1, 0, 3, 2, 5, 4};
  for (std::uint32_t slice = 0; slice < 6; ++slice) {
    const std::vector<std::uint8_t> texels = ReadTexels(texture, slice * texture->desc().MipLevels);
    float pixel[4];
    std::memcpy(pixel, texels.data(), sizeof(pixel));
    EXPECT_FLOAT_EQ(pixel[0], static_cast<float>(face_of_slice[slice] + 1) / 8.0f) << "slice " << slice;
    EXPECT_FLOAT_EQ(pixel[1], 0.5f);
  }
  resource->Release();
  // The faces and the quad they were drawn with are gone from the record once released.
  faces.clear();
  list.clear();
  const D3D11BoundState& bound = D3D11RenderDevice::Instance()->bound();
  EXPECT_EQ(bound.texture(0), nullptr);
  EXPECT_EQ(bound.vertex_buffer(), nullptr);
  ForgetBindings();
}

TEST(Texture, ACubeMapWithAFaceMissingHasNoView) {
  SharedPtr<D3D11Texture> white = OnePixel(1, 1, 1);
  std::vector<D3D11Texture*> faces(6, white.get());
  faces[5] = nullptr;
  SharedPtr<D3D11Texture> cube(AllocatedMemory::Construct<D3D11Texture>());
  EXPECT_EQ(Logged([&] { cube->CreateCubeMap(faces); }), "? Attempted to create an invalid cube map\n");
  EXPECT_FALSE(cube->has_view());
  faces.pop_back();
  EXPECT_EQ(Logged([&] { cube->CreateCubeMap(faces); }), "? Attempted to create an invalid cube map\n");
}

TEST(Texture, AnImageFileLoadsReloadsInPlaceAndUnloadsAtTheEndOfTheFrame) {
  ContentManager* content = ContentManager::Instance();
  const std::uint8_t red[3] = {255, 0, 0};
  WriteGameFile("textures/red.tga", TgaImage(2, 3, red));
  Logged([&] { content->Load(ContentTypes::Texture, "textures/red.tga"); });
  D3D11Texture* texture = content->Get<D3D11Texture>("textures/red.tga");
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->is_valid());
  EXPECT_TRUE(texture->has_view());
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->height(), 3);

  ForgetBindings();
  texture->Set(2);
  gfx::ShaderResourceView* first_view = texture->texture();
  WriteGameFile("textures/red.tga", TgaImage(5, 4, red));
  Logged([&] { content->Reload(ContentTypes::Texture, "textures/red.tga"); });
  EXPECT_EQ(content->Get<D3D11Texture>("textures/red.tga"), texture);
  EXPECT_EQ(texture->width(), 5);
  EXPECT_EQ(texture->height(), 4);
  // The slot showed the old view: the reload made the record forget it, so it binds again.
  EXPECT_EQ(D3D11RenderDevice::Instance()->bound().texture(2), nullptr);
  texture->Set(2);
  EXPECT_EQ(InSlot(2), texture->texture());
  (void)first_view;

  Logged([&] { content->Unload(ContentTypes::Texture, "textures/red.tga"); });
  EXPECT_FALSE(texture->is_valid());
  EXPECT_EQ(content->Get<D3D11Texture>("textures/red.tga"), texture);
  content->ProcessUnloads();
  EXPECT_FALSE(content->Has("textures/red.tga"));
  EXPECT_EQ(D3D11RenderDevice::Instance()->bound().texture(2), nullptr);
  ForgetBindings();
}

}  // namespace
}  // namespace moxtrell::test
