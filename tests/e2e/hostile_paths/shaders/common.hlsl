// Shared by the shaders that include it by the game's own absolute path.
float4 Solid() { return float4(0.0, 1.0, 0.0, 1.0); }
