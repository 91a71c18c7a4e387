// Glyphs from the font atlas, shifted by the fraction of a pixel they start at.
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
  float shift : TEXCOORD5;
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
  output.shift = input.position.x - floor(input.position.x);
  return output;
}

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
