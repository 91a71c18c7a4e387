// Paints what it draws opaque magenta, wherever the screen projection puts it.
cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
};

cbuffer PerObject : register(b1)
{
  float4x4 World;
};

struct VSInput
{
  float4 position : POSITION;
};

struct PSInput
{
  float4 position : SV_POSITION;
};

PSInput VS(VSInput input)
{
  PSInput output;
  output.position = mul(mul(input.position, World), Projection);
  return output;
}

float4 PS(PSInput input) : SV_TARGET
{
  return float4(1.0, 0.0, 1.0, 1.0);
}
