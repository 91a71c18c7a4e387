// Outputs the colour of the light in the light buffer with alpha 0: the pass's own quad blends in
// nothing, and each light's additive quad adds exactly its colour.
cbuffer LightBuffer : register(b3)
{
  float4 Translation;
  float4 Direction;
  float4 Colour;
};

struct VSInput
{
  float4 Position : POSITION;
};

struct PSInput
{
  float4 Position : SV_POSITION;
};

PSInput VS(VSInput input)
{
  PSInput output;
  output.Position = input.Position;
  return output;
}

float4 PS(PSInput input) : SV_TARGET
{
  return float4(Colour.rgb, 0.0);
}
