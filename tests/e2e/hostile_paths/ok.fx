// Paints every pixel of the quad it is drawn with one opaque colour.
float4 VS(float4 position : POSITION) : SV_POSITION
{
  return position;
}

float4 PS() : SV_TARGET
{
  return float4(1.0, 0.0, 0.0, 1.0);
}
