// A target composed onto the back buffer with one light.
static const int LIGHT_POINT = 0;
static const int LIGHT_DIRECTIONAL = 1;
static const int LIGHT_SPOT = 2;

cbuffer Global : register(b0)
{
  float Time;
  float4x4 View;
  float4x4 Projection;
  float4 EyePosition;
  float4x4 InvViewProjection;
};

cbuffer Uniforms : register(b2)
{
};

struct LightAttributes
{
  float4 Translation;
  float4 Direction;
  float4 Colour;
  float SpotAngle;
  float Radius;
  int Type;
};

cbuffer LightBuffer : register(b3)
{
  LightAttributes Light;
  float4 Ambient;
  float4 Shadow;
};

Texture2D TexColour : register(t0);
Texture2D TexNormal : register(t1);
Texture2D TexAmbient : register(t2);
Texture2D TexDepth : register(t3);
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

// Lights keep the y scripts gave them, which world space holds negated while invert-Y is off
// (the shader cannot see the setting).
float3 WorldFromScript(float3 value)
{
  return float3(value.x, -value.y, value.z);
}

// l points from the surface towards the light, v towards the eye, both in world space.
float4 DiffuseTerm(float3 l, float3 n)
{
  return Light.Colour * saturate(dot(normalize(l), n));
}

// The light's own way, turned back by the surface, against the way to the eye: the highlight
// shows where the surface mirrors the light into the eye.
float4 SpecularTerm(float3 l, float3 n, float3 v, float intensity, float power)
{
  return intensity * pow(saturate(dot(normalize(reflect(-normalize(l), normalize(n))), v)), power) * Light.Colour;
}

float4 PS(PSInput input) : SV_TARGET
{
  float2 t = input.tex_coords;
  float4 diffuse = TexColour.Sample(Sampler, t);
  float4 normal = TexNormal.Sample(Sampler, t);
  float4 ambient = TexAmbient.Sample(Sampler, t);
  float4 depth = TexDepth.Sample(Sampler, t);

  // The surface point rebuilt from the depth.
  float4 p = mul(float4(t.x * 2.0 - 1.0, (1.0 - t.y) * 2.0 - 1.0, depth.r, 1.0), InvViewProjection);
  p.xyz /= p.w;

  float3 v = normalize(EyePosition.xyz - p.xyz);
  float intensity = normal.a;
  float power = diffuse.a * 256.0;
  float3 n = normal.rgb * 2.0 - 1.0;

  float4 D = float4(0.0, 0.0, 0.0, 0.0);
  float4 S = float4(0.0, 0.0, 0.0, 0.0);
  if (Light.Type == LIGHT_DIRECTIONAL)
  {
    float3 l = -WorldFromScript(Light.Direction.xyz);
    D = DiffuseTerm(l, n);
    S = SpecularTerm(l, n, v, intensity, power);
  }
  else if (Light.Type == LIGHT_POINT)
  {
    float3 l = WorldFromScript(Light.Translation.xyz) - p.xyz;
    float dist = length(l);
    float d = max(dist - Light.Radius, 0.0);
    l = l / dist;
    float falloff = d / Light.Radius + 1.0;
    float attenuation = max(1.0 / (falloff * falloff), 0.0);
    D = DiffuseTerm(l, n) * attenuation;
    S = SpecularTerm(l, n, v, intensity, power) * attenuation;
  }

  float emissive = ambient.a;
  float4 A = float4(Ambient.rgb + ambient.rgb, 1.0);
  float4 result = saturate(saturate(diffuse * A) * (Shadow + D) + S + emissive);
  result.a = S.a;
  return result;
}
