// Elements lit by one fixed directional light through their normals as the engine transforms
// them (the upper 3x3 of InvWorld); nothing else enters the colour.
cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
};

cbuffer PerObject : register(b1)
{
  float4x4 World;
  float4x4 InvWorld;
};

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
  float3 normal : TEXCOORD1;
};

PSInput VS(VSInput input)
{
  PSInput output;
  output.position = mul(mul(mul(input.position, World), View), Projection);
  output.normal = normalize(mul(input.normal, (float3x3)InvWorld));
  return output;
}

float4 PS(PSInput input) : SV_TARGET
{
  // Towards the light: mostly towards the camera, a little to the left.
  float3 towards = float3(-0.6, 0.0, 0.8);
  float lit = 0.1 + 0.8 * saturate(dot(normalize(input.normal), towards));
  return float4(lit, lit, lit, 1.0);
}
