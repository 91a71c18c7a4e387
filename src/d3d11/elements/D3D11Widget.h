// "Widget": a unit square in a target's interface list, drawn with the technique "UI" under the
// screen projection, its y never mirrored; the parent of mouse areas.
#pragma once

#include <vector>

#include "d3d11/elements/D3D11Quad.h"
#include "math/Math.h"

namespace moxtrell {

class MouseArea;

class D3D11Widget : public D3D11Quad {
 public:
  explicit D3D11Widget(const v8::FunctionCallbackInfo<v8::Value>& args);
  ~D3D11Widget() override;

  // Always with positive y, whatever the render settings' invert-Y says.
  math::XMMATRIX& world_matrix() override;

  // In the order added, duplicates included; removing takes the first occurrence.
  void AddMouseArea(MouseArea* area);
  void RemoveMouseArea(MouseArea* area);
  const std::vector<MouseArea*>& mouse_areas() const { return mouse_areas_; }

  // Mouse areas sit above the elements, with the mouse: they hand the widget the call that
  // unhooks one of them, which a widget going away makes for each of its areas.
  using MouseAreaRelease = void (*)(MouseArea* area);
  static void set_mouse_area_release(MouseAreaRelease release);

 private:
  math::XMMATRIX world_matrix_ = math::XMMatrixIdentity();
  std::vector<MouseArea*> mouse_areas_;
};

}  // namespace moxtrell
