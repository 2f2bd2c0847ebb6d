#pragma once
// Pointer events for user-interface objects.
//
// One EventSystem (put it in the boot scene) reads eng::Input's primary
// pointer every frame in its Update and hits the graphics of every canvas:
// a graphic is hit when it is active and enabled, a raycast target (also when
// fully transparent), under no canvas group that lets rays through, and its
// screen rectangle holds the point. Of several, the topmost wins: the one of
// the canvas with the highest sorting order, and within a canvas the one drawn
// last (later in the hierarchy, depth first).
//
// An event goes to the hit object's components that implement its handler
// interface, or, if it has none, up its parents to the first object that has
// one (disabled components do not count). For one press:
//   pointer down    to the down handler above the hit object
//   begin drag      once the pointer has moved dragThreshold pixels from where it
//                   went down, to the drag handler above the pressed object; if
//                   that is not the object that took the down, the press is
//                   cancelled there (it gets its pointer up now and no click)
//   drag            every frame the pointer moves while dragging (the release
//                   frame's movement too, before the up); `delta` is the
//                   movement in screen pixels since the previous drag event (the
//                   first one: since the press), so the deltas add up to the path
//   pointer up      on release, to the object that took the down
//   click           then, if the click handler above the object under the
//                   released pointer is the one above the pressed object
//   end drag        last, if a drag had begun
// A press and release within one frame is a down, an up and a click. Events
// appear in the trace as {"kind":"ui","event":"down","object":NAME} (drags
// only as begin and end).

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {

class Graphic;
class GameObject;

struct PointerEventData {
  glm::vec2 position{0.0f};       ///< screen pixels, origin bottom left
  glm::vec2 delta{0.0f};          ///< drag events: movement since the previous drag event
  glm::vec2 pressPosition{0.0f};  ///< where the pointer went down
  bool touch = false;             ///< the pointer is a finger
  bool dragging = false;
  Ref<GameObject> hit;           ///< the object of the graphic under the pointer (may be null)
  Ref<GameObject> pointerPress;  ///< the object that took the pointer down
  Ref<GameObject> pointerDrag;   ///< the object that takes the drag
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// Every graphic under a canvas, back to front (the order to draw them in).
/// Inactive objects are left out; disabled graphics too. Fills `out` (emptied
/// first; its storage is kept).
void UiGraphicsInDrawOrder(std::vector<Graphic*>& out);
/// The topmost raycastable graphic under a screen point, or null.
Graphic* UiRaycast(glm::vec2 screenPoint);
/// Whether the primary pointer is over a raycastable graphic.
bool IsPointerOverUI();

class EventSystem : public Component {
 public:
  float dragThreshold = 10.0f;  ///< screen pixels the pointer moves before a drag begins

  /// The first active EventSystem; only it sends events.
  static EventSystem* current();

  bool IsPointerOverGameObject() const { return IsPointerOverUI(); }
  /// The press in progress (pointerPress is null when there is none).
  const PointerEventData& pointer() const { return data_; }

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Press(glm::vec2 pos);
  void Move(glm::vec2 pos);
  void Release(glm::vec2 pos);
  void Trace(const char* event, GameObject* target) const;

  PointerEventData data_;
  bool pressing_ = false;
  Ref<GameObject> clickTarget_;
  glm::vec2 lastDragPosition_{0.0f};
};

/// The first object from `go` up its parents with an enabled component that
/// implements `Handler`, or null.
template <class Handler>
GameObject* FindEventHandler(GameObject* go);

}  // namespace eng

#include "engine/GameObject.h"

namespace eng {

template <class Handler>
GameObject* FindEventHandler(GameObject* go) {
  for (GameObject* g = go; g;) {
    for (auto& c : g->components())
      if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return g;
    Transform* p = g->transform().parent();
    g = p ? &p->gameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace eng
