// Post-processing of the sample's scene: a faint shimmer that moves with time, and a vignette.
// Edit the numbers while the game runs: the shader reloads when this file is saved.
cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
};

Texture2D Scene : register(t0);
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
  float2 tex_coords : TEXCOORD0;
};

// The screen quad's corners are already where they go.
PSInput VS(VSInput input)
{
  PSInput output;
  output.position = input.position;
  output.tex_coords = input.tex_coords;
  return output;
}

float4 PS(PSInput input) : SV_TARGET
{
  float2 t = input.tex_coords;
  t.x += sin(t.y * 40.0 + Time * 2.0) * 0.0015;
  float4 colour = Scene.Sample(Sampler, t);
  float2 d = input.tex_coords - 0.5;
  colour.rgb *= 1.0 - dot(d, d) * 1.2;
  return colour;
}
