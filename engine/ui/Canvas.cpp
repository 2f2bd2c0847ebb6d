#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"

namespace eng {

namespace {
glm::ivec2 CurrentScreen() {
  if (!Engine::HasCurrent()) return glm::ivec2(720, 1280);
  return Engine::Current().input.screenSize();
}
}  // namespace

float Canvas::ScaleFor(glm::ivec2 screen) {
  // A zero-width window (minimised) keeps the reference scale.
  if (screen.x <= 0) return 1.0f;
  return static_cast<float>(screen.x) / kReferenceResolution.x;
}

Rect Canvas::RectFor(glm::ivec2 screen) {
  const float scale = ScaleFor(screen);
  const float height =
      screen.x <= 0 ? kReferenceResolution.y : static_cast<float>(std::max(screen.y, 0)) / scale;
  return Rect{{0.0f, 0.0f}, {kReferenceResolution.x, height}};
}

float Canvas::scaleFactor() const {
  return ScaleFor(CurrentScreen());
}
Rect Canvas::rect() const {
  return RectFor(CurrentScreen());
}

Rect Canvas::ToScreen(const Rect& r) const {
  const float s = scaleFactor();
  return Rect{r.min * s, r.max * s};
}

}  // namespace eng
