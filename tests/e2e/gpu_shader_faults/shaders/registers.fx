// Two constant buffers on register b0.
cbuffer First : register(b0) { float4 Tint; };
cbuffer Second : register(b0) { float4 Shade; };
float4 VS(float4 position : POSITION) : SV_POSITION { return position * Tint; }
float4 PS() : SV_TARGET { return Tint + Shade; }
