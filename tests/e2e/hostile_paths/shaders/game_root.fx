// Includes a file of the game by a path from the game directory's root.
#include "/shaders/common.hlsl"
float4 VS(float4 position : POSITION) : SV_POSITION { return position; }
float4 PS() : SV_TARGET { return Solid(); }
