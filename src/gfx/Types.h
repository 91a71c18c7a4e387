// Enumerations and plain description records of the graphics layer. The numbers are the
// ones the engine's content and code use (format 28 is R8G8B8A8_UNORM, blend 5 SrcAlpha...),
// so values read from files or tables can be cast straight to these types.
#pragma once

#include <cstddef>
#include <cstdint>

namespace moxtrell::gfx {

// Declared only so that SwapChainDesc can point at the window's drawing surface.
class Surface;

// The numbers have gaps, so an integer read from a file that matches none of them still casts to a
// Format, only one with no enumerator name; a switch over formats needs a default case.
enum class Format : std::uint32_t {
  UNKNOWN = 0,
  R32G32B32A32_TYPELESS = 1,
  R32G32B32A32_FLOAT = 2,
  R32G32B32A32_UINT = 3,
  R32G32B32_FLOAT = 6,
  R16G16B16A16_TYPELESS = 9,
  R16G16B16A16_FLOAT = 10,
  R16G16B16A16_UNORM = 11,
  R32G32_FLOAT = 16,
  R10G10B10A2_UNORM = 24,
  R8G8B8A8_TYPELESS = 27,
  R8G8B8A8_UNORM = 28,
  R8G8B8A8_UNORM_SRGB = 29,
  R8G8B8A8_UINT = 30,
  R16G16_FLOAT = 34,
  R16G16_UNORM = 35,
  R32_TYPELESS = 39,
  D32_FLOAT = 40,
  R32_FLOAT = 41,
  R32_UINT = 42,
  R24G8_TYPELESS = 44,
  // Each texel is 32 bits, 24 of depth and 8 of stencil, laid out on read-back as
  // Texture2D::ReadBack states.
  D24_UNORM_S8_UINT = 45,
  R24_UNORM_X8_TYPELESS = 46,
  R8G8_UNORM = 49,
  R16_FLOAT = 54,
  R16_UNORM = 56,
  R16_UINT = 57,
  R8_UNORM = 61,
  A8_UNORM = 65,
  BC1_UNORM = 71,
  BC1_UNORM_SRGB = 72,
  BC2_UNORM = 74,
  BC2_UNORM_SRGB = 75,
  BC3_UNORM = 77,
  BC3_UNORM_SRGB = 78,
  B8G8R8A8_UNORM = 87,
  B8G8R8X8_UNORM = 88,
  B8G8R8A8_UNORM_SRGB = 91,
};

// Staging textures keep their texels only in memory, and View::ViewedTexture refuses to view them
// whatever their bind flags say.
enum class Usage : std::uint32_t { Default = 0, Immutable = 1, Dynamic = 2, Staging = 3 };

namespace BindFlag {
// Single bits ORed into BindFlags; View::ViewedTexture accepts a texture only when the bit it asks
// for is set, so a texture made with RenderTarget alone cannot be seen through a shader resource
// view.
constexpr std::uint32_t VertexBuffer = 0x1;
constexpr std::uint32_t IndexBuffer = 0x2;
constexpr std::uint32_t ConstantBuffer = 0x4;
constexpr std::uint32_t ShaderResource = 0x8;
constexpr std::uint32_t RenderTarget = 0x20;
constexpr std::uint32_t DepthStencil = 0x40;
}  // namespace BindFlag

namespace CpuAccess {
// These go in CPUAccessFlags, and their bits lie above every BindFlag bit, so the two sets cannot
// collide even if mixed.
constexpr std::uint32_t Write = 0x10000;
constexpr std::uint32_t Read = 0x20000;
}  // namespace CpuAccess

namespace ResourceMisc {
constexpr std::uint32_t GenerateMips = 0x1;
constexpr std::uint32_t TextureCube = 0x4;
}  // namespace ResourceMisc

// Passed to Texture2D::Map; a mapped dynamic subresource is reached through the same
// per-subresource memory that a staging texture uses.
enum class MapType : std::uint32_t { Read = 1, Write = 2, ReadWrite = 3, WriteDiscard = 4, WriteNoOverwrite = 5 };

// View::ViewedTexture casts a resource to Texture2D only after dimension() returns Texture2D.
enum class ResourceDimension : std::uint32_t { Unknown = 0, Buffer = 1, Texture2D = 3 };

enum class SrvDimension : std::uint32_t {
  Unknown = 0,
  Texture2D = 4,
  Texture2DArray = 5,
  TextureCube = 9,
};

enum class RtvDimension : std::uint32_t { Unknown = 0, Texture2D = 4, Texture2DArray = 5 };

// The numbers differ from RtvDimension's for the same shape (3 and 4 against 4 and 5), so one must
// never be cast to the other.
enum class DsvDimension : std::uint32_t { Unknown = 0, Texture2D = 3, Texture2DArray = 4 };

namespace ClearFlag {
// Bits ORed together: 3 clears depth and stencil at once.
constexpr std::uint32_t Depth = 0x1;
constexpr std::uint32_t Stencil = 0x2;
}  // namespace ClearFlag

enum class PrimitiveTopology : std::uint32_t {
  Undefined = 0,
  PointList = 1,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
};

enum class InputClassification : std::uint32_t { PerVertexData = 0, PerInstanceData = 1 };

// Numbering starts at 1, so a zero-filled value names no blend factor.
enum class Blend : std::uint32_t {
  Zero = 1,
  One = 2,
  SrcColor = 3,
  InvSrcColor = 4,
  SrcAlpha = 5,
  InvSrcAlpha = 6,
  DestAlpha = 7,
  InvDestAlpha = 8,
  DestColor = 9,
  InvDestColor = 10,
  SrcAlphaSat = 11,
  BlendFactor = 14,
  InvBlendFactor = 15,
  Src1Color = 16,
  InvSrc1Color = 17,
  Src1Alpha = 18,
  InvSrc1Alpha = 19,
};

enum class BlendOp : std::uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };

namespace ColorWriteEnable {
// Bits of RenderTargetWriteMask; All is 1 | 2 | 4 | 8 = 15, every channel written.
constexpr std::uint8_t Red = 1;
constexpr std::uint8_t Green = 2;
constexpr std::uint8_t Blue = 4;
constexpr std::uint8_t Alpha = 8;
constexpr std::uint8_t All = 15;
}  // namespace ColorWriteEnable

// Numbered from 1 like Blend and StencilOp, so zero names no function.
enum class ComparisonFunc : std::uint32_t {
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8,
};

enum class DepthWriteMask : std::uint32_t { Zero = 0, All = 1 };

enum class StencilOp : std::uint32_t {
  Keep = 1,
  Zero = 2,
  Replace = 3,
  IncrSat = 4,
  DecrSat = 5,
  Invert = 6,
  Incr = 7,
  Decr = 8,
};

enum class FillMode : std::uint32_t { Wireframe = 2, Solid = 3 };

enum class CullMode : std::uint32_t { None = 1, Front = 2, Back = 3 };

// Filters are bit fields: mip linear 0x1, magnification linear 0x4, minification linear
// 0x10, anisotropic 0x40 (with all three linear bits), comparison 0x80.
enum class Filter : std::uint32_t {
  // With the bits above, MinMagMipLinear is 0x10 | 0x4 | 0x1 = 0x15, Anisotropic adds 0x40 to that
  // for 0x55, and ComparisonMinMagMipLinear adds 0x80 for 0x95.
  MinMagMipPoint = 0x0,
  MinMagPointMipLinear = 0x1,
  MinPointMagLinearMipPoint = 0x4,
  MinPointMagMipLinear = 0x5,
  MinLinearMagMipPoint = 0x10,
  MinLinearMagPointMipLinear = 0x11,
  MinMagLinearMipPoint = 0x14,
  MinMagMipLinear = 0x15,
  Anisotropic = 0x55,
  ComparisonMinMagMipPoint = 0x80,
  ComparisonMinMagMipLinear = 0x95,
};

enum class TextureAddressMode : std::uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };

// File formats of SaveTextureToFile.
enum class ImageFileFormat : std::uint32_t { Bmp = 0, Jpg = 1, Png = 3, Dds = 4, Tiff = 10, Gif = 11 };

namespace CreateDeviceFlag {
// Checks OpenGL errors after every call and reports them on standard error; slow.
constexpr std::uint32_t Debug = 0x2;
}  // namespace CreateDeviceFlag

namespace SwapChainFlag {
constexpr std::uint32_t AllowModeSwitch = 0x2;
}  // namespace SwapChainFlag

namespace BufferUsage {
constexpr std::uint32_t RenderTargetOutput = 0x20;
}  // namespace BufferUsage

enum class SwapEffect : std::uint32_t { Discard = 0, Sequential = 1 };

// One sample at quality 0 by default: not multisampled.
struct SampleDesc {
  std::uint32_t Count = 1;
  std::uint32_t Quality = 0;
};

struct BufferDesc {
  std::uint32_t ByteWidth = 0;
  gfx::Usage Usage = gfx::Usage::Default;
  std::uint32_t BindFlags = 0;
  std::uint32_t CPUAccessFlags = 0;
  std::uint32_t MiscFlags = 0;
  std::uint32_t StructureByteStride = 0;
};

// Texture2D::desc gives this record back with MipLevels resolved, so code such as View::Select
// compares against the real level count, never 0.
struct Texture2DDesc {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  // 0 allocates the full chain down to 1 x 1.
  std::uint32_t MipLevels = 1;
  // A texture has MipLevels × ArraySize subresources, indexed level + slice × levels: 9 levels and
  // 2 slices give 18, and level 3 of slice 1 is index 12.
  std::uint32_t ArraySize = 1;
  gfx::Format Format = gfx::Format::UNKNOWN;
  gfx::SampleDesc SampleDesc;
  gfx::Usage Usage = gfx::Usage::Default;
  std::uint32_t BindFlags = 0;
  std::uint32_t CPUAccessFlags = 0;
  std::uint32_t MiscFlags = 0;
};

struct SubresourceData {
  const void* pSysMem = nullptr;
  // Bytes from the start of one row to the start of the next, which may be more than a packed row
  // needs.
  std::uint32_t SysMemPitch = 0;
  std::uint32_t SysMemSlicePitch = 0;
  // Ours: how many rows pSysMem holds from the top (0: all of them); the rows below are
  // zeros. A large image that is mostly empty is then made without reading its empty part.
  std::uint32_t SysMemRows = 0;
};

struct MappedSubresource {
  void* pData = nullptr;
  std::uint32_t RowPitch = 0;
  std::uint32_t DepthPitch = 0;
};

struct Box {
  std::uint32_t left = 0, top = 0, front = 0, right = 0, bottom = 0, back = 1;
};

// Mip counts of ~0u mean "every level from the most detailed one on".
struct ShaderResourceViewDesc {
  gfx::Format Format = gfx::Format::UNKNOWN;
  gfx::SrvDimension ViewDimension = gfx::SrvDimension::Unknown;
  struct {
    std::uint32_t MostDetailedMip = 0;
    // With MostDetailedMip 2 on a 9-level texture, ~0u selects levels 2 to 8, seven in all.
    std::uint32_t MipLevels = ~0u;
  } Texture2D;
  struct {
    std::uint32_t MostDetailedMip = 0;
    std::uint32_t MipLevels = ~0u;
    std::uint32_t FirstArraySlice = 0;
    std::uint32_t ArraySize = 1;
  } Texture2DArray;
  struct {
    std::uint32_t MostDetailedMip = 0;
    std::uint32_t MipLevels = ~0u;
  } TextureCube;
};

struct RenderTargetViewDesc {
  gfx::Format Format = gfx::Format::UNKNOWN;
  gfx::RtvDimension ViewDimension = gfx::RtvDimension::Unknown;
  struct {
    std::uint32_t MipSlice = 0;
  } Texture2D;
  struct {
    std::uint32_t MipSlice = 0;
    std::uint32_t FirstArraySlice = 0;
    std::uint32_t ArraySize = 1;
  } Texture2DArray;
};

struct DepthStencilViewDesc {
  gfx::Format Format = gfx::Format::UNKNOWN;
  gfx::DsvDimension ViewDimension = gfx::DsvDimension::Unknown;
  std::uint32_t Flags = 0;
  struct {
    std::uint32_t MipSlice = 0;
  } Texture2D;
  struct {
    std::uint32_t MipSlice = 0;
    std::uint32_t FirstArraySlice = 0;
    std::uint32_t ArraySize = 1;
  } Texture2DArray;
};

// Offset value that places an element right after the previous one.
constexpr std::uint32_t kAppendAlignedElement = 0xFFFFFFFFu;

struct InputElementDesc {
  const char* SemanticName = nullptr;
  std::uint32_t SemanticIndex = 0;
  gfx::Format Format = gfx::Format::UNKNOWN;
  std::uint32_t InputSlot = 0;
  std::uint32_t AlignedByteOffset = 0;
  gfx::InputClassification InputSlotClass = gfx::InputClassification::PerVertexData;
  std::uint32_t InstanceDataStepRate = 0;
};

struct SamplerDesc {
  // The defaults filter linearly in minification, magnification and between mips, and clamp every
  // coordinate.
  gfx::Filter Filter = gfx::Filter::MinMagMipLinear;
  gfx::TextureAddressMode AddressU = gfx::TextureAddressMode::Clamp;
  gfx::TextureAddressMode AddressV = gfx::TextureAddressMode::Clamp;
  gfx::TextureAddressMode AddressW = gfx::TextureAddressMode::Clamp;
  float MipLODBias = 0.0f;
  std::uint32_t MaxAnisotropy = 1;
  gfx::ComparisonFunc ComparisonFunc = gfx::ComparisonFunc::Never;
  float BorderColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // ±3.402823466e+38 is the largest finite float, so by default no level of detail is clamped
  // away.
  float MinLOD = -3.402823466e+38f;
  float MaxLOD = 3.402823466e+38f;
};

struct RenderTargetBlendDesc {
  // The default factors One and Zero with Add compute source × 1 + destination × 0, the source
  // colour unchanged, the same result as no blending.
  bool BlendEnable = false;
  gfx::Blend SrcBlend = gfx::Blend::One;
  gfx::Blend DestBlend = gfx::Blend::Zero;
  gfx::BlendOp BlendOp = gfx::BlendOp::Add;
  gfx::Blend SrcBlendAlpha = gfx::Blend::One;
  gfx::Blend DestBlendAlpha = gfx::Blend::Zero;
  gfx::BlendOp BlendOpAlpha = gfx::BlendOp::Add;
  std::uint8_t RenderTargetWriteMask = ColorWriteEnable::All;
};

// Eight slots, matching the GL_COLOR_ATTACHMENT0 to GL_COLOR_ATTACHMENT7 range that
// View::ClearFramebuffer treats as colour.
constexpr std::uint32_t kMaxRenderTargets = 8;

struct BlendDesc {
  bool AlphaToCoverageEnable = false;
  bool IndependentBlendEnable = false;
  RenderTargetBlendDesc RenderTarget[kMaxRenderTargets];
};

struct DepthStencilOpDesc {
  gfx::StencilOp StencilFailOp = gfx::StencilOp::Keep;
  gfx::StencilOp StencilDepthFailOp = gfx::StencilOp::Keep;
  gfx::StencilOp StencilPassOp = gfx::StencilOp::Keep;
  gfx::ComparisonFunc StencilFunc = gfx::ComparisonFunc::Always;
};

struct DepthStencilDesc {
  // By default depth is tested with Less and written, and stencil is off.
  bool DepthEnable = true;
  gfx::DepthWriteMask DepthWriteMask = gfx::DepthWriteMask::All;
  gfx::ComparisonFunc DepthFunc = gfx::ComparisonFunc::Less;
  bool StencilEnable = false;
  // 0xFF lets all eight stencil bits take part in the test and be written.
  std::uint8_t StencilReadMask = 0xFF;
  std::uint8_t StencilWriteMask = 0xFF;
  DepthStencilOpDesc FrontFace;
  DepthStencilOpDesc BackFace;
};

struct RasterizerDesc {
  gfx::FillMode FillMode = gfx::FillMode::Solid;
  gfx::CullMode CullMode = gfx::CullMode::Back;
  // false makes clockwise triangles front faces, so with CullMode Back the counter-clockwise ones
  // are culled.
  bool FrontCounterClockwise = false;
  std::int32_t DepthBias = 0;
  float DepthBiasClamp = 0.0f;
  float SlopeScaledDepthBias = 0.0f;
  bool DepthClipEnable = true;
  bool ScissorEnable = false;
  bool MultisampleEnable = false;
  bool AntialiasedLineEnable = false;
};

struct Viewport {
  float TopLeftX = 0.0f;
  float TopLeftY = 0.0f;
  float Width = 0.0f;
  float Height = 0.0f;
  float MinDepth = 0.0f;
  float MaxDepth = 1.0f;
};

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// Denominator 1 makes a default rate read 0/1 rather than 0/0.
struct Rational {
  std::uint32_t Numerator = 0;
  std::uint32_t Denominator = 1;
};

struct ModeDesc {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  Rational RefreshRate;
  gfx::Format Format = gfx::Format::R8G8B8A8_UNORM;
  std::uint32_t ScanlineOrdering = 0;
  std::uint32_t Scaling = 0;
};

struct SwapChainDesc {
  ModeDesc BufferDesc;
  gfx::SampleDesc SampleDesc;
  std::uint32_t BufferUsage = BufferUsage::RenderTargetOutput;
  std::uint32_t BufferCount = 1;
  // The window's drawing surface, which owns the OpenGL context.
  Surface* OutputWindow = nullptr;
  bool Windowed = true;
  gfx::SwapEffect SwapEffect = gfx::SwapEffect::Discard;
  std::uint32_t Flags = 0;
};

struct AdapterDesc {
  // The OpenGL renderer string, UTF-16 and UTF-8, cut to fit.
  char16_t Description[128] = {};
  // Twice Description's length in bytes, yet the same text may still be cut here earlier where
  // characters need more than two UTF-8 bytes.
  char DescriptionUtf8[256] = {};
  std::uint32_t VendorId = 0;
  std::uint32_t DeviceId = 0;
  std::uint32_t SubSysId = 0;
  std::uint32_t Revision = 0;
  // In bytes; 0 where the driver does not tell (a software renderer has no video memory).
  std::size_t DedicatedVideoMemory = 0;
  std::size_t DedicatedSystemMemory = 0;
  std::size_t SharedSystemMemory = 0;
};

}  // namespace moxtrell::gfx
