// Sample steps of sprites: the screen's Jacobian of a quad's coordinates from its matrices.
#include "d3d11/D3D11SpriteSampling.h"

#include <cmath>

#include "d3d11/D3D11BuiltinShaders.h"
#include "d3d11/D3D11Effect.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11Shader.h"

namespace moxtrell {

using namespace math;

namespace {

SpritePlacement PlacementOf(const D3D11Shader* shader) {
  static const char* const screen = D3D11BuiltinShaders::Source("shaders/ui.fx");
  static const char* const world = D3D11BuiltinShaders::Source("shaders/base_diffuse.fx");
  if (shader == nullptr || !shader->valid() || shader->builtin_source() == nullptr) return SpritePlacement::None;
  if (shader->builtin_source() == screen) return SpritePlacement::Screen;
  if (shader->builtin_source() == world) return SpritePlacement::World;
  return SpritePlacement::None;
}

}  // namespace

SpritePlacement TechniquePlacement(EffectTechnique& technique) {
  SpritePlacement shared = SpritePlacement::None;
  for (EffectPass& pass : technique.passes) {
    const SpritePlacement placement = PlacementOf(pass.shader.get());
    if (placement == SpritePlacement::None || (shared != SpritePlacement::None && shared != placement)) {
      return SpritePlacement::None;
    }
    shared = placement;
  }
  return shared;
}

bool SpriteSampleSteps(const XMMATRIX& world, const XMFLOAT4& animation, const GlobalBuffer& camera,
                       const SpritePlacement& placement, float steps[4]) {
  if (placement == SpritePlacement::None) return false;
  XMMATRIX placed = XMLoadFloat4x4(&camera.projection);
  if (placement == SpritePlacement::World) placed = XMLoadFloat4x4(&camera.view) * placed;
  // Of world times placed, only the entries the quad's x and y reach are needed.
  auto entry = [&](int row, int column) {
    return world.r[row].f[0] * placed.r[0].f[column] + world.r[row].f[1] * placed.r[1].f[column] +
           world.r[row].f[2] * placed.r[2].f[column] + world.r[row].f[3] * placed.r[3].f[column];
  };
  // A point (x, y, 0, 1) of the quad lands at x * r0 + y * r1 + r3 in clip space: its w is the
  // same everywhere only when neither x nor y moves it.
  const float w = entry(3, 3);
  if (entry(0, 3) != 0.0f || entry(1, 3) != 0.0f || !(w > 0.0f)) return false;
  // Normalized device x and y against the quad's x and y, and the inverse of that.
  const float xx = entry(0, 0) / w, xy = entry(1, 0) / w;
  const float yx = entry(0, 1) / w, yy = entry(1, 1) / w;
  const float determinant = xx * yy - xy * yx;
  if (!std::isfinite(determinant) || std::fabs(determinant) < 1e-20f) return false;
  const float along_x_of_x = yy / determinant, along_x_of_y = -yx / determinant;
  const float along_y_of_x = -xy / determinant, along_y_of_y = xx / determinant;
  // u = x * scale.x + offset.x, v = y * scale.y + offset.y.
  steps[0] = animation.z * along_x_of_x;
  steps[1] = animation.w * along_x_of_y;
  steps[2] = animation.z * along_y_of_x;
  steps[3] = animation.w * along_y_of_y;
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(steps[i])) return false;
  }
  return true;
}

}  // namespace moxtrell
