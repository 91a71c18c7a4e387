// One face texture copied into a slice of a cube map.
cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
};

cbuffer Uniforms : register(b2)
{
};

Texture2D Tex2D : register(t0);
SamplerState Sampler : register(s0);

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

float4 PS(PSInput input) : SV_TARGET
{
  return Tex2D.Sample(Sampler, input.tex_coords);
}
