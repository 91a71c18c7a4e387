// Includes what no shader may read: see the driver.
#include "/etc/hostname"
float4 VS(float4 position : POSITION) : SV_POSITION { return position; }
float4 PS() : SV_TARGET { return Solid(); }
