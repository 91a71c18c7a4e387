// Vertex and index buffers without a copy in memory: maps that reach OpenGL's store, what a
// map keeps and reads, large initial data, draws around a map, copies into staging memory, and
// maps without a context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "GfxHarness.h"

namespace moxtrell::gfx::testing {
namespace {

// Each vertex in its colour scaled by a constant, so that consecutive draws may be merged and
// held back.
const char* const kScaledColourShader = R"(
cbuffer Scale : register(b0) { float4 Scale; };
struct VSIn { float4 Position : POSITION; float4 Colour : COLOUR; float2 Tex : TEXCOORD0; };
struct PSIn { float4 Position : SV_POSITION; float4 Colour : COLOUR; float2 Tex : TEXCOORD0; };
PSIn VS(VSIn i) { PSIn o; o.Position = i.Position; o.Colour = i.Colour * Scale; o.Tex = i.Tex; return o; }
float4 PS(PSIn i) : SV_Target { return i.Colour; }
)";

const float kRed[4] = {1, 0, 0, 1};
const float kGreen[4] = {0, 1, 0, 1};
const float kBlack[4] = {0, 0, 0, 1};

class BufferMappingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(h.ok()) << h.surface().error(); }

  static std::vector<std::uint8_t> Counting(std::size_t count, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
  }

  Harness h{8, 8};
};

TEST_F(BufferMappingTest, MapsGoIntoTheStoreAndKeepWhatTheyDoNotWrite) {
  const std::vector<std::uint8_t> initial = Counting(64, 1);
  Ref<Buffer> buffer = h.MakeBuffer(BindFlag::VertexBuffer, initial.data(), 64, CpuAccess::Write);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->contents(), nullptr) << "a write-only vertex buffer keeps no copy in memory";
  EXPECT_EQ(h.Read(buffer.get()), initial) << "made from its initial data";

  // A plain write map sees the store and changes only what it writes.
  MappedSubresource mapped;
  ASSERT_EQ(h.context->Map(buffer.get(), 0, MapType::Write, 0, &mapped), S_OK);
  ASSERT_NE(mapped.pData, nullptr);
  EXPECT_EQ(std::memcmp(mapped.pData, initial.data(), 64), 0);
  static_cast<std::uint8_t*>(mapped.pData)[3] = 200;
  h.context->Unmap(buffer.get(), 0);
  std::vector<std::uint8_t> expected = initial;
  expected[3] = 200;
  EXPECT_EQ(h.Read(buffer.get()), expected);

  // A discarding map whose writes cover the buffer replaces all of it.
  const std::vector<std::uint8_t> rewritten = Counting(64, 100);
  ASSERT_EQ(h.context->Map(buffer.get(), 0, MapType::WriteDiscard, 0, &mapped), S_OK);
  std::memcpy(mapped.pData, rewritten.data(), 64);
  h.context->Unmap(buffer.get(), 0);
  EXPECT_EQ(h.Read(buffer.get()), rewritten);

  // Mapped twice, or for reading without read access: refused, and the buffer still maps.
  ASSERT_EQ(h.context->Map(buffer.get(), 0, MapType::WriteDiscard, 0, &mapped), S_OK);
  MappedSubresource again;
  EXPECT_EQ(h.context->Map(buffer.get(), 0, MapType::WriteDiscard, 0, &again), DXGI_ERROR_INVALID_CALL);
  h.context->Unmap(buffer.get(), 0);
  EXPECT_EQ(h.context->Map(buffer.get(), 0, MapType::Read, 0, &again), E_INVALIDARG);
  EXPECT_EQ(again.pData, nullptr);
  EXPECT_EQ(h.context->Map(buffer.get(), 0, MapType::WriteNoOverwrite, 0, &again), S_OK);
  h.context->Unmap(buffer.get(), 0);
}

TEST_F(BufferMappingTest, BuffersMadeWithoutDataReadAsZerosAndReadableOnesMapForReading) {
  Ref<Buffer> empty = h.MakeBuffer(BindFlag::IndexBuffer, nullptr, 32, CpuAccess::Write);
  ASSERT_TRUE(empty);
  EXPECT_EQ(h.Read(empty.get()), std::vector<std::uint8_t>(32, 0));
  // Half written through a plain map: the other half stays zero.
  MappedSubresource mapped;
  ASSERT_EQ(h.context->Map(empty.get(), 0, MapType::Write, 0, &mapped), S_OK);
  std::memset(mapped.pData, 7, 16);
  h.context->Unmap(empty.get(), 0);
  std::vector<std::uint8_t> expected(32, 0);
  std::fill(expected.begin(), expected.begin() + 16, 7);
  EXPECT_EQ(h.Read(empty.get()), expected);

  const std::vector<std::uint8_t> initial = Counting(48, 9);
  Ref<Buffer> readable = h.MakeBuffer(BindFlag::VertexBuffer, initial.data(), 48, CpuAccess::Write | CpuAccess::Read);
  ASSERT_TRUE(readable);
  EXPECT_EQ(readable->contents(), nullptr);
  ASSERT_EQ(h.context->Map(readable.get(), 0, MapType::Read, 0, &mapped), S_OK);
  const auto* bytes = static_cast<const std::uint8_t*>(mapped.pData);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 48), initial);
  h.context->Unmap(readable.get(), 0);
  // A read map writes nothing back.
  EXPECT_EQ(h.Read(readable.get()), initial);
}

TEST_F(BufferMappingTest, LargeInitialDataReachesTheStoreWholeAndInPlace) {
  // Large contents go in through a map in ranges: each word holds its own position, so a range
  // copied to the wrong place shows, and the size is no multiple of a range.
  const std::uint32_t bytes = (9u << 20) + 13;
  std::vector<std::uint8_t> initial(bytes);
  for (std::uint32_t i = 0; i < bytes; ++i) initial[i] = static_cast<std::uint8_t>((i >> (8 * (i % 4))) ^ 0x5a);
  Ref<Buffer> buffer = h.MakeBuffer(BindFlag::VertexBuffer, initial.data(), bytes, CpuAccess::Write | CpuAccess::Read);
  ASSERT_TRUE(buffer);
  EXPECT_TRUE(h.Read(buffer.get()) == initial) << "the store holds the initial data as given";

  // The map that filled it is over: the buffer maps again, for reading and for writing.
  MappedSubresource mapped;
  ASSERT_EQ(h.context->Map(buffer.get(), 0, MapType::Read, 0, &mapped), S_OK);
  EXPECT_EQ(std::memcmp(mapped.pData, initial.data(), bytes), 0);
  h.context->Unmap(buffer.get(), 0);
  ASSERT_EQ(h.context->Map(buffer.get(), 0, MapType::Write, 0, &mapped), S_OK);
  static_cast<std::uint8_t*>(mapped.pData)[bytes - 1] ^= 0xff;
  h.context->Unmap(buffer.get(), 0);
  initial[bytes - 1] ^= 0xff;
  EXPECT_TRUE(h.Read(buffer.get()) == initial);
}

TEST_F(BufferMappingTest, DrawsBeforeAMapKeepTheOldVerticesAndDrawsAfterItTakeTheNew) {
  Program colour = h.Compile(kScaledColourShader);
  ASSERT_TRUE(colour.vs && colour.ps) << colour.messages;
  const float one[4] = {1, 1, 1, 1};
  Ref<Buffer> scale = h.MakeBuffer(BindFlag::ConstantBuffer, one, sizeof(one));
  Buffer* constants[] = {scale.get()};
  h.context->VSSetConstantBuffers(0, 1, constants);
  h.context->PSSetConstantBuffers(0, 1, constants);
  Target target = h.MakeTarget(4, 1);
  RenderTargetView* views[] = {target.view.get()};
  h.context->OMSetRenderTargets(1, views, nullptr);
  h.SetViewport(4, 1);
  h.Use(colour);
  h.context->ClearRenderTargetView(target.view.get(), kBlack);

  // The whole target red, then the same buffer rewritten to cover its left half in green.
  const auto quad = [](float x0, float x1, const float (&c)[4]) {
    return std::vector<Vertex>{MakeVertex(x0, -1, 0, 0, 0, c), MakeVertex(x0, 1, 0, 0, 0, c),
                               MakeVertex(x1, -1, 0, 0, 0, c), MakeVertex(x1, 1, 0, 0, 0, c)};
  };
  const std::vector<Vertex> red = quad(-1, 1, kRed);
  const std::vector<Vertex> green = quad(-1, 0, kGreen);
  const std::uint32_t indices[] = {0, 1, 2, 2, 1, 3};
  Ref<Buffer> vertices = h.MakeBuffer(BindFlag::VertexBuffer, red.data(), 4 * sizeof(Vertex), CpuAccess::Write);
  Ref<Buffer> index_buffer = h.MakeBuffer(BindFlag::IndexBuffer, indices, sizeof(indices), CpuAccess::Write);
  Buffer* bound[] = {vertices.get()};
  const std::uint32_t stride = sizeof(Vertex), offset = 0;
  h.context->IASetVertexBuffers(0, 1, bound, &stride, &offset);
  h.context->IASetIndexBuffer(index_buffer.get(), Format::R32_UINT, 0);
  h.context->IASetPrimitiveTopology(PrimitiveTopology::TriangleList);
  h.context->DrawIndexed(6, 0, 0);
  MappedSubresource mapped;
  ASSERT_EQ(h.context->Map(vertices.get(), 0, MapType::WriteDiscard, 0, &mapped), S_OK);
  std::memcpy(mapped.pData, green.data(), 4 * sizeof(Vertex));
  h.context->Unmap(vertices.get(), 0);
  h.context->DrawIndexed(6, 0, 0);

  const std::vector<std::uint8_t> texels = h.Read(target.texture.get());
  ASSERT_EQ(texels.size(), 16u);
  for (int x = 0; x < 4; ++x) {
    const std::uint8_t* p = &texels[x * 4];
    const bool left = x < 2;
    EXPECT_EQ(p[0], left ? 0 : 255) << "column " << x;
    EXPECT_EQ(p[1], left ? 255 : 0) << "column " << x;
  }
}

TEST(BufferMappingWithoutContext, AMapAfterTheWindowIsGoneStillTakesTheWrite) {
  WindowedDevice windowed(8, 8);
  ASSERT_TRUE(windowed.ok()) << windowed.surface->error();
  BufferDesc desc;
  desc.ByteWidth = 76 * 4;
  desc.Usage = Usage::Dynamic;
  desc.BindFlags = BindFlag::VertexBuffer;
  desc.CPUAccessFlags = CpuAccess::Write | CpuAccess::Read;
  Ref<Buffer> buffer;
  ASSERT_EQ(windowed.device->CreateBuffer(&desc, nullptr, buffer.put()), S_OK);

  windowed.surface.reset();
  MappedSubresource mapped;
  ASSERT_EQ(windowed.context->Map(buffer.get(), 0, MapType::WriteDiscard, 0, &mapped), S_OK);
  ASSERT_NE(mapped.pData, nullptr);
  std::memset(mapped.pData, 1, desc.ByteWidth);
  windowed.context->Unmap(buffer.get(), 0);
  // Nothing to read from without OpenGL.
  EXPECT_EQ(windowed.context->Map(buffer.get(), 0, MapType::Read, 0, &mapped), E_INVALIDARG);
  buffer.reset();
}

}  // namespace
}  // namespace moxtrell::gfx::testing
