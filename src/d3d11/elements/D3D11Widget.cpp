// An interface square: element type 1, technique "UI", and the list of its mouse areas.
#include "d3d11/elements/D3D11Widget.h"

#include <algorithm>

namespace moxtrell {

namespace {

D3D11Widget::MouseAreaRelease g_release_area = nullptr;

}  // namespace

void D3D11Widget::set_mouse_area_release(MouseAreaRelease release) { g_release_area = release; }

D3D11Widget::D3D11Widget(const v8::FunctionCallbackInfo<v8::Value>& args) : D3D11Quad(args) {
  set_element_type(static_cast<int>(ElementType::Interface));
  set_technique("UI");
}

D3D11Widget::~D3D11Widget() {
  // A mouse area outlives its widget, without one: it stays with the mouse and never reacts.
  if (g_release_area != nullptr) {
    for (MouseArea* area : mouse_areas_) {
      g_release_area(area);
    }
  }
  mouse_areas_.clear();
}

math::XMMATRIX& D3D11Widget::world_matrix() {
  world_matrix_ = WorldMatrix(true);
  return world_matrix_;
}

void D3D11Widget::AddMouseArea(MouseArea* area) { mouse_areas_.push_back(area); }

void D3D11Widget::RemoveMouseArea(MouseArea* area) {
  const auto found = std::find(mouse_areas_.begin(), mouse_areas_.end(), area);
  if (found != mouse_areas_.end()) {
    mouse_areas_.erase(found);
  }
}

}  // namespace moxtrell
