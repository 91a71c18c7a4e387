// This game's own interface shader: every widget pixel magenta.
cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
  float4 EyePosition;
};

cbuffer PerObject : register(b1)
{
  float4x4 World;
  float4x4 InvWorld;
  float4 AnimationCoords;
  float3 Blend;
  float Alpha;
};

cbuffer Uniforms : register(b2)
{
};

Texture2D TexDiffuse : register(t1);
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
  float3 normal : TEXCOORD2;
  float3 tangent : TEXCOORD3;
  float3 bitangent : TEXCOORD4;
};

PSInput VS(VSInput input)
{
  PSInput output;
  output.position = mul(mul(input.position, World), Projection);
  output.colour = input.colour;
  output.tex_coords = input.tex_coords;
  output.normal = normalize(mul(input.normal, (float3x3)InvWorld));
  output.tangent = normalize(mul(input.tangent, (float3x3)InvWorld));
  output.bitangent = normalize(mul(input.bitangent, (float3x3)InvWorld));
  return output;
}

float4 PS(PSInput input) : SV_Target
{
  return float4(1.0, 0.0, 1.0, 1.0);
}
