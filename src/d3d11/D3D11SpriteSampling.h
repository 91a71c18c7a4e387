// How a sprite's texture coordinates move across the screen, worked out before its draw, so
// that the graphics layer can sample a texture the draw never minifies from its base level.
#pragma once

#include "math/Matrix.h"

namespace moxtrell {

struct EffectTechnique;
struct GlobalBuffer;

// How a technique's programs place a flat quad, when they are the engine's own sprite shaders
// as they ship, each sampling every texture at the interpolated coordinates under the
// animation's scale and offset, with no bias or level of their own: by World then Projection
// (shaders/ui.fx), or by World, View then Projection (shaders/base_diffuse.fx).
enum class SpritePlacement { None, Screen, World };

// The placement every pass of the technique shares, None when any pass differs or has none.
SpritePlacement TechniquePlacement(EffectTechnique& technique);

// For the unit quad (texture coordinates equal to its position, z 0) drawn by shaders of that
// placement with this world matrix, animation scale and offset (x, y offset, z, w scale) and
// camera: the change of its sampled coordinates (u, v) per unit of normalized device x, then
// per unit of y, into steps. False when they are not the same at every pixel (a perspective
// divide that varies across the quad) or the quad is seen edge on.
bool SpriteSampleSteps(const math::XMMATRIX& world, const math::XMFLOAT4& animation, const GlobalBuffer& camera,
                       const SpritePlacement& placement, float steps[4]);

}  // namespace moxtrell
