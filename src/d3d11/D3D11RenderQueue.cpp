// The elements of one render target: ordering, the drawing walk, and drawing one element.
#include "d3d11/D3D11RenderQueue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "d3d11/D3D11Camera.h"
#include "d3d11/D3D11Frame.h"
#include "d3d11/D3D11RenderElement.h"
#include "d3d11/resources/D3D11ConstantBuffer.h"
#include "d3d11/resources/D3D11RenderSettings.h"

namespace moxtrell {

using namespace math;

namespace {

void EraseFrom(std::vector<D3D11RenderQueue*>& queues, D3D11RenderQueue* queue) {
  queues.erase(std::remove(queues.begin(), queues.end(), queue), queues.end());
}

bool Contains(const std::vector<D3D11RenderElement*>& list, const D3D11RenderElement* element) {
  return std::find(list.begin(), list.end(), element) != list.end();
}

float DistanceFromCamera(const D3D11RenderElement* element, const D3D11Camera* camera) {
  const XMFLOAT4& a = element->translation();
  // The camera keeps its position as it is drawn, y already turned by invert-Y.
  const XMVECTOR& b = camera->translation();
  const float dx = a.x - b.f[0];
  const float dy = ScriptY(a.y) - b.f[1];
  const float dz = a.z - b.f[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Depth(const D3D11RenderElement* element, const D3D11Camera*) {
  return element->translation().z;
}

}  // namespace

D3D11RenderQueue::D3D11RenderQueue(D3D11RenderTarget* owner) : owner_(owner) {}

D3D11RenderQueue::~D3D11RenderQueue() {
  for (List* list : {&world_elements_, &ui_elements_}) {
    for (D3D11RenderElement* element : *list) {
      if (element != nullptr) {
        EraseFrom(element->listed_in_, this);
      }
    }
  }
}

void D3D11RenderQueue::Add(D3D11RenderElement* element) {
  if (element == nullptr) {
    return;
  }
  List& list = element->element_type() != static_cast<int>(ElementType::World) ? ui_elements_ : world_elements_;
  if (Contains(list, element)) {
    return;
  }
  list.push_back(element);
  element->queued_order_ = ++next_order_;
  if (std::find(element->listed_in_.begin(), element->listed_in_.end(), this) == element->listed_in_.end()) {
    element->listed_in_.push_back(this);
  }
}

void D3D11RenderQueue::Remove(D3D11RenderElement* element) {
  if (element == nullptr) {
    return;
  }
  for (List* list : {&world_elements_, &ui_elements_}) {
    std::replace(list->begin(), list->end(), element, static_cast<D3D11RenderElement*>(nullptr));
  }
  EraseFrom(element->listed_in_, this);
}

void D3D11RenderQueue::Clear() {
  // Each list is taken first, so that nothing an element does on despawning can change it
  // underfoot.
  List world;
  List ui;
  world.swap(world_elements_);
  ui.swap(ui_elements_);
  for (List* list : {&world, &ui}) {
    for (D3D11RenderElement* element : *list) {
      if (element == nullptr) {
        continue;
      }
      EraseFrom(element->listed_in_, this);
      if (element->render_target() == owner_) {
        element->Despawn();
      }
    }
  }
}

bool D3D11RenderQueue::Drawable(const D3D11RenderElement* element) const {
  return element->spawned() && element->render_target() == owner_;
}

void D3D11RenderQueue::Unlink(D3D11RenderElement* element) {
  if (!Contains(world_elements_, element) && !Contains(ui_elements_, element)) {
    EraseFrom(element->listed_in_, this);
  }
}

void D3D11RenderQueue::Order(List& list, const bool& ascending,
                             float (*key)(const D3D11RenderElement*, const D3D11Camera*),
                             const D3D11Camera* camera) {
  auto blanks_end = std::partition(list.begin(), list.end(),
                                          [](const D3D11RenderElement* element) { return element == nullptr; });
  keys_.clear();
  // The list is drawn from its end: a key not a number goes to the end, and of equal keys
  // the later comes first.
  const float last = ascending ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  for (auto it = blanks_end; it != list.end(); ++it) {
    const float k = key(*it, camera);
    keys_.push_back({std::isnan(k) ? last : k, (*it)->queued_order_, *it});
  }
  // Most frames find the list in the order the last one left it.
  const auto order = [this](const auto& before) {
    if (!std::is_sorted(keys_.begin(), keys_.end(), before)) std::sort(keys_.begin(), keys_.end(), before);
  };
  if (ascending) {
    order([](const Key& a, const Key& b) { return a.key < b.key || (a.key == b.key && a.order > b.order); });
  } else {
    order([](const Key& a, const Key& b) { return a.key > b.key || (a.key == b.key && a.order > b.order); });
  }
  for (const Key& entry : keys_) {
    *blanks_end++ = entry.element;
  }
}

void D3D11RenderQueue::WalkList(List& list, const ElementVisitor* visit) {
  for (size_t i = list.size(); i > 0;) {
    --i;
    // Whatever a visit does (a script clearing the target from an animation callback), the
    // index never runs past the list.
    if (i >= list.size()) {
      i = list.size();
      continue;
    }
    D3D11RenderElement* element = list[i];
    if (element != nullptr && Drawable(element)) {
      if (visit != nullptr) {
        (*visit)(element);
      }
      continue;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    if (element != nullptr) {
      Unlink(element);
    }
  }
}

void D3D11RenderQueue::Walk(const D3D11Camera* camera, const ElementVisitor& world,
                            const std::function<void()>& between, const ElementVisitor& interface) {
  if (camera != nullptr) {
    if (camera->type() == static_cast<int>(CameraType::Perspective)) {
      Order(world_elements_, true, DistanceFromCamera, camera);
    } else {
      Order(world_elements_, false, Depth, camera);
    }
    WalkList(world_elements_, &world);
  } else {
    // Without a camera nothing of the world can be drawn; stale entries still go.
    WalkList(world_elements_, nullptr);
  }
  between();
  Order(ui_elements_, false, Depth, camera);
  WalkList(ui_elements_, &interface);
}

void D3D11RenderQueue::Draw(const D3D11Frame& frame) {
  Walk(
      frame.camera, [&](D3D11RenderElement* element) { element->Draw(frame); },
      [&] { frame.constant_buffer->ShowScreen(true); },
      [&](D3D11RenderElement* element) { DrawInterfaceElement(frame, element); });
}

void D3D11RenderQueue::DrawInterfaceElement(const D3D11Frame& frame, D3D11RenderElement* element) {
  ITextElementBase* text = element->text_element();
  if (text != nullptr && text->has_shadow()) {
    const XMFLOAT3 blend = element->blend();
    const float alpha = element->alpha();
    text->ApplyShadow();
    element->Draw(frame);
    text->RestoreShadow(blend, alpha);
  }
  element->Draw(frame);
  if (text != nullptr) {
    text->DrawIcons(frame);
  }
}

}  // namespace moxtrell
