// Includes itself.
#include "self.fx"
float4 VS(float4 position : POSITION) : SV_POSITION { return position; }
float4 PS() : SV_TARGET { return float4(1.0, 0.0, 0.0, 1.0); }
