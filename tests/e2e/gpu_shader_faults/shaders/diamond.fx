// One header reached through two parts: no loop.
#include "parts/left.fx"
#include "parts/right.fx"
float4 VS(float4 position : POSITION) : SV_POSITION { return position * Left() * Right(); }
float4 PS() : SV_TARGET { return float4(Left(), 0.0, Right(), 1.0); }
