// The elements spawned into one render target: world and interface lists, ordered and drawn
// every frame, with entries of destroyed, despawned or moved elements dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace moxtrell {

class D3D11Camera;
class D3D11RenderElement;
class D3D11RenderTarget;
struct D3D11Frame;

class D3D11RenderQueue {
 public:
  explicit D3D11RenderQueue(D3D11RenderTarget* owner);
  D3D11RenderQueue(const D3D11RenderQueue&) = delete;
  D3D11RenderQueue& operator=(const D3D11RenderQueue&) = delete;
  // Elements that outlive the queue forget it; none is despawned here.
  ~D3D11RenderQueue();

  // Files the element by its type; an element already in that list is not added again.
  void Add(D3D11RenderElement* element);
  // Blanks every entry of the element; the next walk drops them.
  void Remove(D3D11RenderElement* element);
  // Despawns the listed elements that are spawned into this queue's target, then empties both
  // lists. An element that has moved on to another target stays spawned there.
  void Clear();
  // Draws both lists under the frame's camera, the interface under the screen's constants.
  void Draw(const D3D11Frame& frame);

  using ElementVisitor = std::function<void(D3D11RenderElement*)>;
  // Orders both lists and visits what is to be drawn, in drawing order: the world list
  // (farthest from a perspective camera first, or lowest z first under any other camera;
  // nothing without a camera), then between(), then the interface list (lowest z first).
  // Entries that are blank, despawned or spawned elsewhere are erased on the way.
  void Walk(const D3D11Camera* camera, const ElementVisitor& world, const std::function<void()>& between,
            const ElementVisitor& interface);

  const std::vector<D3D11RenderElement*>& world_elements() const { return world_elements_; }
  const std::vector<D3D11RenderElement*>& ui_elements() const { return ui_elements_; }

 private:
  using List = std::vector<D3D11RenderElement*>;

  bool Drawable(const D3D11RenderElement* element) const;
  // Walks a list backwards, visiting drawable entries and erasing the others.
  void WalkList(List& list, const ElementVisitor* visit);
  // Drops this queue from the element's list once neither list holds it.
  void Unlink(D3D11RenderElement* element);
  // A text's shadow before the text and its icons after it.
  void DrawInterfaceElement(const D3D11Frame& frame, D3D11RenderElement* element);

  // Orders by key, ascending or descending; blank entries go to the front untouched. Equal
  // keys keep the order the elements were added in, later ones drawn later, so that a frame
  // draws them as the one before did; a key that is not a number is drawn first.
  void Order(List& list, const bool& ascending, float (*key)(const D3D11RenderElement*, const D3D11Camera*),
             const D3D11Camera* camera);

  List world_elements_;
  List ui_elements_;
  D3D11RenderTarget* owner_;
  struct Key {
    float key;
    std::uint64_t order;
    D3D11RenderElement* element;
  };
  // Sort keys of the list being ordered, kept to spare an allocation per frame.
  std::vector<Key> keys_;
  std::uint64_t next_order_ = 0;
};

}  // namespace moxtrell
