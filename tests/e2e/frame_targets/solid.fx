// Paints every pixel of the quad it is drawn with opaque red.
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
  return float4(1.0, 0.0, 0.0, 1.0);
}
