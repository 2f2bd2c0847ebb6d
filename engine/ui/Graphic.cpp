/*
 * Works out how a graphic is coloured and whether a screen point hits it. Both answers walk up the
 * parents through GroupsAbove at the time of the call, so changes to groups or parents need no
 * notification. The tint's source is the one thing remembered between calls.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace eng {

GroupState GroupsAbove(const GameObject& go) {
  GroupState s;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    // Groups on the object itself count too. Alphas multiply, so two groups at 0.5 give 0.25,
    // while one enabled group with a flag off turns that flag off for the result.
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
  }
  return s;
}

float Graphic::groupAlpha() const {
  return GroupsAbove(gameObject()).alpha;
}

glm::vec4 Graphic::tint() const {
  auto* s = dynamic_cast<Selectable*>(tintSource_.get());
  if (!s || s->targetGraphic.get() != this) {
    // The target may have been set in code after the selectable woke: look
    // for it on this object and up its parents.
    s = nullptr;
    for (const Transform* t = &transform(); t && !s; t = t->parent())
      for (Selectable* cand : t->gameObject().GetComponents<Selectable>())
        if (cand->targetGraphic.get() == this) {
          s = cand;
          break;
        }
    if (!s) return glm::vec4(1.0f);
    // Remembered to spare the next call the search; the check against targetGraphic above drops it
    // once the selectable points elsewhere.
    tintSource_ = s;
  }
  return s->currentTint();
}

glm::vec4 Graphic::drawColor() const {
  glm::vec4 c = color * tint();
  c.w *= groupAlpha();
  return c;
}

Rect Graphic::screenRect() const {
  UiSpace s = space();
  return s.canvas ? s.canvas->ToScreen(s.canvasRect()) : s.canvasRect();
}

bool Graphic::IsRaycastable() const {
  return raycastTarget && isActiveAndEnabled() && GroupsAbove(gameObject()).blocksRaycasts;
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
  return IsRaycastable() && screenRect().Contains(screenPoint);
}

}  // namespace eng
