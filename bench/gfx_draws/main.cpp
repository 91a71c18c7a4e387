// Draws N textured 32 x 32 quads per frame through the graphics layer the way the engine
// draws widgets (per-object constants mapped and all four constant buffers bound again for
// each quad, the uniforms buffer mapped too), presents, and prints what a draw costs.
// Run under a display: xvfb-run -a build/bench/gfx_draws/gfx_draws [N...]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "GfxHarness.h"
#include "gfx/BlendState.h"
#include "gfx/DepthStencilState.h"
#include "gfx/RasterizerState.h"
#include "gfx/SamplerState.h"
#include "gfx/ShaderResourceView.h"

using namespace moxtrell::gfx;
using namespace moxtrell::gfx::testing;

namespace {

// The interface shader's shape: Global and PerObject as the engine declares them.
const char* const kShader = R"(
cbuffer Global : register(b0) { float Time; float4x4 View; float4x4 Projection; float4 EyePosition; }
cbuffer PerObject : register(b1) { float4x4 World; float4x4 InvWorld; float4 AnimationCoords; float3 Blend; float Alpha; }
cbuffer Uniforms : register(b2) { }
Texture2D TexDiffuse : register(t1);
SamplerState Sampler : register(s0);
struct VSIn { float4 Position : POSITION; float4 Colour : COLOUR; float2 Tex : TEXCOORD0; float3 Normal : NORMAL;
              float3 Tangent : TANGENT; float3 Bitangent : BITANGENT; };
struct PSIn { float4 Position : SV_POSITION; float4 Colour : COLOUR; float2 Tex : TEXCOORD0; };
PSIn VS(VSIn i) {
  PSIn o;
  o.Position = mul(mul(i.Position, World), Projection);
  o.Colour = i.Colour;
  o.Tex = i.Tex * AnimationCoords.zw + AnimationCoords.xy;
  return o;
}
float4 PS(PSIn i) : SV_Target {
  float4 d = TexDiffuse.Sample(Sampler, i.Tex);
  d.rgb *= i.Colour.rgb * Blend;
  d.a *= Alpha;
  return d;
}
)";

// CPU image of the PerObject constant buffer, copied byte for byte into buffer b1: World,
// InvWorld, AnimationCoords, then Blend and Alpha sharing one 16-byte register, as a float3
// followed by a float packs in a cbuffer; 56 floats make 224 bytes, well inside the 896-byte
// buffer.
struct PerObject {
  float world[16];
  float inv_world[16];
  float animation[4];
  float blend[3];
  float alpha;
  float material[16];
};

// CPU image of Global at b0: pad fills out the first 16-byte register after time, since cbuffer
// packing starts each float4x4 on a fresh register, so view lands at byte 16 as the shader
// expects.
struct Global {
  float time;
  float pad[3];
  float view[16];
  float projection[16];
  float eye[4];
  float inv_view_projection[16];
};

}  // namespace

// Each argument becomes a quad count through atoi, and each count gets its own run of timed frames
// and one printed row.
int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1000, 2000, 5000, 10000};

  // An 800 x 600 window, matching the viewport and the pixel projection below; without it the run
  // ends with status 1.
  Harness h(800, 600);
  if (!h.ok()) {
    std::fprintf(stderr, "no OpenGL 4.5 window: %s\n", h.surface().error().c_str());
    return 1;
  }
  // A missing vertex or pixel stage ends the run with the compiler's messages.
  testing::Program program = h.Compile(kShader);
  if (!program.vs || !program.ps) {
    std::fprintf(stderr, "%s\n", program.messages.c_str());
    return 1;
  }
  h.Use(program);

  // View on the swap chain's buffer 0, bound as the only render target each frame, with no depth
  // view.
  Ref<Texture2D> back_buffer;
  h.swap_chain->GetBuffer(0, back_buffer.put());
  Ref<RenderTargetView> back_view;
  h.device->CreateRenderTargetView(back_buffer.get(), nullptr, back_view.put());

  // A 32 x 32 checker texture.
  std::vector<std::uint8_t> texels(32 * 32 * 4);
  // 8 x 8 texel cells alternate by the parity of (x / 8 + y / 8); e.g. x = 9, y = 3 gives 1 + 0 =
  // 1, odd, so that texel is off: red 40, blue 255.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      std::uint8_t* t = &texels[(y * 32 + x) * 4];
      const bool on = ((x / 8) + (y / 8)) % 2 == 0;
      t[0] = on ? 255 : 40;
      t[1] = 128;
      t[2] = on ? 40 : 255;
      t[3] = 255;
    }
  }
  Texture2DDesc tex_desc;
  tex_desc.Width = tex_desc.Height = 32;
  tex_desc.Format = Format::R8G8B8A8_UNORM;
  tex_desc.BindFlags = BindFlag::ShaderResource;
  // Row pitch 128 bytes is 32 texels of 4 bytes each.
  SubresourceData tex_data{texels.data(), 128, 0};
  Ref<Texture2D> texture;
  h.device->CreateTexture2D(&tex_desc, &tex_data, texture.put());
  Ref<ShaderResourceView> srv;
  h.device->CreateShaderResourceView(texture.get(), nullptr, srv.put());

  // The engine's default states: alpha blending, depth off for interface elements.
  BlendDesc blend_desc;
  // Source-over blending: colour = source * source alpha + destination * (1 - source alpha), with
  // the destination alpha weighted the same way.
  blend_desc.RenderTarget[0].BlendEnable = true;
  blend_desc.RenderTarget[0].SrcBlend = Blend::SrcAlpha;
  blend_desc.RenderTarget[0].DestBlend = Blend::InvSrcAlpha;
  blend_desc.RenderTarget[0].DestBlendAlpha = Blend::InvSrcAlpha;
  Ref<BlendState> blend;
  h.device->CreateBlendState(&blend_desc, blend.put());
  DepthStencilDesc depth_desc;
  depth_desc.DepthEnable = false;
  Ref<DepthStencilState> depth;
  h.device->CreateDepthStencilState(&depth_desc, depth.put());
  RasterizerDesc raster_desc;
  raster_desc.DepthClipEnable = false;
  Ref<RasterizerState> raster;
  h.device->CreateRasterizerState(&raster_desc, raster.put());
  SamplerDesc sampler_desc;
  // Wrap addressing repeats the texture for coordinates outside 0 to 1.
  sampler_desc.AddressU = sampler_desc.AddressV = sampler_desc.AddressW = TextureAddressMode::Wrap;
  Ref<SamplerState> sampler;
  h.device->CreateSamplerState(&sampler_desc, sampler.put());

  Ref<Buffer> global = h.MakeBuffer(BindFlag::ConstantBuffer, nullptr, 896);
  Ref<Buffer> per_object = h.MakeBuffer(BindFlag::ConstantBuffer, nullptr, 896);
  Ref<Buffer> uniforms = h.MakeBuffer(BindFlag::ConstantBuffer, nullptr, 16384);
  Ref<Buffer> light = h.MakeBuffer(BindFlag::ConstantBuffer, nullptr, 384);
  // Position in this array is the register slot: global b0, per_object b1, uniforms b2, light b3;
  // every bind call passes all four.
  Buffer* constant_buffers[] = {global.get(), per_object.get(), uniforms.get(), light.get()};

  // The unit quad, centred, with the engine's index order.
  const std::vector<Vertex> quad = {MakeVertex(-0.5f, -0.5f, 0, 0, 1), MakeVertex(-0.5f, 0.5f, 0, 0, 0),
                                    MakeVertex(0.5f, -0.5f, 0, 1, 1), MakeVertex(0.5f, 0.5f, 0, 1, 0)};
  // Two triangles sharing vertices 0 and 3, six indices in all, as DrawIndexed(6, 0, 0) reads
  // them.
  const std::uint32_t indices[] = {0, 1, 3, 0, 3, 2};
  Ref<Buffer> vb = h.MakeBuffer(BindFlag::VertexBuffer, quad.data(), sizeof(Vertex) * 4);
  Ref<Buffer> ib = h.MakeBuffer(BindFlag::IndexBuffer, indices, sizeof(indices));

  // Screen projection in pixels, y up, centred.
  Global g{};
  // Scales pixels to clip space: x = 400 gives 400 * 2 / 800 = 1, the right edge; z is halved and
  // w kept.
  const float projection[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
  std::memcpy(g.projection, projection, sizeof(projection));
  // Indices 0, 5, 10 and 15 are the diagonal, so view is the identity.
  for (int i = 0; i < 4; ++i) g.view[i * 5] = 1.0f;

  std::printf("%8s %12s %14s %12s\n", "quads", "frame ms", "draws/s", "us/draw");
  for (int n : counts) {
    // Reseeding with 7 gives every count the same start; x falls in -384..383, y in -284..283, and
    // each speed in -2..2, zero included.
    std::vector<float> x(n), y(n), dx(n), dy(n);
    std::srand(7);
    for (int i = 0; i < n; ++i) {
      x[i] = static_cast<float>(std::rand() % 768 - 384);
      y[i] = static_cast<float>(std::rand() % 568 - 284);
      dx[i] = static_cast<float>(std::rand() % 5 - 2);
      dy[i] = static_cast<float>(std::rand() % 5 - 2);
    }
    // The first 10 frames are left out of the time; the mean comes from the next 40.
    const int warm_up = 10, measured = 40;
    double total = 0.0;
    for (int frame = 0; frame < warm_up + measured; ++frame) {
      // The time covers binding, every draw and Present.
      const auto start = std::chrono::steady_clock::now();
      const float black[4] = {0, 0, 0, 1};
      RenderTargetView* views[] = {back_view.get()};
      h.context->OMSetRenderTargets(1, views, nullptr);
      h.SetViewport(800, 600);
      h.context->ClearRenderTargetView(back_view.get(), black);
      // Global is written once per frame; only time changes.
      g.time = static_cast<float>(frame);
      h.Write(global.get(), &g, sizeof(g));
      h.context->VSSetConstantBuffers(0, 4, constant_buffers);
      h.context->PSSetConstantBuffers(0, 4, constant_buffers);
      h.context->OMSetBlendState(blend.get(), nullptr, 0xFF);
      h.context->OMSetDepthStencilState(depth.get(), 1);
      h.context->RSSetState(raster.get());
      SamplerState* samplers[] = {sampler.get()};
      h.context->PSSetSamplers(0, 1, samplers);
      ShaderResourceView* srvs[] = {srv.get()};
      h.context->PSSetShaderResources(1, 1, srvs);
      Buffer* vbs[] = {vb.get()};
      const std::uint32_t stride = sizeof(Vertex), offset = 0;
      h.context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
      h.context->IASetIndexBuffer(ib.get(), Format::R32_UINT, 0);
      h.context->IASetPrimitiveTopology(PrimitiveTopology::TriangleList);
      // A coordinate may step past the edge once before its speed flips: x = 383 with dx = 2
      // reaches 385 > 384, so dx becomes -2.
      for (int i = 0; i < n; ++i) {
        x[i] += dx[i];
        y[i] += dy[i];
        if (std::fabs(x[i]) > 384) dx[i] = -dx[i];
        if (std::fabs(y[i]) > 284) dy[i] = -dy[i];
        PerObject object{};
        // Row-vector layout, as mul(position, World) in the shader needs: scale 32 on the
        // diagonal, translation in elements 12 and 13, so a corner at (0.5, 0.5) lands at (x + 16,
        // y + 16) pixels.
        object.world[0] = object.world[5] = 32.0f;
        object.world[10] = object.world[15] = 1.0f;
        object.world[12] = x[i];
        object.world[13] = y[i];
        // Offset 0 and scale 1 leave texture coordinates unchanged through Tex * zw + xy.
        object.animation[2] = object.animation[3] = 1.0f;
        // Blend and alpha of 1 keep the texel, scaled only by the vertex colour.
        object.blend[0] = object.blend[1] = object.blend[2] = 1.0f;
        object.alpha = 1.0f;
        MappedSubresource mapped;
        // WriteDiscard on every quad, then all four buffers bound again, gives each draw its own
        // constants the way the engine does.
        h.context->Map(per_object.get(), 0, MapType::WriteDiscard, 0, &mapped);
        std::memcpy(mapped.pData, &object, sizeof(object));
        h.context->Unmap(per_object.get(), 0);
        h.context->VSSetConstantBuffers(0, 4, constant_buffers);
        h.context->PSSetConstantBuffers(0, 4, constant_buffers);
        // Mapped and unmapped with nothing written, to carry the cost of the engine's uniforms
        // update for a shader whose Uniforms buffer is empty.
        h.context->Map(uniforms.get(), 0, MapType::WriteDiscard, 0, &mapped);
        h.context->Unmap(uniforms.get(), 0);
        h.context->VSSetConstantBuffers(0, 4, constant_buffers);
        h.context->PSSetConstantBuffers(0, 4, constant_buffers);
        h.context->DrawIndexed(6, 0, 0);
      }
      h.swap_chain->Present(0, 0);
      const auto end = std::chrono::steady_clock::now();
      // Only measured frames add to the total.
      if (frame >= warm_up) total += std::chrono::duration<double>(end - start).count();
    }
    // Mean frame time, then per-draw figures: 5000 quads in 10 ms print 10.000 ms, 500000 draws/s
    // and 2.000 us/draw.
    const double frame_seconds = total / measured;
    std::printf("%8d %12.3f %14.0f %12.3f\n", n, frame_seconds * 1e3, n / frame_seconds, frame_seconds * 1e6 / n);
  }
  return 0;
}
