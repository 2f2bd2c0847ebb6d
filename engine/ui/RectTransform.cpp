/*
 * Turns anchors, pivots and scales into rectangles. SpaceOf recurses up to a canvas or the root,
 * then applies each RectTransform's Layout on the way back down, composing scale and offset.
 * Nothing is cached, so every query reflects the current fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace eng {

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
  const glm::vec2 a0 = parent.min + anchorMin * parent.size();
  const glm::vec2 a1 = parent.min + anchorMax * parent.size();
  return a0 + (a1 - a0) * pivot;
}

// With a parent 720 wide, both anchors and the pivot at 0.5, anchoredPosition 20 and sizeDelta
// 100, x gives q = 380 and a span from 330 to 430.
Rect RectTransform::Layout(const Rect& parent) const {
  const glm::vec2 a0 = parent.min + anchorMin * parent.size();
  const glm::vec2 a1 = parent.min + anchorMax * parent.size();
  const glm::vec2 size = (a1 - a0) + sizeDelta;
  const glm::vec2 q = a0 + (a1 - a0) * pivot + anchoredPosition;
  const glm::vec2 min = q - size * pivot;
  return Rect{min, min + size};
}

Canvas* CanvasOf(const GameObject& go) {
  return go.GetComponentInParent<Canvas>();
}

UiSpace SpaceOf(const GameObject& go) {
  // A canvas starts a fresh frame, so scales and rectangles of its own parents have no effect
  // here.
  if (Canvas* c = go.GetComponent<Canvas>())
    return UiSpace{c->rect(), glm::vec2(1.0f), glm::vec2(0.0f), c};
  Transform* parent = go.transform().parent();
  if (!parent) {
    // Not under a canvas: lay out against a screen-sized canvas anyway.
    glm::ivec2 screen =
        Engine::HasCurrent() ? Engine::Current().input.screenSize() : glm::ivec2(720, 1280);
    return UiSpace{Canvas::RectFor(screen), glm::vec2(1.0f), glm::vec2(0.0f), nullptr};
  }
  UiSpace ps = SpaceOf(parent->gameObject());
  const RectTransform* rt = go.GetComponent<RectTransform>();
  if (!rt) return ps;
  const Rect u = rt->Layout(ps.local);
  const glm::vec2 q = u.min + u.size() * rt->pivot;
  const glm::vec2 sc(go.transform().localScale());
  // canvas(p) = parent(q + sc * (p - q))
  UiSpace out;
  out.local = u;
  out.scale = ps.scale * sc;
  // Keeps the pivot fixed under scaling. With an identity parent, q = 100 and sc = 2, the offset
  // is -100: point 100 stays at 100 and 110 goes to 120.
  out.offset = ps.scale * q * (glm::vec2(1.0f) - sc) + ps.offset;
  out.canvas = ps.canvas;
  return out;
}

UiSpace RectTransform::space() const {
  return SpaceOf(gameObject());
}

Rect RectTransform::screenRect() const {
  UiSpace s = space();
  Rect r = s.canvasRect();
  if (!s.canvas) return r;
  return s.canvas->ToScreen(r);
}

glm::vec2 RectTransform::AnchoredPositionAt(glm::vec2 screenPoint) const {
  Transform* parent = transform().parent();
  UiSpace ps = parent ? SpaceOf(parent->gameObject()) : SpaceOf(gameObject());
  const float s = ps.canvas ? ps.canvas->scaleFactor() : 1.0f;
  // Undoes the screen and parent mappings, because anchoredPosition is measured in the parent's
  // unscaled frame.
  const glm::vec2 q = ps.FromCanvas(screenPoint / s);
  return q - AnchorReference(ps.local);
}

}  // namespace eng
