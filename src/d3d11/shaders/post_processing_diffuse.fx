// A target copied onto the back buffer as it is.
Texture2D Target : register(t0);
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
  return Target.Sample(Sampler, input.tex_coords);
}
