// Lit world elements: colour, normal and ambient for the lighting composition.
cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
  float4 EyePosition;
};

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

cbuffer PerObject : register(b1)
{
  float4x4 World;
  float4x4 InvWorld;
  float4 AnimationCoords;
  float3 Blend;
  float Alpha;
  Attributes Material;
};

cbuffer Uniforms : register(b2)
{
};

TextureCube TexCube : register(t0);
Texture2D TexDiffuse : register(t1);
Texture2D TexNormal : register(t2);
Texture2D TexSpecular : register(t3);
Texture2D TexLight : register(t4);
SamplerState Sampler : register(s0);

struct VSInput
{
  float4 position : POSITION;
  float4 colour : COLOUR;
  float2 tex_coords : TEXCOORD0;
  float3 normal : NORMAL;
  float3 tangent : TANGENT;
  float3 bitangent : BITANGENT;
};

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

float2 Animated(float2 coords)
{
  return float2(coords.x * AnimationCoords.z + AnimationCoords.x, coords.y * AnimationCoords.w + AnimationCoords.y);
}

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
