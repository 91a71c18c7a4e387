// The text of the built-in shaders, and writing the missing ones into the game directory.
#include "d3d11/D3D11BuiltinShaders.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/ContentManager.h"
#include "content/IOManager.h"
#include "core/GameDirectory.h"
#include "core/Log.h"
#include "d3d11/resources/D3D11Shader.h"

namespace moxtrell {

namespace {

// Pieces that several files declare alike. Every file declares only the leading members of a
// constant buffer that it needs, in the order of the engine's records.

const char* const kGlobalStart = R"(cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
)";

const char* const kGlobalCamera = R"(  float4 EyePosition;
};
)";

const char* const kGlobalInverse = R"(  float4 EyePosition;
  float4x4 InvViewProjection;
};
)";

const char* const kGlobalEnd = R"(};
)";

const char* const kPerObjectStart = R"(
cbuffer PerObject : register(b1)
{
  float4x4 World;
  float4x4 InvWorld;
  float4 AnimationCoords;
  float3 Blend;
  float Alpha;
)";

const char* const kMaterial = R"(  Attributes Material;
)";

const char* const kUniformsEmpty = R"(
cbuffer Uniforms : register(b2)
{
};
)";

const char* const kSampler = R"(SamplerState Sampler : register(s0);
)";

const char* const kElementInput = R"(
struct VSInput
{
  float4 position : POSITION;
  float4 colour : COLOUR;
  float2 tex_coords : TEXCOORD0;
  float3 normal : NORMAL;
  float3 tangent : TANGENT;
  float3 bitangent : BITANGENT;
};
)";

const char* const kAnimated = R"(
float2 Animated(float2 coords)
{
  return float2(coords.x * AnimationCoords.z + AnimationCoords.x, coords.y * AnimationCoords.w + AnimationCoords.y);
}
)";

// Screen quads and faces: the position is already in clip space.
const char* const kPassThrough = R"(
struct VSInput
{
  float4 position : POSITION;
  float4 colour : COLOUR;
  float2 tex_coords : TEXCOORD0;
  float3 normal : NORMAL;
};

struct PSInput
{
  float4 position : SV_POSITION;
  float4 colour : COLOUR;
  float2 tex_coords : TEXCOORD0;
  float3 normal : NORMAL;
};

PSInput VS(VSInput input)
{
  PSInput output;
  output.position = input.position;
  output.colour = input.colour;
  output.tex_coords = input.tex_coords;
  output.normal = input.normal;
  return output;
}
)";

// The unlit elements: world (with the view) or interface (without it) placement; the text
// shader adds the fractional x of the vertex.
std::string UnlitElement(const char* clip, const bool& shift) {
  std::string text = R"(
struct PSInput
{
  float4 position : SV_POSITION;
  float4 colour : COLOUR;
  float2 tex_coords : TEXCOORD0;
  float3 normal : TEXCOORD2;
  float3 tangent : TEXCOORD3;
  float3 bitangent : TEXCOORD4;
)";
  if (shift) {
    text += "  float shift : TEXCOORD5;\n";
  }
  text += R"(};

PSInput VS(VSInput input)
{
  PSInput output;
  output.position = )";
  text += clip;
  text += R"(;
  output.colour = input.colour;
  output.tex_coords = input.tex_coords;
  output.normal = normalize(mul(input.normal, (float3x3)InvWorld));
  output.tangent = normalize(mul(input.tangent, (float3x3)InvWorld));
  output.bitangent = normalize(mul(input.bitangent, (float3x3)InvWorld));
)";
  if (shift) {
    text += "  output.shift = input.position.x - floor(input.position.x);\n";
  }
  text += "  return output;\n}\n";
  return text;
}

const char* const kWorldClip = "mul(mul(mul(input.position, World), View), Projection)";
const char* const kInterfaceClip = "mul(mul(input.position, World), Projection)";

const char* const kUnlitPixel = R"(
float4 PS(PSInput input) : SV_TARGET
{
  float4 d = TexDiffuse.Sample(Sampler, Animated(input.tex_coords));
  d.rgb *= input.colour.rgb * Blend;
  d.a *= Alpha;
  return d;
}
)";

std::string Base() {
  std::string text = "// Lit world elements: colour, normal and ambient for the lighting composition.\n";
  text += kGlobalStart;
  text += kGlobalCamera;
  text += R"(
struct Attributes
{
  float4 Diffuse;
  float4 Ambient;
  float SpecularPower;
  float SpecularIntensity;
  float Reflectivity;
  float NormalScale;
  float Emissive;
};
)";
  text += kPerObjectStart;
  text += kMaterial;
  text += "};\n";
  text += kUniformsEmpty;
  text += R"(
TextureCube TexCube : register(t0);
Texture2D TexDiffuse : register(t1);
Texture2D TexNormal : register(t2);
Texture2D TexSpecular : register(t3);
Texture2D TexLight : register(t4);
)";
  text += kSampler;
  text += kElementInput;
  text += R"(
struct PSInput
{
  float4 position : SV_POSITION;
  float4 colour : COLOUR;
  float2 tex_coords : TEXCOORD0;
  float3 normal : TEXCOORD1;
  float3 tangent : TEXCOORD2;
  float3 bitangent : TEXCOORD3;
  float4 surface : TEXCOORD4;
};

struct PSOutput
{
  float4 colour : SV_Target0;
  float4 normal : SV_Target1;
  float4 ambient : SV_Target2;
};

PSInput VS(VSInput input)
{
  PSInput output;
  output.position = mul(mul(mul(input.position, World), View), Projection);
  output.colour = input.colour;
  output.tex_coords = input.tex_coords;
  output.normal = normalize(mul(input.normal, (float3x3)InvWorld));
  output.tangent = normalize(mul(input.tangent, (float3x3)InvWorld));
  output.bitangent = normalize(mul(input.bitangent, (float3x3)InvWorld));
  output.surface = input.position;
  return output;
}
)";
  text += kAnimated;
  text += R"(
PSOutput PS(PSInput input)
{
  float2 c = Animated(input.tex_coords);

  // The normal map in tangent space, flattened towards (0, 0, 1) as the normal scale falls.
  float4 n = normalize(TexNormal.Sample(Sampler, c) * 2.0 - 1.0);
  n.rgb = lerp(n.rgb, float3(0.0, 0.0, 1.0), 1.0 - Material.NormalScale);
  n = float4(n.x * input.tangent + n.y * input.bitangent + n.z * input.normal, 1.0);

  float3 facing = float3(input.normal.x, -input.normal.y, input.normal.z);
  float3 incident = normalize(input.surface.xyz - EyePosition.xyz);
  float4 reflected = TexCube.Sample(Sampler, reflect(incident, facing));

  float specular = saturate(Material.SpecularIntensity * TexSpecular.Sample(Sampler, c).r);

  PSOutput output;
  output.colour = lerp(TexDiffuse.Sample(Sampler, c), reflected, saturate(Material.Reflectivity)) *
                  Material.Diffuse * float4(Blend, 1.0) * input.colour;
  // The colour target's alpha carries the specular power to the lighting pass.
  output.colour.a = Material.SpecularPower / 256.0;
  output.normal = float4((n.rgb + 1.0) / 2.0, specular);
  output.ambient = float4(Material.Ambient.rgb, saturate(TexLight.Sample(Sampler, c).r * Material.Emissive));
  return output;
}
)";
  return text;
}

// The declarations the unlit element shaders share.
std::string UnlitHeader(const char* comment) {
  std::string text = comment;
  text += kGlobalStart;
  text += kGlobalCamera;
  text += kPerObjectStart;
  text += "};\n";
  text += kUniformsEmpty;
  text += "\nTexture2D TexDiffuse : register(t1);\n";
  text += kSampler;
  text += kElementInput;
  return text;
}

std::string BaseDiffuse() {
  return UnlitHeader("// Unlit world elements and line batches.\n") + UnlitElement(kWorldClip, false) + kAnimated +
         kUnlitPixel;
}

std::string Interface() {
  return UnlitHeader("// Interface elements, placed by the screen projection alone.\n") +
         UnlitElement(kInterfaceClip, false) + kAnimated + kUnlitPixel;
}

std::string Text() {
  return UnlitHeader("// Glyphs from the font atlas, shifted by the fraction of a pixel they start at.\n") +
         UnlitElement(kInterfaceClip, true) + R"(
float4 PS(PSInput input) : SV_TARGET
{
  // One texel of the 2048 x 2048 atlas.
  float texel = 1.0 / 2048.0;
  float2 t = input.tex_coords;
  float4 cur = TexDiffuse.Sample(Sampler, t);
  float4 prev = TexDiffuse.Sample(Sampler, t + float2(-texel, 0.0));
  float4 next = TexDiffuse.Sample(Sampler, t + float2(texel, 0.0));

  float s = input.shift;
  float r = cur.r;
  float g = cur.g;
  float b = cur.b;
  if (s <= 0.333)
  {
    float z = s / 0.333;
    r = lerp(cur.r, prev.b, z);
    g = lerp(cur.g, cur.r, z);
    b = lerp(cur.b, cur.g, z);
  }
  else if (s <= 0.666)
  {
    float z = (s - 0.33) / 0.333;
    r = lerp(prev.b, prev.g, z);
    g = lerp(cur.r, prev.b, z);
    b = lerp(cur.g, cur.r, z);
  }
  else if (s < 1.0)
  {
    float z = (s - 0.66) / 0.334;
    r = lerp(prev.g, prev.r, z);
    g = lerp(prev.b, prev.g, z);
    b = lerp(cur.r, prev.b, z);
  }

  float a = (r + g + b) / 3.0;
  return float4(input.colour.rgb * Blend, a * input.colour.a * Alpha);
}
)";
}

std::string PostProcessing() {
  std::string text = "// A target composed onto the back buffer with one light.\n";
  text += R"(static const int LIGHT_POINT = 0;
static const int LIGHT_DIRECTIONAL = 1;
static const int LIGHT_SPOT = 2;

)";
  text += kGlobalStart;
  text += kGlobalInverse;
  text += kUniformsEmpty;
  text += R"(
struct LightAttributes
{
  float4 Translation;
  float4 Direction;
  float4 Colour;
  float SpotAngle;
  float Radius;
  int Type;
};

cbuffer LightBuffer : register(b3)
{
  LightAttributes Light;
  float4 Ambient;
  float4 Shadow;
};

Texture2D TexColour : register(t0);
Texture2D TexNormal : register(t1);
Texture2D TexAmbient : register(t2);
Texture2D TexDepth : register(t3);
)";
  text += kSampler;
  text += kPassThrough;
  text += R"(
// Lights keep the y scripts gave them, which world space holds negated while invert-Y is off
// (the shader cannot see the setting).
float3 WorldFromScript(float3 value)
{
  return float3(value.x, -value.y, value.z);
}

// l points from the surface towards the light, v towards the eye, both in world space.
float4 DiffuseTerm(float3 l, float3 n)
{
  return Light.Colour * saturate(dot(normalize(l), n));
}

// The light's own way, turned back by the surface, against the way to the eye: the highlight
// shows where the surface mirrors the light into the eye.
float4 SpecularTerm(float3 l, float3 n, float3 v, float intensity, float power)
{
  return intensity * pow(saturate(dot(normalize(reflect(-normalize(l), normalize(n))), v)), power) * Light.Colour;
}

float4 PS(PSInput input) : SV_TARGET
{
  float2 t = input.tex_coords;
  float4 diffuse = TexColour.Sample(Sampler, t);
  float4 normal = TexNormal.Sample(Sampler, t);
  float4 ambient = TexAmbient.Sample(Sampler, t);
  float4 depth = TexDepth.Sample(Sampler, t);

  // The surface point rebuilt from the depth.
  float4 p = mul(float4(t.x * 2.0 - 1.0, (1.0 - t.y) * 2.0 - 1.0, depth.r, 1.0), InvViewProjection);
  p.xyz /= p.w;

  float3 v = normalize(EyePosition.xyz - p.xyz);
  float intensity = normal.a;
  float power = diffuse.a * 256.0;
  float3 n = normal.rgb * 2.0 - 1.0;

  float4 D = float4(0.0, 0.0, 0.0, 0.0);
  float4 S = float4(0.0, 0.0, 0.0, 0.0);
  if (Light.Type == LIGHT_DIRECTIONAL)
  {
    float3 l = -WorldFromScript(Light.Direction.xyz);
    D = DiffuseTerm(l, n);
    S = SpecularTerm(l, n, v, intensity, power);
  }
  else if (Light.Type == LIGHT_POINT)
  {
    float3 l = WorldFromScript(Light.Translation.xyz) - p.xyz;
    float dist = length(l);
    float d = max(dist - Light.Radius, 0.0);
    l = l / dist;
    float falloff = d / Light.Radius + 1.0;
    float attenuation = max(1.0 / (falloff * falloff), 0.0);
    D = DiffuseTerm(l, n) * attenuation;
    S = SpecularTerm(l, n, v, intensity, power) * attenuation;
  }

  float emissive = ambient.a;
  float4 A = float4(Ambient.rgb + ambient.rgb, 1.0);
  float4 result = saturate(saturate(diffuse * A) * (Shadow + D) + S + emissive);
  result.a = S.a;
  return result;
}
)";
  return text;
}

std::string PostProcessingDiffuse() {
  std::string text = "// A target copied onto the back buffer as it is.\n";
  text += "Texture2D Target : register(t0);\n";
  text += kSampler;
  text += kPassThrough;
  text += R"(
float4 PS(PSInput input) : SV_TARGET
{
  return Target.Sample(Sampler, input.tex_coords);
}
)";
  return text;
}

std::string CubeMap() {
  std::string text = "// One face texture copied into a slice of a cube map.\n";
  text += kGlobalStart;
  text += kGlobalEnd;
  text += kUniformsEmpty;
  text += "\nTexture2D Tex2D : register(t0);\n";
  text += kSampler;
  text += kPassThrough;
  text += R"(
float4 PS(PSInput input) : SV_TARGET
{
  return Tex2D.Sample(Sampler, input.tex_coords);
}
)";
  return text;
}

std::string Brush() {
  std::string text = "// Terrain painting: the brushed rectangle's mask scales the alpha of each painted map.\n";
  text += kGlobalStart;
  text += kGlobalEnd;
  text += R"(
cbuffer Uniforms : register(b2)
{
  float4 Brush;
  float4 Opacity;
};

Texture2D Mask : register(t0);
Texture2D Diffuse : register(t1);
Texture2D Normal : register(t2);
Texture2D Specular : register(t3);
)";
  text += kSampler;
  text += kPassThrough;
  text += R"(
struct PSOutput
{
  float4 diffuse : SV_Target0;
  float4 normal : SV_Target1;
  float4 specular : SV_Target2;
};

PSOutput PS(PSInput input)
{
  float2 t = input.tex_coords;
  float2 b = float2((t.x - Brush.x) / (Brush.z - Brush.x), (t.y - Brush.y) / (Brush.w - Brush.y));
  float4 mask = Mask.Sample(Sampler, b);
  float a = (mask.r + mask.g + mask.b) / 3.0 * Opacity.r;

  PSOutput output;
  output.diffuse = Diffuse.Sample(Sampler, t);
  output.normal = Normal.Sample(Sampler, t);
  output.specular = Specular.Sample(Sampler, t);
  output.diffuse.a *= a;
  output.normal.a *= a;
  output.specular.a *= a;
  return output;
}
)";
  return text;
}

struct Sources {
  std::string texts[D3D11BuiltinShaders::kCount];
  BuiltinShader shaders[D3D11BuiltinShaders::kCount];

  Sources()
      : texts{Base(), PostProcessing(), Interface(), Text(), CubeMap(), Brush(), BaseDiffuse(),
              PostProcessingDiffuse()} {
    const char* const paths[D3D11BuiltinShaders::kCount] = {
        "shaders/base.fx",         "shaders/post_processing.fx",
        "shaders/ui.fx",           "shaders/text.fx",
        "shaders/cube_map.fx",     "shaders/brush.fx",
        "shaders/base_diffuse.fx", "shaders/post_processing_diffuse.fx",
    };
    for (std::size_t i = 0; i < D3D11BuiltinShaders::kCount; ++i) {
      shaders[i] = BuiltinShader{paths[i], texts[i].c_str()};
    }
  }
};

const Sources& AllSources() {
  static const Sources sources;
  return sources;
}

}  // namespace

const BuiltinShader* D3D11BuiltinShaders::All() { return AllSources().shaders; }

const char* D3D11BuiltinShaders::Source(const std::string& path) {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (path == All()[i].path) {
      return All()[i].source;
    }
  }
  return nullptr;
}

namespace {

void WriteIfMissing(IOManager* io, const BuiltinShader& shader) {
  if (io->Exists(shader.path)) {
    return;
  }
  if (!io->Write(shader.path, shader.source)) {
    Log(LogSeverity::Error, std::string("Could not write the built-in shader '") + shader.path + "'");
  }
}

// The bytes the shader's load will read: the game's own file, or the built-in text as the I/O
// manager writes it (with CR LF line ends). A guess that turns out wrong only costs time.
std::string TextToBeLoaded(const BuiltinShader& shader) {
  std::ifstream file(GameDirectory::Path(shader.path), std::ios::binary);
  if (file) {
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::string text;
  for (const char* c = shader.source; *c != '\0'; ++c) {
    if (*c == '\n') text += '\r';
    text += *c;
  }
  return text;
}

void MakeShaderDirectory(IOManager* io) {
  if (!io->DirectoryExists("shaders")) {
    io->CreateDirectory("shaders");
  }
}

}  // namespace

void D3D11BuiltinShaders::WriteMissing() {
  IOManager* io = IOManager::Instance();
  MakeShaderDirectory(io);
  for (std::size_t i = 0; i < kCount; ++i) {
    WriteIfMissing(io, All()[i]);
  }
}

void D3D11BuiltinShaders::WriteAndLoad() {
  IOManager* io = IOManager::Instance();
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < kCount; ++i) {
    texts.push_back(TextToBeLoaded(All()[i]));
  }
  D3D11Shader::CompileAhead(texts);
  MakeShaderDirectory(io);
  for (std::size_t i = 0; i < kCount; ++i) {
    WriteIfMissing(io, All()[i]);
    ContentManager::Instance()->Process(ContentCommand::Load, ContentTypes::Shader, All()[i].path);
  }
}

}  // namespace moxtrell
