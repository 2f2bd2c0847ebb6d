/*
 * Turns the state of one pointer into down, up, click and drag events. Each frame Update runs
 * Press, Move and Release as needed, in that order, and they share data_ and clickTarget_: Press
 * chooses the receivers, and the later steps send to those even when the pointer has left them.
 * Hits come from UiRaycast, which searches the graphics in the reverse of their drawing order.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {

// Lists a parent before its children, so children are drawn over it and hit first. An inactive
// object cuts off its whole branch, a disabled graphic only itself.
void CollectGraphics(const GameObject& go, std::vector<Graphic*>& out) {
  if (!go.activeInHierarchy()) return;
  for (auto& c : go.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
  for (Transform* child : go.transform().children()) {
    const GameObject& cg = child->gameObject();
    // An enabled nested canvas has its own entry on the engine's list; walking into it here would
    // list its graphics twice and ignore its sortingOrder.
    if (cg.GetComponent<Canvas>()) continue;  // a tree of its own
    CollectGraphics(cg, out);
  }
}

/// Calls `call` on every enabled component of `go` (not its parents) that implements H.
template <class H, class F>
void Send(GameObject* go, F&& call) {
  if (!go || go->destroyed()) return;
  const std::size_t n = go->components().size();  // components added by a handler wait
  // Handlers may also remove components, so the current size is checked on each round and
  // components are fetched by index rather than through an iterator.
  for (std::size_t i = 0; i < n && i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled()) call(*h);
  }
}

GameObject* ObjectOf(Graphic* g) {
  return g ? &g->gameObject() : nullptr;
}

}  // namespace

void UiGraphicsInDrawOrder(std::vector<Graphic*>& out) {
  // Kept from call to call: a press makes no allocation once it has grown.
  static std::vector<Canvas*> canvases;
  const std::vector<Canvas*>& enabled = Engine::Current().enabled.canvases;
  canvases.clear();
  for (Canvas* c : enabled)
    if (c->onScreen()) canvases.push_back(c);
  // By sorting order, the order found kept among equals (an insertion sort: a
  // handful of canvases, and no buffer as std::stable_sort takes).
  for (std::size_t i = 1; i < canvases.size(); ++i)
    for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
      std::swap(canvases[j], canvases[j - 1]);
  out.clear();
  for (Canvas* c : canvases) CollectGraphics(c->gameObject(), out);
}

Graphic* UiRaycast(glm::vec2 screenPoint) {
  static std::vector<Graphic*> all;  // kept from press to press
  UiGraphicsInDrawOrder(all);
  // The last drawn lies on top. The first graphic that accepts the point ends the search, even if
  // nothing on it handles events.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->Raycast(screenPoint)) return *it;
  return nullptr;
}

bool IsPointerOverUI() {
  return UiRaycast(Engine::Current().input.mousePosition()) != nullptr;
}

EventSystem* EventSystem::current() {
  if (!Engine::HasCurrent()) return nullptr;
  const auto& all = Engine::Current().enabled.eventSystems;
  return all.empty() ? nullptr : all.front();
}

void EventSystem::OnEnable() {
  EnabledComponents::InOrder(Engine::Current().enabled.eventSystems, this);
}

void EventSystem::Update() {
  // With several systems enabled only the first on the list acts, so one click is not sent twice.
  if (current() != this) return;
  const Input& in = Engine::Current().input;
  const glm::vec2 pos = in.mousePosition();
  data_.touch = in.touchCount() > 0;
  if (in.GetMouseButtonDown()) {
    // A new press while one is still held closes the old one first, so its receivers get their up
    // and endDrag before Press overwrites the state.
    if (pressing_) Release(pos);
    Press(pos);
  }
  // A release frame may have moved too: that movement is dragged first.
  if (pressing_ && (in.GetMouseButton() || in.GetMouseButtonUp())) Move(pos);
  // Asks pressing_ again because a handler called by Move may have disabled this system. A press
  // and release within one frame pass through all three steps and can still click.
  if (pressing_ && in.GetMouseButtonUp()) Release(pos);
}

void EventSystem::OnDisable() {
  EnabledComponents::Drop(Engine::Current().enabled.eventSystems, this);
  // A press in progress ends without events when the system goes away.
  pressing_ = false;
  data_ = PointerEventData{};
  clickTarget_ = nullptr;
}

void EventSystem::Trace(const char* event, GameObject* target) const {
  Engine::Current().trace.Write(
      "ui",
      {{"event", event}, {"object", target ? std::string_view(target->name) : std::string_view()}});
}

void EventSystem::Press(glm::vec2 pos) {
  // Update has already set touch for this frame, so it is carried over the reset.
  const bool touch = data_.touch;
  data_ = PointerEventData{};
  data_.touch = touch;
  data_.position = data_.pressPosition = pos;
  GameObject* hit = ObjectOf(UiRaycast(pos));
  data_.hit = hit;
  GameObject* down = FindEventHandler<IPointerDownHandler>(hit);
  GameObject* click = FindEventHandler<IPointerClickHandler>(hit);
  // Kept apart from pointerPress, since the down and click handlers may be different objects, such
  // as a part inside a button that handles down itself.
  clickTarget_ = click;
  data_.pointerPress = down ? down : click;
  data_.pointerDrag = FindEventHandler<IDragHandler>(hit);
  // Set before the down event goes out: set afterwards, it would undo the reset in OnDisable if a
  // handler disabled this system.
  pressing_ = true;
  lastDragPosition_ = pos;
  if (down) {
    Trace("down", down);
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  }
}

void EventSystem::Move(glm::vec2 pos) {
  data_.position = pos;
  GameObject* drag = data_.pointerDrag.get();
  // Measured from the press position, not from the previous frame: with a threshold of 10, two
  // moves of 6 in a line start the drag on the second. When one object takes both press and drag,
  // the press is kept and a click can still follow.
  if (!data_.dragging && drag && glm::length(pos - data_.pressPosition) >= dragThreshold) {
    data_.dragging = true;
    if (GameObject* press = data_.pointerPress.get(); press && press != drag) {
      // The drag takes the pointer over: the press ends here, without a click.
      Trace("up", press);
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      data_.pointerPress = nullptr;
      clickTarget_ = nullptr;
    }
    // lastDragPosition_ still holds the press position, so the first delta includes the travel
    // below the threshold (12 in that example). The OnDrag that follows carries the same delta.
    data_.delta = pos - lastDragPosition_;
    Trace("beginDrag", drag);
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
  }
  if (data_.dragging && pos != lastDragPosition_) {
    data_.delta = pos - lastDragPosition_;
    lastDragPosition_ = pos;
    Send<IDragHandler>(data_.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data_); });
  }
}

void EventSystem::Release(glm::vec2 pos) {
  data_.position = pos;
  data_.delta = glm::vec2(0.0f);
  // Taken before the up event, so a handler that hides or moves graphics does not change what
  // counts as hit.
  GameObject* hit = ObjectOf(UiRaycast(pos));
  data_.hit = hit;
  if (GameObject* press = data_.pointerPress.get()) {
    Trace("up", press);
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  }
  GameObject* click = clickTarget_.get();
  // Compares handlers, not graphics: pressing one part of a button and releasing over another
  // still clicks if both lead to the same handler.
  if (click && FindEventHandler<IPointerClickHandler>(hit) == click) {
    Trace("click", click);
    Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  if (data_.dragging) {
    GameObject* drag = data_.pointerDrag.get();
    Trace("endDrag", drag);
    Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  }
  // Cleared last, because the up, click and endDrag handlers above still read data_.
  pressing_ = false;
  clickTarget_ = nullptr;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
  data_.dragging = false;
}

}  // namespace eng
