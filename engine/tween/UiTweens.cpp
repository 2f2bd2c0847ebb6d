// The tweens of user-interface objects: fades, fills and anchored positions.

#include <algorithm>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

using detail::StartValue;

// Limits the written value, not the goal: a fade from 0.5 towards 2 shows 1 from a third of its
// progress onwards.
float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// The lambdas hold a bare pointer, so `g` is also passed as the target, which Seek checks before
// rendering. Only w is written, leaving the other channels to other code.
Tween Tween::Fade(Graphic* g, float alpha, float duration) {
  return StartValue(
      g, duration, [g] { return g->color.w; }, [g](const float& a) { g->color.w = Clamp01(a); },
      alpha);
}

Tween Tween::Fill(Image* image, float amount, float duration) {
  return StartValue(
      image, duration, [image] { return image->fillAmount; },
      [image](const float& v) { image->fillAmount = Clamp01(v); }, amount);
}

Tween Tween::Fade(CanvasGroup* group, float alpha, float duration) {
  return StartValue(
      group, duration, [group] { return group->alpha; },
      [group](const float& a) { group->alpha = Clamp01(a); }, alpha);
}

// Unclamped, so incremental loops keep travelling: from (0, 0) to (10, 0), the second loop ends at
// (20, 0).
Tween Tween::AnchorPos(RectTransform* rect, const glm::vec2& to, float duration) {
  return StartValue(
      rect, duration, [rect] { return rect->anchoredPosition; },
      [rect](const glm::vec2& p) { rect->anchoredPosition = p; }, to);
}

}  // namespace eng
