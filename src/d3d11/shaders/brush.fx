// Terrain painting: the brushed rectangle's mask scales the alpha of each painted map.
cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
};

cbuffer Uniforms : register(b2)
{
  float4 Brush;
  float4 Opacity;
};

Texture2D Mask : register(t0);
Texture2D Diffuse : register(t1);
Texture2D Normal : register(t2);
Texture2D Specular : register(t3);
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
