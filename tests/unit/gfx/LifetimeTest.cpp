// Object lifetimes: bound objects outlive their owners' releases, and objects outlive the
// OpenGL context without touching it.
#include <gtest/gtest.h>

#include <memory>

#include "GfxHarness.h"
#include "gfx/Adapter.h"
#include "gfx/Factory.h"
#include "gfx/SamplerState.h"
#include "gfx/ShaderResourceView.h"

namespace moxtrell::gfx::testing {
namespace {

// A 1x1 green texture is bound to pixel-shader slot t1 while the test drops its own references to
// it. The draw below can only read green if the binding alone keeps the texture and its view
// alive.
TEST(LifetimeTest, ABoundTextureLivesUntilItIsUnbound) {
  Harness h(16, 16);
  // A fatal assertion stops the test at this point and prints the surface's error text when the
  // harness could not set up its window or context.
  ASSERT_TRUE(h.ok()) << h.surface().error();
  Program program = h.Compile(R"(
Texture2D Tex : register(t1);
SamplerState Sampler : register(s0);
float4 VS(float4 p : POSITION) : SV_POSITION { return p; }
float4 PS() : SV_Target { return Tex.Sample(Sampler, float2(0.5, 0.5)); }
)");
  ASSERT_TRUE(program.vs && program.ps) << program.messages;
  Target target = h.MakeTarget(2, 2);
  RenderTargetView* views[] = {target.view.get()};
  h.context->OMSetRenderTargets(1, views, nullptr);
  h.SetViewport(2, 2);
  h.Use(program);
  {
    const std::uint8_t green[4] = {0, 255, 0, 255};
    Texture2DDesc desc;
    desc.Width = desc.Height = 1;
    desc.Format = Format::R8G8B8A8_UNORM;
    desc.BindFlags = BindFlag::ShaderResource;
    // The row pitch and the slice pitch are both 4 bytes, which is exactly one RGBA8 texel for a
    // 1x1 texture.
    SubresourceData data{green, 4, 4};
    Ref<Texture2D> texture;
    ASSERT_TRUE(Succeeded(h.device->CreateTexture2D(&desc, &data, texture.put())));
    Ref<ShaderResourceView> view;
    ASSERT_TRUE(Succeeded(h.device->CreateShaderResourceView(texture.get(), nullptr, view.put())));
    ShaderResourceView* bound[] = {view.get()};
    h.context->PSSetShaderResources(1, 1, bound);
    // Both references of the owner go here; the binding keeps the texture.
  }
  // Textures made meanwhile must not take its place.
  Target other = h.MakeTarget(1, 1);
  // The rectangle covers all of clip space, so every pixel samples at (0.5, 0.5). In a 1x1 texture
  // that lands on its only texel, so pixel 0 should read red 0 and green 255.
  h.DrawRect(-1, -1, 1, 1);
  std::vector<std::uint8_t> texels = h.Read(target.texture.get());
  EXPECT_EQ(texels[0], 0);
  EXPECT_EQ(texels[1], 255);
  ShaderResourceView* view = nullptr;
  // The getter hands back a counted reference to the view still bound at slot 1; the test releases
  // that reference itself just after.
  h.context->PSGetShaderResources(1, 1, &view);
  ASSERT_NE(view, nullptr);
  view->Release();
  // Passing a null array unbinds slot 1. Reading the slot again afterwards must then give null.
  h.context->PSSetShaderResources(1, 1, nullptr);
  h.context->PSGetShaderResources(1, 1, &view);
  EXPECT_EQ(view, nullptr);
}

// The window surface is destroyed first, then the remaining objects are used and released. Map and
// Unmap still succeed, the draw must return without harm, and both Present and a new creation
// report DXGI_ERROR_DEVICE_REMOVED.
TEST(LifetimeTest, ObjectsOutliveTheContextWithoutUsingIt) {
  WindowedDevice windowed(16, 16);
  ASSERT_TRUE(windowed.ok()) << windowed.surface->error();
  // These are references to the WindowedDevice's own members, so resetting them at the end
  // releases the objects that it holds.
  Ref<SwapChain>& chain = windowed.chain;
  Ref<Device>& device = windowed.device;
  Ref<DeviceContext>& context = windowed.context;
  Ref<Buffer> buffer;
  BufferDesc buffer_desc;
  // 224 bytes is 14 x 16, a multiple of the 16 bytes that constant buffers are sized in.
  buffer_desc.ByteWidth = 224;
  buffer_desc.Usage = Usage::Dynamic;
  buffer_desc.BindFlags = BindFlag::ConstantBuffer;
  buffer_desc.CPUAccessFlags = CpuAccess::Write;
  ASSERT_EQ(device->CreateBuffer(&buffer_desc, nullptr, buffer.put()), S_OK);
  SamplerDesc sampler_desc;
  Ref<SamplerState> sampler;
  ASSERT_EQ(device->CreateSamplerState(&sampler_desc, sampler.put()), S_OK);
  SamplerState* samplers[] = {sampler.get()};
  // Binding the sampler leaves the context holding it, so it is still bound when the context is
  // released.
  context->PSSetSamplers(0, 1, samplers);

  // The window goes first, as at the engine's shutdown; content is released afterwards.
  windowed.surface.reset();
  MappedSubresource mapped;
  EXPECT_EQ(context->Map(buffer.get(), 0, MapType::WriteDiscard, 0, &mapped), S_OK);
  context->Unmap(buffer.get(), 0);
  // The draw has no program, vertex buffer or index buffer bound, and it returns nothing. It only
  // has to complete without touching the destroyed context.
  context->DrawIndexed(6, 0, 0);
  EXPECT_EQ(chain->Present(0, 0), DXGI_ERROR_DEVICE_REMOVED);
  Ref<SamplerState> late;
  EXPECT_EQ(device->CreateSamplerState(&sampler_desc, late.put()), DXGI_ERROR_DEVICE_REMOVED);
  // The swap chain, device and context are released before the sampler and buffer, so the content
  // outlives the objects that made it.
  chain.reset();
  device.reset();
  context.reset();
  sampler.reset();
  buffer.reset();
}

// The harness is created first because glGetString needs a current OpenGL context.
TEST(LifetimeTest, TheAdapterNamesTheRenderer) {
  Harness h(16, 16);
  ASSERT_TRUE(h.ok()) << h.surface().error();
  Ref<Factory> factory;
  ASSERT_EQ(CreateFactory(factory.put()), S_OK);
  Ref<Adapter> adapter;
  ASSERT_EQ(factory->EnumAdapters(0, adapter.put()), S_OK);
  AdapterDesc desc;
  ASSERT_EQ(adapter->GetDesc(&desc), S_OK);
  // glGetString returns unsigned bytes, so the result is cast to char before building the string.
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  EXPECT_EQ(std::string(desc.DescriptionUtf8), renderer);
  // The UTF-16 description must start with the same character as the renderer string; this holds
  // when that first character is ASCII.
  EXPECT_EQ(desc.Description[0], static_cast<char16_t>(renderer[0]));
  Ref<Adapter> second;
  // Only one adapter is listed, so index 1 reports DXGI_ERROR_NOT_FOUND.
  EXPECT_EQ(factory->EnumAdapters(1, second.put()), DXGI_ERROR_NOT_FOUND);
}

}  // namespace
}  // namespace moxtrell::gfx::testing
